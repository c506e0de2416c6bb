/*
 * Reads and writes the framework's binary object stream, every integer little-endian. Storing
 * appends to m_buffer, which Flush hands to a FileWriter once kBufferSize is reached and Close
 * commits; with no writer the bytes stay in memory for TakeBytes. Loading reads from a memory
 * buffer or from a regular file in kBufferSize chunks, and each read is first checked against
 * Remaining, so a forged length or count fails before anything is allocated. Classes and objects
 * share one index numbering, grown in the same order by the writer (m_storedIndexes,
 * NextStoredIndex) and the reader (m_loaded), so a later tag can refer back to either. Between
 * BeginRecord and EndRecord the bytes read are also copied into an ArchiveRecord, with each tag
 * replaced by the class it introduces, for WriteRecord to replay into another stream.
 */
#include "platform/questionnaire/ArchiveVersion.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <typeinfo>

#include <sys/stat.h>

#include "platform/files/RegularFile.h"
#include "platform/questionnaire/RuntimeClassRegistry.h"
#include "platform/questionnaire/TextEncoding.h"

namespace {

// Tags of the framework's object stream.
constexpr std::uint16_t kNullTag = 0x0000;
// A 16-bit tag: 0 is null, 0xFFFF introduces a new class, the 0x8000 bit marks a class index, and
// 0x7FFF escapes to a 32-bit tag whose class bit is 0x80000000.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
// Bound on the indexes given out and the entries loaded; beyond it the stream fails with
// TooManyObjects.
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFE;

// Markers of counts and string lengths.
constexpr std::uint16_t kWideCountMarker = 0xFFFF;
// Counts: a 16-bit value, or 0xFFFF then 32 bits, or 0xFFFFFFFF then 64 bits.
constexpr std::uint32_t kHugeCountMarker = 0xFFFFFFFF;
constexpr std::uint8_t kLongStringMarker = 0xFF;
// String lengths: one byte below 0xFF, else 0xFF then 16 bits, with 0xFFFF escaping to 32 bits; a
// 16-bit 0xFFFE after 0xFF marks UTF-16 text whose length follows from its first byte again.
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;
constexpr std::uint16_t kWideStringMarker = 0xFFFF;
constexpr std::uint32_t kLongestString = 0xFFFFFFFE;

// Raises the nesting depth for the life of one object's loading.
class NestingGuard {
public:
    explicit NestingGuard(int& nesting) : m_nesting(nesting) {
        if (++m_nesting > CArchiveVersion::kMaxNesting) {
            // The depth is undone before throwing, because a throwing constructor never runs the
            // destructor.
            --m_nesting;
            throw ArchiveException(ArchiveException::Reason::TooDeep);
        }
    }
    ~NestingGuard() { --m_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& m_nesting;
};

} // namespace

void CArchiveVersion::FileCloser::operator()(std::FILE* file) const {
    if (file != nullptr)
        std::fclose(file);
}

CArchiveVersion::CArchiveVersion(int version) : m_mode(Mode::Store), m_version(version) {}

CArchiveVersion::CArchiveVersion(std::vector<std::uint8_t> bytes, int version)
    : m_mode(Mode::Load), m_version(version), m_buffer(std::move(bytes)) {}

CArchiveVersion::CArchiveVersion(const std::filesystem::path& path, Mode mode, int version,
                                 FileWriter::Target target)
    : m_mode(mode), m_version(version), m_path(path) {
    if (mode == Mode::Load) {
        int error = 0;
        // The file is opened only if it is a regular one; its size, taken from the open stream,
        // becomes m_fileRemaining, the bound for every later read.
        m_file.reset(RegularFile::OpenStream(path, error));
        struct stat status {};
        if (m_file && ::fstat(fileno(m_file.get()), &status) != 0)
            error = errno;
        if (!m_file || error != 0)
            throw ArchiveException(ArchiveException::Reason::CannotOpen, path.string(), error);
        m_fileRemaining = static_cast<std::uint64_t>(status.st_size);
    } else {
        // The temporary file is created now, so a refused target fails at construction rather than
        // at Close.
        m_writer = std::make_unique<FileWriter>(path, target);
        if (!m_writer->Open())
            throw ArchiveException(ArchiveException::Reason::CannotOpen, path.string(), m_writer->Error());
        m_buffer.reserve(kBufferSize);
    }
}

// Abandoned before Close(): the writer removes its temporary file, the target keeps its old
// contents.
CArchiveVersion::~CArchiveVersion() = default;

void CArchiveVersion::Close() {
    // Closing twice does nothing; after Close every read or write fails with WrongMode.
    if (m_closed)
        return;
    m_closed = true;
    if (IsLoading()) {
        m_file.reset();
        return;
    }
    if (!m_writer)
        return;
    // A failed flush has already marked the writer failed; Commit then discards the temporary
    // file, and its error is the one reported.
    try {
        Flush();
    } catch (const ArchiveException&) {
    }
    const bool written = m_writer->Commit();
    const int error = m_writer->Error();
    m_writer.reset();
    if (!written)
        throw ArchiveException(ArchiveException::Reason::WriteFailed, m_path.string(), error);
}

std::vector<std::uint8_t> CArchiveVersion::TakeBytes() {
    std::vector<std::uint8_t> bytes = std::move(m_buffer);
    // A moved-from vector is only valid, not surely empty; clearing it lets storing start afresh.
    m_buffer.clear();
    return bytes;
}

std::uint64_t CArchiveVersion::Remaining() const {
    if (!IsLoading() || m_closed)
        return 0;
    // Unread bytes in the buffer plus what the file still holds by its size at opening; 0 while
    // storing or closed.
    return (m_buffer.size() - m_bufferPosition) + m_fileRemaining;
}

void CArchiveVersion::RequireStoring() const {
    if (!IsStoring() || m_closed)
        throw ArchiveException(ArchiveException::Reason::WrongMode);
}

void CArchiveVersion::RequireLoading() const {
    if (!IsLoading() || m_closed)
        throw ArchiveException(ArchiveException::Reason::WrongMode);
}

void CArchiveVersion::Flush() {
    if (!m_writer || m_buffer.empty())
        return;
    const bool written = m_writer->Write(m_buffer.data(), m_buffer.size());
    // The buffer is emptied even on failure; the writer then refuses later writes, so the next
    // Flush fails again.
    m_buffer.clear();
    if (!written)
        throw ArchiveException(ArchiveException::Reason::WriteFailed, m_path.string(), m_writer->Error());
}

void CArchiveVersion::Refill() {
    // Reads no more than the file is known to hold, so a short fread means the file shrank or
    // failed: ferror tells a system error from a plain early end, which is reported with 0.
    const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, m_fileRemaining));
    m_buffer.resize(chunk);
    m_bufferPosition = 0;
    if (std::fread(m_buffer.data(), 1, chunk, m_file.get()) != chunk) {
        const int error = std::ferror(m_file.get()) ? errno : 0;
        m_buffer.clear();
        m_fileRemaining = 0;
        throw ArchiveException(ArchiveException::Reason::ReadFailed, m_path.string(), error);
    }
    m_fileRemaining -= chunk;
}

