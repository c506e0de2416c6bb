/*
 * Checks the binary archive CArchiveVersion in memory and in files: strings in their Unicode and
 * single-byte forms, escaped lengths and counts, little-endian numbers, object tags with class and
 * object indexes, records carried into another archive, and refusal of damaged, absurd or hostile
 * input. CPoint, CLabel and CNode are registered before each test so that reading can create them
 * by class name. Store writes an archive of version 404 in memory and returns its bytes; FailureOf
 * reads bytes and answers the Reason of the ArchiveException thrown. The file tests use a folder
 * of their own and check that a failed or abandoned write leaves the old file and nothing else.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "platform/questionnaire/ArchiveVersion.h"
#include "platform/questionnaire/RuntimeClassRegistry.h"
#include "support/FileSizeLimit.h"
#include "support/HostileFiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Reason = ArchiveException::Reason;

// Joins byte pieces in order, so an expected stream can be spelled tag by tag with a comment on
// each piece.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The characters without a terminator: "CPoint" gives the six bytes that follow its length 0x06,
// 0x00 in a class tag.
Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Every stored archive carries version 404, the same version FailureOf and most readers pass when
// reading.
Bytes Store(const std::function<void(CArchiveVersion&)>& write) {
    CArchiveVersion archive(404);
    write(archive);
    return archive.TakeBytes();
}

// Runs the reader over the bytes and answers the reason it failed with.
template <class Read> Reason FailureOf(const Bytes& bytes, Read read) {
    // Any ArchiveException is caught and its reason returned; other exceptions propagate and fail
    // the test.
    CArchiveVersion archive(bytes, 404);
    try {
        read(archive);
    } catch (const ArchiveException& e) {
        return e.GetReason();
    }
    // WriteFailed is only a value to return after the failure is recorded; no reading case in this
    // file expects it.
    ADD_FAILURE() << "the archive was read without error";
    return Reason::WriteFailed;
}

// Test records: a point (one 32-bit value), a label (a string), and a node that owns a child
// and refers, without owning it, to another node.
class CPoint : public CObjet {
public:
    // The schema 1 is written in the class tag as 0x01, 0x00 and checked on reading: the same name
    // with schema 2 is refused with BadSchema.
    static constexpr RuntimeClass kRuntimeClass{"CPoint", 1, &CObjet::CreateObject<CPoint>};
    CPoint() = default;
    explicit CPoint(std::int32_t value) : x(value) {}
    const RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    // One method serves both directions, chosen by IsStoring, so a point is always the four
    // little-endian bytes of x.
    void Serialize(CArchiveVersion& archive) override {
        if (archive.IsStoring())
            archive << x;
        else
            archive >> x;
    }
    std::int32_t x = 0;
};

class CLabel : public CObjet {
public:
    // Schema 3 shows up as 0x03, 0x00 in the tag that names CLabel, which tells it apart from
    // CPoint's schema in the expected streams.
    static constexpr RuntimeClass kRuntimeClass{"CLabel", 3, &CObjet::CreateObject<CLabel>};
    const RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Serialize(CArchiveVersion& archive) override {
        if (archive.IsStoring())
            archive << text;
        else
            archive >> text;
    }
    std::string text;
};

class CNode : public CObjet {
public:
    static constexpr RuntimeClass kRuntimeClass{"CNode", 1, &CObjet::CreateObject<CNode>};
    const RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    // The owned child is written first as a full object, then the reference as a plain pointer; on
    // reading, ReadObjectReference only accepts an object already read, so the reference must come
    // after what it names.
    void Serialize(CArchiveVersion& archive) override {
        if (archive.IsStoring()) {
            archive << child << static_cast<const CObjet*>(reference);
        } else {
            archive >> child;
            reference = archive.ReadObjectReference<CNode>();
        }
    }
    // Owned: written and read as a whole object, or null as 0x00, 0x00.
    std::unique_ptr<CNode> child;
    // Not owned: written as the index of an object already in the stream, never as a new object.
    CNode* reference = nullptr;
};

// A class the writer knows but the reader does not.
class CUnregistered : public CObjet {
public:
    // Never registered in SetUp: storing an instance works, but reading it back fails with
    // UnknownClass.
    static constexpr RuntimeClass kRuntimeClass{"CUnregistered", 1, &CObjet::CreateObject<CUnregistered>};
    const RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};

class ArchiveTest : public testing::Test {
protected:
    // Registering again in every test is harmless: the registry accepts the same RuntimeClass
    // twice, as RegistrationRules checks.
    void SetUp() override {
        RuntimeClassRegistry::Register(CPoint::kRuntimeClass);
        RuntimeClassRegistry::Register(CLabel::kRuntimeClass);
        RuntimeClassRegistry::Register(CNode::kRuntimeClass);
    }
};

// A text of n UTF-16 code units, alternating "a" and "é".
std::string TextOfUnits(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += i % 2 == 0 ? "a" : "é";
    return text;
}

// The expected encoding of one length in the framework's escapes.
struct LengthCase {
    std::size_t length;
    Bytes header; // the length bytes, after the Unicode marker when there is one
};

// Below 255 a length is one byte; 0xFF escapes to a 16-bit length, and 0xFFFF to a 32-bit one.
// 65534 cannot be given in 16 bits because 0xFFFE is the marker, and 70000 = 0x11170 gives 0x70,
// 0x11, 0x01, 0x00.
const LengthCase kLengthCases[] = {
    {0, {0x00}},
    {254, {0xFE}},
    {255, {0xFF, 0xFF, 0x00}},
    {65533, {0xFF, 0xFD, 0xFF}},
    {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}}, // 0xFFFE is the Unicode marker
    {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
};

// A stored string is the marker 0xFF, 0xFE, 0xFF, then its length in code units, then two bytes
// per unit: length 254 gives 3 + 1 + 508 bytes.
TEST_F(ArchiveTest, StringsAreWrittenInTheUnicodeFormWithTheFrameworksLengths) {
    for (const LengthCase& c : kLengthCases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        const std::string text = TextOfUnits(c.length);
        const Bytes bytes = Store([&](CArchiveVersion& a) { a << text; });
        const Bytes header = Concat({{0xFF, 0xFE, 0xFF}, c.header});
        ASSERT_EQ(bytes.size(), header.size() + 2 * c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(header.size())), header);
        if (c.length >= 2) { // "a" then "é", UTF-16LE
            const auto body = bytes.begin() + static_cast<long>(header.size());
            EXPECT_EQ(Bytes(body, body + 4), (Bytes{0x61, 0x00, 0xE9, 0x00}));
        }

        // Reading back must give the same UTF-8 text and consume every byte, whatever the width of
        // the length.
        CArchiveVersion in(bytes);
        std::string read;
        in >> read;
        EXPECT_EQ(read, text);
        EXPECT_TRUE(in.IsAtEnd());
    }
}

// Without the marker the length counts bytes, read as Windows-1252 and turned into UTF-8: the last
// 0xE9 becomes two bytes, so the read text is one byte longer than the length, and its last three
// bytes are "x" and "é".
TEST_F(ArchiveTest, SingleByteStringsAreReadAsWindows1252) {
    for (const LengthCase& c : kLengthCases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        Bytes body(c.length, 0x78); // "x"
        if (c.length > 0)
            body.back() = 0xE9; // "é"
        CArchiveVersion in(Concat({c.header, body}));
        const std::string read = in.ReadString();
        if (c.length > 0) {
            EXPECT_EQ(read.size(), c.length + 1);
            EXPECT_EQ(read.substr(read.size() - 3), "x\u00e9");
        } else {
            EXPECT_EQ(read, "");
        }
        EXPECT_TRUE(in.IsAtEnd());
    }
}

TEST_F(ArchiveTest, FrequenceInBothForms) {
    // Nine characters in both forms: nine single bytes with "é" as 0xE9, or the marker, the length
    // 0x09 and eighteen bytes of UTF-16LE.
    const Bytes singleByte = Concat({{0x09}, Ascii("Fr"), {0xE9}, Ascii("quence")});
    const Bytes unicode = Concat({{0xFF, 0xFE, 0xFF, 0x09},
                                  {0x46, 0, 0x72, 0, 0xE9, 0, 0x71, 0, 0x75, 0, 0x65, 0, 0x6E, 0, 0x63, 0, 0x65, 0}});
    // The writer always chooses the Unicode form, even for text that would fit in single bytes.
    EXPECT_EQ(Store([](CArchiveVersion& a) { a << "Fréquence"; }), unicode);
    for (const Bytes& bytes : {singleByte, unicode}) {
        CArchiveVersion in(bytes);
        EXPECT_EQ(in.ReadString(), "Fréquence");
    }
    // Windows-1252 beyond Latin-1: the euro sign and typographic quotes.
    CArchiveVersion in(Bytes{0x04, 0x80, 0x93, 0x41, 0x94});
    // Each of the four single bytes becomes one character, three of them several bytes long in
    // UTF-8.
    EXPECT_EQ(in.ReadString(), "€“A”");
}

TEST_F(ArchiveTest, IllFormedTextBecomesTheReplacementCharacter) {
    // Invalid UTF-8 handed to the writer, and an unpaired surrogate in a stored string.
    const Bytes written = Store([](CArchiveVersion& a) { a << std::string("a\xFF" "b\xE9"); });
    CArchiveVersion in(written);
    EXPECT_EQ(in.ReadString(), "a\uFFFDb\uFFFD");
    // Two units: 0xD800, a high surrogate with no low one after it, then 0x0041, "A".
    CArchiveVersion surrogate(Bytes{0xFF, 0xFE, 0xFF, 0x02, 0x00, 0xD8, 0x41, 0x00});
    EXPECT_EQ(surrogate.ReadString(), "\uFFFDA");
    // A character outside the basic plane is two code units and survives the round trip.
    const Bytes clef = Store([](CArchiveVersion& a) { a << "\U0001D11E"; });
    // The length is 2 units, the surrogate pair 0xD834, 0xDD1E, so the stored length counts units
    // and not characters.
    EXPECT_EQ(clef, (Bytes{0xFF, 0xFE, 0xFF, 0x02, 0x34, 0xD8, 0x1E, 0xDD}));
    CArchiveVersion clefIn(clef);
    EXPECT_EQ(clefIn.ReadString(), "\U0001D11E");
}

// A count below 0xFFFF is 16 bits; 0xFFFF escapes to 32 bits, and 0xFFFFFFFF escapes again to 64
// bits: 2 + 4 + 8 = 14 bytes. 0xFFFE is an ordinary 16-bit count here, unlike a string length.
TEST_F(ArchiveTest, CountsUseTheFrameworksEscapes) {
    const std::pair<std::uint32_t, Bytes> cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
        {static_cast<std::uint32_t>(-404), {0xFF, 0xFF, 0x6C, 0xFE, 0xFF, 0xFF}}, // the version marker
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
    };
    for (const auto& [count, bytes] : cases) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        // The structured binding is copied into its own capture because a lambda cannot capture a
        // structured binding before C++20.
        EXPECT_EQ(Store([count = count](CArchiveVersion& a) { a.WriteCount(count); }), bytes);
        CArchiveVersion in(bytes);
        EXPECT_EQ(in.ReadCount(), count);
        // Each count must be read back exactly and leave nothing after it.
        EXPECT_TRUE(in.IsAtEnd());
    }
}

// Every width is little-endian, a bool takes four bytes (true is 0x01, 0x00, 0x00, 0x00), and
// float 1.0 is 0x3F800000.
TEST_F(ArchiveTest, NumbersAreLittleEndianAndBoolIs32Bits) {
    const Bytes bytes = Store([](CArchiveVersion& a) {
        a << std::int8_t{-2} << std::uint8_t{200} << std::int16_t{-2} << std::uint16_t{0x1234} << std::int32_t{-2}
          << std::uint32_t{0x89ABCDEF} << 1.0f << 1.0 << true << false;
        a.WriteInt64(-2);
    });
    const Bytes expected = {0xFE, 0xC8, 0xFE, 0xFF, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89,
                            0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x01, 0, 0, 0, 0, 0, 0, 0,
                            0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);

    CArchiveVersion in(bytes);
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    float f = 0;
    double d = 0;
    bool yes = false;
    // Starts true so that reading the stored false is seen to change it.
    bool no = true;
    in >> i8 >> u8 >> i16 >> u16 >> i32 >> u32 >> f >> d >> yes >> no;
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u32, 0x89ABCDEFu);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(in.ReadInt64(), -2);
    EXPECT_TRUE(in.IsAtEnd());
}

// A class is named once in full (0xFF, 0xFF, schema, name length, name) and takes the next index;
// each object takes the next after it; a later object of that class tags the class index with
// 0x8000, so class 1 is 0x01, 0x80; null is 0x00, 0x00.
TEST_F(ArchiveTest, ObjectArrayWithTwoObjectsOfOneClassAndANull) {
    std::vector<std::unique_ptr<CObjet>> objects;
    objects.push_back(std::make_unique<CPoint>(1));
    objects.push_back(nullptr);
    objects.push_back(std::make_unique<CPoint>(2));
    auto label = std::make_unique<CLabel>();
    label->text = "L";
    objects.push_back(std::move(label));

    const Bytes bytes = Store([&](CArchiveVersion& a) { a.SerializeArray(objects); });
    const Bytes expected = Concat({
        {0x04, 0x00},                                               // count
        {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Ascii("CPoint"),      // new class, schema 1: index 1
        {0x01, 0x00, 0x00, 0x00},                                   // first point: index 2
        {0x00, 0x00},                                               // null
        {0x01, 0x80},                                               // class 1 again
        {0x02, 0x00, 0x00, 0x00},                                   // second point: index 3
        {0xFF, 0xFF, 0x03, 0x00, 0x06, 0x00}, Ascii("CLabel"),      // schema 3: index 4
        {0xFF, 0xFE, 0xFF, 0x01, 0x4C, 0x00},                       // its text "L"
    });
    EXPECT_EQ(bytes, expected);

    CArchiveVersion in(bytes, 404);
    std::vector<std::unique_ptr<CObjet>> loaded;
    // The array holds one element before loading, and the result has exactly the four read, so
    // loading replaces the contents rather than appending.
    loaded.push_back(std::make_unique<CPoint>(99)); // replaced by the loading
    in.SerializeArray(loaded);
    ASSERT_EQ(loaded.size(), 4u);
    const auto* first = dynamic_cast<CPoint*>(loaded[0].get());
    const auto* second = dynamic_cast<CPoint*>(loaded[2].get());
    const auto* third = dynamic_cast<CLabel*>(loaded[3].get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(first->x, 1);
    EXPECT_EQ(loaded[1], nullptr);
    EXPECT_EQ(second->x, 2);
    EXPECT_EQ(third->text, "L");
    EXPECT_TRUE(in.IsAtEnd());
}

// The class tag of A gives the class index 1 and A index 2; B takes 3, and its reference back to A
// is written as the bare object index 0x02, 0x00.
TEST_F(ArchiveTest, ReferencesToObjectsReadBefore) {
    // A owns B; B refers back to A.
    auto a = std::make_unique<CNode>();
    a->child = std::make_unique<CNode>();
    a->child->reference = a.get();
    const Bytes bytes = Store([&](CArchiveVersion& archive) { archive << a; });
    const Bytes expected = Concat({
        {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}, Ascii("CNode"), // class: index 1, A: index 2
        {0x01, 0x80},                                         // B: class 1, index 3
        {0x00, 0x00},                                         // B's child: null
        {0x02, 0x00},                                         // B's reference: object 2, A
        {0x00, 0x00},                                         // A's reference: null
    });
    EXPECT_EQ(bytes, expected);

    CArchiveVersion in(bytes);
    std::unique_ptr<CNode> loaded;
    in >> loaded;
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->child, nullptr);
    // Reading resolves the reference to the very object just built for A.
    EXPECT_EQ(loaded->child->reference, loaded.get());
    EXPECT_EQ(loaded->reference, nullptr);
}

// A record kept as read from the middle of a stream, whose class was named before it, written
// alone into another archive: its bytes stay, its objects get the tags of the archive they go
// into (the class named in full there, then referred to), and it reads back as it was.
TEST_F(ArchiveTest, ARecordKeptAsReadIsWrittenWithTheTagsOfItsNewArchive) {
    // The stream holds an array, 7, a second array and "fin"; the record spans from 7 to "fin", so
    // the CPoint class inside it was named before the record started and is tagged there only by
    // its index.
    std::vector<std::unique_ptr<CObjet>> before;
    before.push_back(std::make_unique<CPoint>(1));
    std::vector<std::unique_ptr<CObjet>> kept;
    kept.push_back(std::make_unique<CPoint>(2));
    kept.push_back(nullptr);
    kept.push_back(std::make_unique<CPoint>(3));
    const Bytes stream = Store([&](CArchiveVersion& a) {
        a.SerializeArray(before);
        a << std::int32_t{7};
        a.SerializeArray(kept);
        a << std::string("fin");
    });

    CArchiveVersion in(stream, 404);
    std::vector<std::unique_ptr<CObjet>> read;
    in.SerializeArray(read);
    // BeginRecord and EndRecord bracket the reads whose bytes are kept; EndRecord gives the record
    // with the reading archive's version 404.
    in.BeginRecord();
    std::int32_t seven = 0;
    in >> seven;
    in.SerializeArray(read);
    std::string end;
    in >> end;
    const std::optional<ArchiveRecord> record = in.EndRecord();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->GetVersion(), 404);
    EXPECT_TRUE(in.IsAtEnd());

    // Written into a fresh archive, the record names CPoint in full and renumbers its objects from
    // 1, since the class named before it is not in this archive.
    CArchiveVersion out(406);
    out.WriteRecord(*record);
    const Bytes expected = Concat({
        {0x07, 0x00, 0x00, 0x00},                              // 7
        {0x03, 0x00},                                          // count
        {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Ascii("CPoint"), // named here: index 1
        {0x02, 0x00, 0x00, 0x00},                              // point 2: index 2
        {0x00, 0x00},                                          // null
        {0x01, 0x80},                                          // class 1 again
        {0x03, 0x00, 0x00, 0x00},                              // point 3: index 3
        {0xFF, 0xFE, 0xFF, 0x03, 'f', 0x00, 'i', 0x00, 'n', 0x00}, // "fin"
    });
    EXPECT_EQ(out.GetBytes(), expected);
    // Written after the class is known in the new archive, the record refers to it.
    CArchiveVersion after(406);
    after.SerializeArray(before);
    const std::size_t head = after.GetBytes().size();
    after.WriteRecord(*record);
    CArchiveVersion reread(after.GetBytes(), 404);
    std::vector<std::unique_ptr<CObjet>> first;
    reread.SerializeArray(first);
    reread >> seven;
    reread.SerializeArray(read);
    reread >> end;
    EXPECT_TRUE(reread.IsAtEnd());
    // With CPoint already named by the array written first, its full tag of 12 bytes becomes the
    // 2-byte index 0x01, 0x80, so the record is 10 bytes shorter.
    EXPECT_EQ(after.GetBytes().size() - head, expected.size() - 10); // the class by its index
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(dynamic_cast<CPoint&>(*read[2]).x, 3);
    EXPECT_EQ(end, "fin");

    // A record that refers to an object read before it cannot be carried elsewhere.
    auto a = std::make_unique<CNode>();
    auto c = std::make_unique<CNode>();
    c->reference = a.get();
    CArchiveVersion nodes(Store([&](CArchiveVersion& archive) { archive << a << c; }), 404);
    std::unique_ptr<CNode> readA;
    std::unique_ptr<CNode> readC;
    nodes >> readA;
    nodes.BeginRecord();
    nodes >> readC;
    EXPECT_EQ(readC->reference, readA.get());
    EXPECT_FALSE(nodes.EndRecord().has_value());
}

// A 16-bit tag cannot hold an index from 0x7FFF up: 0x7FFF is written, then the index in 32 bits,
// with 0x80000000 marking a class.
TEST_F(ArchiveTest, IndexesFrom0x7FFFUseTheBigTag) {
    constexpr int kPoints = 33000; // class 1, points 2 .. 33001
    std::vector<std::unique_ptr<CPoint>> points;
    for (int i = 0; i < kPoints; ++i)
        points.push_back(std::make_unique<CPoint>(i));
    CLabel firstLabel;
    CLabel secondLabel;
    const Bytes bytes = Store([&](CArchiveVersion& a) {
        a.SerializeArray(points);
        // Object 33001 = 0x80E9 is written as 0xFF, 0x7F, 0xE9, 0x80, 0x00, 0x00.
        a << static_cast<const CObjet*>(points.back().get()); // a reference to object 33001
        // CLabel is named as class 33002, the first label is object 33003, and the second label
        // tags class 33002 = 0x80EA with the class flag: 0xEA, 0x80, 0x00, 0x80.
        a << &firstLabel << &secondLabel;                     // class CLabel gets index 33002
    });
    const Bytes tail = Concat({
        {0xFF, 0x7F, 0xE9, 0x80, 0x00, 0x00},                         // object 33001
        {0xFF, 0xFF, 0x03, 0x00, 0x06, 0x00}, Ascii("CLabel"),         // new class 33002, object 33003
        {0xFF, 0xFE, 0xFF, 0x00},                                      // its empty text
        {0xFF, 0x7F, 0xEA, 0x80, 0x00, 0x80}, {0xFF, 0xFE, 0xFF, 0x00}, // class 33002 again
    });
    ASSERT_GE(bytes.size(), tail.size());
    // Only the end is compared; the 33000 points before it are checked by reading.
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);

    CArchiveVersion in(bytes);
    std::vector<std::unique_ptr<CPoint>> loaded;
    in.SerializeArray(loaded);
    ASSERT_EQ(loaded.size(), static_cast<std::size_t>(kPoints));
    EXPECT_EQ(in.ReadObjectReference<CPoint>(), loaded.back().get());
    EXPECT_NE(in.ReadObject<CLabel>(), nullptr);
    EXPECT_NE(in.ReadObject<CLabel>(), nullptr);
    EXPECT_TRUE(in.IsAtEnd());
}

TEST_F(ArchiveTest, BadObjectStreamsAreRefused) {
    // A class tag that names CPoint and a point after it: class index 1, object index 2.
    const Bytes pointClass = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Ascii("CPoint"), {1, 0, 0, 0}});
    const auto readObject = [](CArchiveVersion& a) { a.ReadObject(); };
    const auto readTwo = [](CArchiveVersion& a) {
        auto first = a.ReadObject();
        auto second = a.ReadObject();
    };
    const auto readLabel = [](CArchiveVersion& a) { a.ReadObject<CLabel>(); };
    const auto readReference = [](CArchiveVersion& a) { a.ReadObjectReference(); };
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(CArchiveVersion&)> read;
        Reason reason;
    };
    // The index cases refer to indexes never given, or give an object's index where a class stands
    // and the reverse; a new object cannot take an index already owned, and a reference cannot be
    // a new object.
    const Case cases[] = {
        {"unknown class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00}, Ascii("CZzz")}), readObject,
         Reason::UnknownClass},
        {"class the reader does not register",
         Store([](CArchiveVersion& a) {
             CUnregistered object;
             a << &object;
         }),
         readObject, Reason::UnknownClass},
        {"other schema", Concat({{0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00}, Ascii("CPoint"), {1, 0, 0, 0}}), readObject,
         Reason::BadSchema},
        {"empty class name", {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}, readObject, Reason::BadClassName},
        {"class name of 64 characters", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, Bytes(64, 0x41)}), readObject,
         Reason::BadClassName},
        {"class never read", {0x01, 0x80}, readObject, Reason::BadIndex},
        {"object never read", {0x03, 0x00}, readObject, Reason::BadIndex},
        {"object index naming a class", Concat({pointClass, {0x01, 0x00}}), readTwo, Reason::BadIndex},
        {"class index naming an object", Concat({pointClass, {0x02, 0x80}}), readTwo, Reason::BadIndex},
        {"big class index naming nothing", {0xFF, 0x7F, 0x05, 0x00, 0x00, 0x80}, readObject, Reason::BadIndex},
        {"second owner of one object", Concat({pointClass, {0x02, 0x00}}), readTwo, Reason::SharedObject},
        {"reference where a new object stands", pointClass, readReference, Reason::SharedObject},
        {"object of another class", pointClass, readLabel, Reason::WrongClass},
    };
    // Each stream must fail with its own reason, not just with some exception.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf(c.bytes, c.read), c.reason);
    }
}

TEST_F(ArchiveTest, AbsurdLengthsAndCountsFailBeforeAllocating) {
    // Each announces far more than the few bytes that follow; under the address sanitizer an
    // attempt to allocate for it would abort the test.
    const auto readString = [](CArchiveVersion& a) { a.ReadString(); };
    const auto readArray = [](CArchiveVersion& a) {
        std::vector<std::unique_ptr<CObjet>> objects;
        a.SerializeArray(objects);
    };
    const auto readBounded = [](CArchiveVersion& a) { a.ReadBoundedCount(4); };
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(CArchiveVersion&)> read;
        Reason reason;
    };
    // Each case announces a length or a count that the bytes after it cannot hold: 0x7FFFFFFF
    // units before two bytes, or 3 items of 4 bytes, that is 12 bytes, before only 8.
    const Case cases[] = {
        {"32-bit Unicode length", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0x00}, readString,
         Reason::BadStringLength},
        {"32-bit single-byte length", {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xF0, 0x41}, readString,
         Reason::BadStringLength},
        {"64-bit length",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x41},
         readString, Reason::BadStringLength},
        {"16-bit length one past the end", {0xFF, 0x00, 0x01, 0x41}, readString, Reason::BadStringLength},
        {"object count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00}, readArray, Reason::BadCount},
        {"counted items of four bytes", {0x03, 0x00, 1, 2, 3, 4, 5, 6, 7, 8}, readBounded, Reason::BadCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FailureOf(c.bytes, c.read), c.reason);
    }
}

// A small archive of every kind of value, and its reader.
Bytes SmallArchive() {
    return Store([](CArchiveVersion& a) {
        std::vector<std::unique_ptr<CObjet>> objects;
        objects.push_back(std::make_unique<CPoint>(7));
        objects.push_back(nullptr);
        objects.push_back(std::make_unique<CPoint>(8));
        a.WriteCount(static_cast<std::uint32_t>(-404));
        a << std::int32_t{12} << "Fréquence";
        a.SerializeArray(objects);
        a << 2.5 << true;
    });
}

// Reads in the order of writing; the checks fail if anything is missing, and IsAtEnd fails if
// anything is left over.
void ReadSmallArchive(CArchiveVersion& a) {
    EXPECT_EQ(a.ReadCount(), static_cast<std::uint32_t>(-404));
    std::int32_t number = 0;
    std::string text;
    std::vector<std::unique_ptr<CPoint>> objects;
    double value = 0;
    bool flag = false;
    a >> number >> text;
    a.SerializeArray(objects);
    a >> value >> flag;
    EXPECT_EQ(number, 12);
    EXPECT_EQ(text, "Fréquence");
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[2]->x, 8);
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(a.IsAtEnd());
}

TEST_F(ArchiveTest, EveryTruncationFailsCleanly) {
    const Bytes whole = SmallArchive();
    {
        CArchiveVersion in(whole, 404);
        ReadSmallArchive(in);
    }
    // Every shorter prefix, from empty to one byte short, must end in an ArchiveException and
    // never in a read past the end; the whole stream is read once above.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        CArchiveVersion in(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)), 404);
        EXPECT_THROW(ReadSmallArchive(in), ArchiveException);
    }
}

class ArchiveFileTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // Each test gets a folder named after itself under the test temporary directory, removed
        // in TearDown.
        m_directory = std::filesystem::path(testing::TempDir()) /
                      ("archive-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_directory);
    }
    void TearDown() override { std::filesystem::remove_all(m_directory); }

    // Plants bytes directly, without the archive, to make old files and cut streams.
    static void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_directory;
};

TEST_F(ArchiveFileTest, FileArchivesMatchMemoryArchivesAndFailCleanlyWhenCut) {
    const std::filesystem::path path = m_directory / "small.dos";
    {
        // A file archive is given the same values as SmallArchive and must produce the same bytes;
        // Close is what puts the file in place, as the abandoned-archive test shows.
        CArchiveVersion out(path, CArchiveVersion::Mode::Store, 404);
        EXPECT_TRUE(out.IsStoring());
        std::vector<std::unique_ptr<CObjet>> objects;
        objects.push_back(std::make_unique<CPoint>(7));
        objects.push_back(nullptr);
        objects.push_back(std::make_unique<CPoint>(8));
        out.WriteCount(static_cast<std::uint32_t>(-404));
        out << std::int32_t{12} << "Fréquence";
        out.SerializeArray(objects);
        out << 2.5 << true;
        out.Close();
    }
    const Bytes whole = ReadFile(path);
    EXPECT_EQ(whole, SmallArchive());
    {
        CArchiveVersion in(path, CArchiveVersion::Mode::Load, 404);
        EXPECT_TRUE(in.IsLoading());
        EXPECT_EQ(in.GetVersion(), 404);
        ReadSmallArchive(in);
    }
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        const std::filesystem::path cutPath = m_directory / "cut.dos";
        WriteFile(cutPath, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        CArchiveVersion in(cutPath, CArchiveVersion::Mode::Load, 404);
        EXPECT_THROW(ReadSmallArchive(in), ArchiveException);
    }
}

TEST_F(ArchiveFileTest, LongStringsCrossTheBuffer) {
    // Several buffers' worth, so that reading refills and writing flushes in the middle of a value.
    const std::string text = TextOfUnits(3 * CArchiveVersion::kBufferSize + 17);
    const std::filesystem::path path = m_directory / "long.bin";
    {
        CArchiveVersion out(path, CArchiveVersion::Mode::Store);
        out << std::uint8_t{1} << text << text << std::int32_t{-1};
        out.Close();
    }
    CArchiveVersion in(path, CArchiveVersion::Mode::Load);
    std::uint8_t first = 0;
    std::string a;
    std::string b;
    std::int32_t last = 0;
    in >> first >> a >> b >> last;
    EXPECT_EQ(a, text);
    EXPECT_EQ(b, text);
    EXPECT_EQ(last, -1);
    EXPECT_TRUE(in.IsAtEnd());
}

TEST_F(ArchiveFileTest, AnArchiveAbandonedBeforeCloseLeavesTheFileAsItWas) {
    const std::filesystem::path path = m_directory / "kept.dos";
    WriteFile(path, {1, 2, 3});
    // The archive is destroyed without Close while the exception unwinds: the old bytes 1, 2, 3
    // stay and the folder holds only that file, with no temporary left.
    try {
        CArchiveVersion out(path, CArchiveVersion::Mode::Store, 404);
        out << std::int32_t{5};
        CUnregistered object;
        out << &object;
        throw std::runtime_error("the save fails half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadFile(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_directory), std::filesystem::directory_iterator()), 1);
}

TEST_F(ArchiveFileTest, MissingFilesAndWrongModesAreRefused) {
    try {
        CArchiveVersion in(m_directory / "missing.dos", CArchiveVersion::Mode::Load);
        ADD_FAILURE() << "a missing file was opened";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetReason(), Reason::CannotOpen);
    }
    // A missing file cannot be loaded, and storing into a folder that does not exist is refused as
    // well.
    EXPECT_THROW(CArchiveVersion(m_directory / "no" / "such" / "dir.dos", CArchiveVersion::Mode::Store),
                 ArchiveException);

    CArchiveVersion in(Bytes{1, 0, 0, 0});
    // Writing into a loading archive, or reading from a storing one, is refused; the version given
    // to the storing archive stays readable.
    EXPECT_EQ(FailureOf(Bytes{1, 0, 0, 0}, [](CArchiveVersion& a) { a << std::int32_t{1}; }), Reason::WrongMode);
    CArchiveVersion out(405);
    std::int32_t value = 0;
    EXPECT_THROW(out >> value, ArchiveException);
    EXPECT_EQ(out.GetVersion(), 405);
}

// Caches, inverted files and records are files of the program's own: whatever stands at their name
// is replaced, a link included (never written through); a pipe or a folder given to a reader is
// refused at once; every failure says why in French, with the file's name.
TEST_F(ArchiveFileTest, LinksPipesAndFoldersNeverTurnAnArchiveAgainstTheAnalyst) {
    const std::filesystem::path victim = m_directory / "victime.txt";
    const std::filesystem::path cache = m_directory / "Dic14";
    const std::filesystem::path pipe = m_directory / "tube";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A stored file of the program's own holding the one integer 42, that is the four bytes 42, 0,
    // 0, 0.
    const auto store = [](const std::filesystem::path& path) {
        CArchiveVersion out(path, CArchiveVersion::Mode::Store);
        out << std::int32_t{42};
        out.Close();
    };
    WriteFile(victim, {'v'});
    std::filesystem::create_directory(m_directory / "ailleurs");
    for (const auto& [what, plant] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"a link to another file", [&] { std::filesystem::create_symlink(victim, cache); }},
             {"a link to nothing", [&] { std::filesystem::create_symlink(m_directory / "absent", cache); }},
             {"a pipe", [&] { ASSERT_EQ(::mkfifo(cache.c_str(), 0600), 0); }}}) {
        SCOPED_TRACE(what);
        plant();
        {
            const hostile::PlantedTemporaryNames planted(cache, m_directory / "ailleurs");
            store(cache);
            planted.Check();
            planted.Remove();
        }
        // Whatever stood at the name, link or pipe, is replaced by a regular file, and neither the
        // victim nor the link's absent target is written.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(cache)));
        EXPECT_EQ(ReadFile(cache), (Bytes{42, 0, 0, 0}));
        EXPECT_EQ(ReadFile(victim), Bytes{'v'});
        EXPECT_FALSE(std::filesystem::exists(m_directory / "absent"));
        std::filesystem::remove(cache);
    }

    std::filesystem::create_directory(m_directory / "dossier");
    // Each message is the file's name between French quotes, "ne peut pas être ouvert", and the
    // FileError text for its reason; a folder is refused for storing as for loading.
    const struct {
        std::filesystem::path path;
        CArchiveVersion::Mode mode;
        std::string message;
    } refusals[] = {
        {pipe, CArchiveVersion::Mode::Load,
         "le fichier « " + pipe.string() +
             " » ne peut pas être ouvert : ce n'est pas un fichier ordinaire (un tube, un périphérique ou "
             "une socket)"},
        {"/dev/zero", CArchiveVersion::Mode::Load,
         "le fichier « /dev/zero » ne peut pas être ouvert : ce n'est pas un fichier ordinaire (un tube, un "
         "périphérique ou une socket)"},
        {m_directory / "dossier", CArchiveVersion::Mode::Load,
         "le fichier « " + (m_directory / "dossier").string() +
             " » ne peut pas être ouvert : c'est un dossier"},
        {m_directory / "dossier", CArchiveVersion::Mode::Store,
         "le fichier « " + (m_directory / "dossier").string() +
             " » ne peut pas être ouvert : c'est un dossier"},
        {m_directory / "absent.dos", CArchiveVersion::Mode::Load,
         "le fichier « " + (m_directory / "absent.dos").string() +
             " » ne peut pas être ouvert : le fichier ou son dossier n'existe pas"},
    };
    for (const auto& refused : refusals) {
        SCOPED_TRACE(refused.path.string());
        std::string message;
        // A pipe or /dev/zero opened the ordinary way could block, so the opening runs under the
        // watchdog.
        EXPECT_TRUE(hostile::EndsPromptly(pipe, [&] {
            try {
                CArchiveVersion archive(refused.path, refused.mode);
                ADD_FAILURE() << "opened";
            } catch (const ArchiveException& e) {
                EXPECT_EQ(e.GetReason(), Reason::CannotOpen);
                message = e.what();
            }
        }));
        EXPECT_EQ(message, refused.message);
    }
}

TEST_F(ArchiveFileTest, AFailedWriteSaysWhyInFrenchAndLeavesTheOldFile) {
    const std::filesystem::path path = m_directory / "Crp14";
    WriteFile(path, {1, 2, 3});
    std::string message;
    {
        // With files limited to 100 bytes, the 10000-character string cannot be written, whether
        // the failure comes at the write or at Close.
        const FileSizeLimit limit(100);
        try {
            CArchiveVersion out(path, CArchiveVersion::Mode::Store);
            out << std::string(10000, 'x');
            out.Close();
            ADD_FAILURE() << "written";
        } catch (const ArchiveException& e) {
            // The failure keeps the system's number EFBIG, its French cause, and a message with
            // the path; the old file stays and no temporary remains beside it.
            EXPECT_EQ(e.GetReason(), Reason::WriteFailed);
            EXPECT_EQ(e.GetSystemError(), EFBIG);
            EXPECT_EQ(e.Cause(), "le fichier est trop gros");
            message = e.what();
        }
    }
    EXPECT_EQ(message,
              "le fichier « " + path.string() + " » ne peut pas être écrit : le fichier est trop gros");
    EXPECT_EQ(ReadFile(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_directory),
                            std::filesystem::directory_iterator()),
              1);
    // The reasons of a damaged stream are French too.
    EXPECT_STREQ(ArchiveException(Reason::Truncated).what(), "les données s'arrêtent avant leur fin");
    EXPECT_STREQ(ArchiveException(Reason::UnknownClass, "CInconnue").what(),
                 "une classe est inconnue : CInconnue");
}

TEST_F(ArchiveTest, NestingIsBounded) {
    auto root = std::make_unique<CNode>();
    CNode* last = root.get();
    // kMaxNesting + 5 nodes deep: storing succeeds, but reading must stop with TooDeep.
    for (int i = 0; i < CArchiveVersion::kMaxNesting + 5; ++i) {
        last->child = std::make_unique<CNode>();
        last = last->child.get();
    }
    const Bytes bytes = Store([&](CArchiveVersion& a) { a << root; });
    EXPECT_EQ(FailureOf(bytes, [](CArchiveVersion& a) { a.ReadObject<CNode>(); }), Reason::TooDeep);
    // Free the chain iteratively: its recursive destruction is as deep as the chain.
    while (root) {
        std::unique_ptr<CNode> next = std::move(root->child);
        root = std::move(next);
    }
}

// The same RuntimeClass may be registered twice; another one with the same name, or a name with a
// space, throws invalid_argument; Find matches names exactly, case included.
TEST(RuntimeClassRegistryTest, RegistrationRules) {
    static constexpr RuntimeClass kFirst{"CRegistryProbe", 1, &CObjet::CreateObject<CPoint>};
    static constexpr RuntimeClass kSameName{"CRegistryProbe", 1, &CObjet::CreateObject<CPoint>};
    static constexpr RuntimeClass kBadName{"C Space", 1, &CObjet::CreateObject<CPoint>};
    RuntimeClassRegistry::Register(kFirst);
    EXPECT_NO_THROW(RuntimeClassRegistry::Register(kFirst));
    EXPECT_THROW(RuntimeClassRegistry::Register(kSameName), std::invalid_argument);
    EXPECT_THROW(RuntimeClassRegistry::Register(kBadName), std::invalid_argument);
    EXPECT_EQ(RuntimeClassRegistry::Find("CRegistryProbe"), &kFirst);
    EXPECT_EQ(RuntimeClassRegistry::Find("cregistryprobe"), nullptr);
}

} // namespace