void CArchiveVersion::WriteBytes(const void* data, std::size_t size) {
    RequireStoring();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    // In memory the buffer grows whole; with a file it is handed over each time it reaches
    // kBufferSize.
    if (m_writer && m_buffer.size() >= kBufferSize)
        Flush();
}

void CArchiveVersion::ReadBytes(void* data, std::size_t size) {
    RequireLoading();
    // Checked before anything is copied, so a truncated stream leaves the output untouched and
    // Refill is asked only for bytes the file still holds.
    if (size > Remaining())
        throw ArchiveException(ArchiveException::Reason::Truncated);
    auto* out = static_cast<std::uint8_t*>(data);
    const std::uint8_t* const first = out;
    const std::size_t asked = size;
    while (size > 0) {
        if (m_bufferPosition == m_buffer.size())
            Refill();
        const std::size_t chunk = std::min(size, m_buffer.size() - m_bufferPosition);
        std::memcpy(out, m_buffer.data() + m_bufferPosition, chunk);
        m_bufferPosition += chunk;
        out += chunk;
        size -= chunk;
    }
    // Bytes read while a tag is being read are kept out of the record; KeepInRecord notes the tag
    // instead.
    if (m_record && m_readingTag == 0)
        m_record->m_bytes.insert(m_record->m_bytes.end(), first, first + asked);
}

template <class U> void CArchiveVersion::WriteUnsigned(U value) {
    std::uint8_t bytes[sizeof(U)];
    // Least significant byte first on any host: 0x1234 gives 34 12.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    WriteBytes(bytes, sizeof(U));
}

template <class U> U CArchiveVersion::ReadUnsigned() {
    std::uint8_t bytes[sizeof(U)];
    ReadBytes(bytes, sizeof(U));
    U value = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i)
        value = static_cast<U>(value | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
    return value;
}

CArchiveVersion& CArchiveVersion::operator<<(std::int8_t value) {
    WriteUnsigned(static_cast<std::uint8_t>(value));
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(std::uint8_t value) {
    WriteUnsigned(value);
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(char value) {
    WriteUnsigned(static_cast<std::uint8_t>(value));
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(std::int16_t value) {
    WriteUnsigned(static_cast<std::uint16_t>(value));
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(std::uint16_t value) {
    WriteUnsigned(value);
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(std::int32_t value) {
    WriteUnsigned(static_cast<std::uint32_t>(value));
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(std::uint32_t value) {
    WriteUnsigned(value);
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(float value) {
    // Bit patterns are stored exactly, NaN payloads and negative zero included.
    WriteUnsigned(std::bit_cast<std::uint32_t>(value));
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(double value) {
    WriteUnsigned(std::bit_cast<std::uint64_t>(value));
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(bool value) {
    // A bool takes four bytes, 1 or 0; on reading, any nonzero value is true.
    WriteUnsigned(static_cast<std::uint32_t>(value ? 1 : 0));
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(std::string_view text) {
    WriteString(text);
    return *this;
}
CArchiveVersion& CArchiveVersion::operator<<(const CObjet* object) {
    WriteObject(object);
    return *this;
}

CArchiveVersion& CArchiveVersion::operator>>(std::int8_t& value) {
    value = static_cast<std::int8_t>(ReadUnsigned<std::uint8_t>());
    return *this;
}
CArchiveVersion& CArchiveVersion::operator>>(std::uint8_t& value) {
    value = ReadUnsigned<std::uint8_t>();
    return *this;
}
CArchiveVersion& CArchiveVersion::operator>>(char& value) {
    value = static_cast<char>(ReadUnsigned<std::uint8_t>());
    return *this;
}
CArchiveVersion& CArchiveVersion::operator>>(std::int16_t& value) {
    value = static_cast<std::int16_t>(ReadUnsigned<std::uint16_t>());
    return *this;
}
CArchiveVersion& CArchiveVersion::operator>>(std::uint16_t& value) {
    value = ReadUnsigned<std::uint16_t>();
    return *this;
}
CArchiveVersion& CArchiveVersion::operator>>(std::int32_t& value) {
    value = static_cast<std::int32_t>(ReadUnsigned<std::uint32_t>());
    return *this;
}
CArchiveVersion& CArchiveVersion::operator>>(std::uint32_t& value) {
    value = ReadUnsigned<std::uint32_t>();
    return *this;
}
CArchiveVersion& CArchiveVersion::operator>>(float& value) {
    value = std::bit_cast<float>(ReadUnsigned<std::uint32_t>());
    return *this;
}
CArchiveVersion& CArchiveVersion::operator>>(double& value) {
    value = std::bit_cast<double>(ReadUnsigned<std::uint64_t>());
    return *this;
}
CArchiveVersion& CArchiveVersion::operator>>(bool& value) {
    value = ReadUnsigned<std::uint32_t>() != 0;
    return *this;
}
CArchiveVersion& CArchiveVersion::operator>>(std::string& text) {
    text = ReadString();
    return *this;
}

void CArchiveVersion::WriteInt64(std::int64_t value) { WriteUnsigned(static_cast<std::uint64_t>(value)); }
void CArchiveVersion::WriteUInt64(std::uint64_t value) { WriteUnsigned(value); }
std::int64_t CArchiveVersion::ReadInt64() { return static_cast<std::int64_t>(ReadUnsigned<std::uint64_t>()); }
std::uint64_t CArchiveVersion::ReadUInt64() { return ReadUnsigned<std::uint64_t>(); }

void CArchiveVersion::WriteCount(std::uint32_t count) {
    // 10 gives 0A 00; 70000 gives FF FF then 70 11 01 00; only 0xFFFFFFFF itself needs the 64-bit
    // form.
    if (count < kWideCountMarker) {
        WriteUnsigned(static_cast<std::uint16_t>(count));
        return;
    }
    WriteUnsigned(kWideCountMarker);
    if (count < kHugeCountMarker) {
        WriteUnsigned(count);
        return;
    }
    WriteUnsigned(kHugeCountMarker);
    WriteUnsigned(static_cast<std::uint64_t>(count));
}

std::uint32_t CArchiveVersion::ReadCount() {
    const auto word = ReadUnsigned<std::uint16_t>();
    if (word != kWideCountMarker)
        return word;
    const auto dword = ReadUnsigned<std::uint32_t>();
    if (dword != kHugeCountMarker)
        return dword;
    const auto qword = ReadUnsigned<std::uint64_t>();
    // A 64-bit count above the 32-bit range is refused rather than cut.
    if (qword > std::numeric_limits<std::uint32_t>::max())
        throw ArchiveException(ArchiveException::Reason::BadCount);
    return static_cast<std::uint32_t>(qword);
}

std::uint32_t CArchiveVersion::ReadBoundedCount(std::size_t minimumItemSize) {
    const std::uint32_t count = ReadCount();
    // A count is refused when even items of the smallest size could not fit in what remains: 1000
    // items of 4 bytes with 3000 bytes left fails, since 3000 / 4 = 750; a size of 0 skips the
    // check.
    if (minimumItemSize > 0 && count > Remaining() / minimumItemSize)
        throw ArchiveException(ArchiveException::Reason::BadCount);
    return count;
}

void CArchiveVersion::WriteArrayCount(std::size_t count) {
    // Counts up to 0xFFFFFFFE only, so WriteCount never needs its 64-bit form here.
    if (count > kLongestString)
        throw ArchiveException(ArchiveException::Reason::BadCount);
    WriteCount(static_cast<std::uint32_t>(count));
}

void CArchiveVersion::WriteStringLength(std::uint32_t length) {
    // 300 gives FF 2C 01. A 16-bit 0xFFFE would read back as the Unicode marker and 0xFFFF as the
    // escape to 32 bits, so both lengths take the long form.
    if (length < kLongStringMarker) {
        WriteUnsigned(static_cast<std::uint8_t>(length));
    } else if (length < kUnicodeMarker) {
        WriteUnsigned(kLongStringMarker);
        WriteUnsigned(static_cast<std::uint16_t>(length));
    } else {
        WriteUnsigned(kLongStringMarker);
        WriteUnsigned(kWideStringMarker);
        WriteUnsigned(length);
    }
}

std::uint64_t CArchiveVersion::ReadStringLength(bool& unicode) {
    unicode = false;
    auto byteLength = ReadUnsigned<std::uint8_t>();
    if (byteLength < kLongStringMarker)
        return byteLength;
    auto wordLength = ReadUnsigned<std::uint16_t>();
    if (wordLength == kUnicodeMarker) {
        // The Unicode marker: the length follows, from its first byte again.
        unicode = true;
        byteLength = ReadUnsigned<std::uint8_t>();
        if (byteLength < kLongStringMarker)
            return byteLength;
        wordLength = ReadUnsigned<std::uint16_t>();
    }
    if (wordLength < kWideStringMarker)
        return wordLength;
    const auto dwordLength = ReadUnsigned<std::uint32_t>();
    // A 32-bit 0xFFFFFFFF escapes once more to a 64-bit length, which ReadString then bounds by
    // Remaining.
    if (dwordLength < kHugeCountMarker)
        return dwordLength;
    return ReadUnsigned<std::uint64_t>();
}

void CArchiveVersion::WriteString(std::string_view text) {
    RequireStoring();
    const std::u16string units = TextEncoding::Utf8ToUtf16(text);
    // Measured in UTF-16 units, the length written, not in UTF-8 bytes.
    if (units.size() > kLongestString)
        throw ArchiveException(ArchiveException::Reason::StringTooLong);
    // Always the Unicode form: FF, FE FF, the length in UTF-16 units, then each unit low byte
    // first; "é" gives FF FE FF 01 E9 00.
    WriteUnsigned(kLongStringMarker);
    WriteUnsigned(kUnicodeMarker);
    WriteStringLength(static_cast<std::uint32_t>(units.size()));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    WriteBytes(bytes.data(), bytes.size());
}

std::string CArchiveVersion::ReadString() {
    RequireLoading();
    bool unicode = false;
    const std::uint64_t length = ReadStringLength(unicode);
    const std::uint64_t unitSize = unicode ? 2 : 1;
    // Checked before the allocation below, so a forged length fails with BadStringLength instead
    // of reserving memory the stream cannot fill.
    if (length > Remaining() / unitSize)
        throw ArchiveException(ArchiveException::Reason::BadStringLength);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length * unitSize));
    ReadBytes(bytes.data(), bytes.size());
    // Text stored without the Unicode marker is read as Windows-1252.
    if (!unicode)
        return TextEncoding::Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return TextEncoding::Utf16ToUtf8(units);
}

// Objects, storing.

std::uint32_t CArchiveVersion::NextStoredIndex() {
    // Classes and objects draw from this one counter, in the same order in which the reader's
    // m_loaded grows.
    if (m_nextStoredIndex > kMaxMapCount)
        throw ArchiveException(ArchiveException::Reason::TooManyObjects);
    return m_nextStoredIndex++;
}

void CArchiveVersion::WriteTag(std::uint32_t index, bool isClass) {
    // Class index 5 gives 0x8005; object index 40000 gives 7FFF then 40000 in 32 bits, where the
    // class bit is 0x80000000.
    if (index < kBigObjectTag) {
        WriteUnsigned(static_cast<std::uint16_t>(isClass ? (kClassTag | index) : index));
    } else {
        WriteUnsigned(kBigObjectTag);
        WriteUnsigned(isClass ? (kBigClassTag | index) : index);
    }
}

void CArchiveVersion::WriteClass(const RuntimeClass& runtimeClass) {
    const auto known = m_storedIndexes.find(&runtimeClass);
    if (known != m_storedIndexes.end()) {
        WriteTag(known->second, true);
        return;
    }
    // Names are held to the same bounds ReadNewClass checks, so a stream written here never fails
    // on a name's length.
    const std::size_t nameLength = runtimeClass.name == nullptr ? 0 : std::strlen(runtimeClass.name);
    if (nameLength == 0 || nameLength > RuntimeClassRegistry::kMaxNameLength)
        throw ArchiveException(ArchiveException::Reason::BadClassName);
    // A new class: FFFF, the schema, the name's length, the name; its index is taken afterwards,
    // as the reader adds it after reading the name.
    WriteUnsigned(kNewClassTag);
    WriteUnsigned(static_cast<std::uint16_t>(runtimeClass.schema));
    WriteUnsigned(static_cast<std::uint16_t>(nameLength));
    WriteBytes(runtimeClass.name, nameLength);
    m_storedIndexes.emplace(&runtimeClass, NextStoredIndex());
}

void CArchiveVersion::WriteObject(const CObjet* object) {
    RequireStoring();
    if (object == nullptr) {
        WriteUnsigned(kNullTag);
        return;
    }
    // An object already written is written again as its index alone.
    const auto known = m_storedIndexes.find(object);
    if (known != m_storedIndexes.end()) {
        WriteTag(known->second, false);
        return;
    }
    const RuntimeClass* runtimeClass = object->GetRuntimeClass();
    if (runtimeClass == nullptr)
        throw ArchiveException(ArchiveException::Reason::NotSerializable, typeid(*object).name());
    WriteClass(*runtimeClass);
    // Indexed before its record, so that the record may refer back to the object itself.
    m_storedIndexes.emplace(object, NextStoredIndex());
    const_cast<CObjet*>(object)->Serialize(*this);
}

// Objects, loading.

void CArchiveVersion::AddLoaded(LoadedEntry entry) {
    if (m_loaded.size() > kMaxMapCount)
        throw ArchiveException(ArchiveException::Reason::TooManyObjects);
    m_loaded.push_back(entry);
}

const RuntimeClass& CArchiveVersion::LoadedClass(std::uint32_t index) const {
    // Index 0 stands for null, and an index naming an object rather than a class has no
    // runtimeClass, so both are refused.
    if (index == 0 || index >= m_loaded.size() || m_loaded[index].runtimeClass == nullptr)
        throw ArchiveException(ArchiveException::Reason::BadIndex);
    return *m_loaded[index].runtimeClass;
}

const RuntimeClass* CArchiveVersion::ReadNewClass() {
    const auto schema = ReadUnsigned<std::uint16_t>();
    const auto nameLength = ReadUnsigned<std::uint16_t>();
    if (nameLength == 0 || nameLength > RuntimeClassRegistry::kMaxNameLength)
        throw ArchiveException(ArchiveException::Reason::BadClassName);
    std::string name(nameLength, '\0');
    ReadBytes(name.data(), name.size());
    // The class must be registered and of the same schema as stored; otherwise the stream is
    // refused rather than misread.
    const RuntimeClass* runtimeClass = RuntimeClassRegistry::Find(name);
    if (runtimeClass == nullptr)
        throw ArchiveException(ArchiveException::Reason::UnknownClass, TextEncoding::Windows1252ToUtf8(name));
    if (runtimeClass->schema != schema)
        throw ArchiveException(ArchiveException::Reason::BadSchema, name);
    // A class takes an index of its own, with no object, matching the NextStoredIndex call in
    // WriteClass.
    AddLoaded({runtimeClass, nullptr});
    return runtimeClass;
}

CArchiveVersion::ObjectTag CArchiveVersion::ReadTag() {
    RequireLoading();
    // A record keeps what the tag designates, not its bytes, which only this stream understands.
    ++m_readingTag;
    // Restores the counter even when a read below throws.
    struct TagDone {
        int& reading;
        ~TagDone() { --reading; }
    } done{m_readingTag};
    const auto word = ReadUnsigned<std::uint16_t>();
    std::uint32_t tag = 0;
    if (word == kBigObjectTag)
        tag = ReadUnsigned<std::uint32_t>();
    else
        tag = (static_cast<std::uint32_t>(word & kClassTag) << 16) | (word & ~kClassTag & 0xFFFFu);
    ObjectTag result;
    // Without the class bit the tag is a plain reference, 0 meaning null; 0xFFFF carries the class
    // bit too, so it is told apart by the word itself.
    if ((tag & kBigClassTag) == 0)
        result.reference = tag;
    else if (word == kNewClassTag)
        result.newObjectClass = ReadNewClass();
    else
        result.newObjectClass = &LoadedClass(tag & ~kBigClassTag);
    KeepInRecord(result);
    return result;
}

void CArchiveVersion::KeepInRecord(const ObjectTag& tag) {
    if (!m_record)
        return;
    // A reference to an earlier object cannot be replayed into another stream, whose indexes
    // differ, so the record is marked incomplete; null and new-class tags are kept at the current
    // offset.
    if (tag.newObjectClass == nullptr && tag.reference != 0) {
        m_recordWhole = false;
        return;
    }
    m_record->m_objects.push_back({m_record->m_bytes.size(), tag.newObjectClass});
}

// Records.

void CArchiveVersion::BeginRecord() {
    RequireLoading();
    // Records do not nest: a second BeginRecord before EndRecord fails with WrongMode.
    if (m_record)
        throw ArchiveException(ArchiveException::Reason::WrongMode);
    m_record = std::make_unique<ArchiveRecord>(m_version);
    m_recordWhole = true;
}

std::optional<ArchiveRecord> CArchiveVersion::EndRecord() {
    RequireLoading();
    if (!m_record)
        throw ArchiveException(ArchiveException::Reason::WrongMode);
    const std::unique_ptr<ArchiveRecord> record = std::move(m_record);
    // The record is dropped whenever a reference was met inside it; the caller then gets nothing
    // to replay.
    if (!m_recordWhole)
        return std::nullopt;
    return std::move(*record);
}

void CArchiveVersion::WriteRecord(const ArchiveRecord& record) {
    RequireStoring();
    std::size_t from = 0;
    // Copies the bytes up to each object's place, then writes its tag anew for this stream: null
    // as 0000, a new object as its class, known here or new. The object's own bytes follow in the
    // record.
    for (const ArchiveRecord::Object& object : record.m_objects) {
        WriteBytes(record.m_bytes.data() + from, object.offset - from);
        from = object.offset;
        if (object.newObjectClass == nullptr) {
            WriteUnsigned(kNullTag);
            continue;
        }
        WriteClass(*object.newObjectClass);
        // Reserves the index the reader will give the object, as WriteObject does, keeping later
        // indexes aligned.
        NextStoredIndex();
    }
    WriteBytes(record.m_bytes.data() + from, record.m_bytes.size() - from);
}

std::unique_ptr<CObjet> CArchiveVersion::CreateAndLoad(const RuntimeClass& runtimeClass, ClassCheck isExpected) {
    // The guard counts this object's depth until its load ends, so deeply nested records end in
    // TooDeep.
    const NestingGuard nesting(m_nesting);
    std::unique_ptr<CObjet> object = runtimeClass.create();
    // A class the caller does not accept is refused before anything of it is read.
    if (!object || !isExpected(*object))
        throw ArchiveException(ArchiveException::Reason::WrongClass, runtimeClass.name);
    // Indexed before its record, as the writer did; forgotten again if the record fails, so
    // that no later reference can reach the destroyed object.
    const std::size_t index = m_loaded.size();
    AddLoaded({nullptr, object.get()});
    try {
        object->Serialize(*this);
    } catch (...) {
        m_loaded[index].object = nullptr;
        throw;
    }
    return object;
}

std::unique_ptr<CObjet> CArchiveVersion::ReadOwnedObject(ClassCheck isExpected) {
    const ObjectTag tag = ReadTag();
    if (tag.newObjectClass != nullptr)
        return CreateAndLoad(*tag.newObjectClass, isExpected);
    // An owned object must be new or null; a valid reference to an earlier object would give it
    // two owners, so it fails with SharedObject, while a reference to nothing or to a class gives
    // BadIndex.
    if (tag.reference == 0)
        return nullptr;
    if (tag.reference >= m_loaded.size() || m_loaded[tag.reference].object == nullptr)
        throw ArchiveException(ArchiveException::Reason::BadIndex);
    throw ArchiveException(ArchiveException::Reason::SharedObject);
}

CObjet* CArchiveVersion::ReadReferencedObject(ClassCheck isExpected) {
    const ObjectTag tag = ReadTag();
    // A new object here would belong to no one, so only null or a reference to one already loaded
    // is taken.
    if (tag.newObjectClass != nullptr)
        throw ArchiveException(ArchiveException::Reason::SharedObject, tag.newObjectClass->name);
    if (tag.reference == 0)
        return nullptr;
    if (tag.reference >= m_loaded.size() || m_loaded[tag.reference].object == nullptr)
        throw ArchiveException(ArchiveException::Reason::BadIndex);
    CObjet* object = m_loaded[tag.reference].object;
    // The caller's check keeps a reference from landing on an object of another class.
    if (!isExpected(*object))
        throw ArchiveException(ArchiveException::Reason::WrongClass);
    return object;
}
