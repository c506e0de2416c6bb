/*
 * Reads and writes the lexical cache files: names keyed by question code and values, the
 * dictionary of forms, each answer's token ids, lemmas and segments. Writers follow the archive's
 * formats. Readers check counts against the bytes left, the forms' order, unique ids and index
 * ranges, and refuse anything else with an ArchiveException. The corpus is read straight from a
 * byte span by CorpusBytes, and its counts must agree with the answer and token totals the caller
 * passes.
 */
#include "openanswers/LexicalCacheFiles.h"

#include <algorithm>

#include "app/QuestionEtendue.h"
#include "openanswers/DictionaryOrder.h"
#include "openanswers/Forme.h"
#include "openanswers/Segment.h"
#include "openanswers/Windows1252.h"
#include "platform/questionnaire/ArchiveException.h"
#include "platform/questionnaire/ArchiveVersion.h"

namespace {

constexpr std::uint8_t kLongString = 0xFF;
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;
constexpr std::uint16_t kLongerString = 0xFFFF;

// Every structural inconsistency is reported as a bad count, with its detail.
[[noreturn]] void Refuse(const char* detail) {
    throw ArchiveException(ArchiveException::Reason::BadCount, detail);
}

// Trailing bytes make the whole file refused, as would a short one.
void RequireEnd(CArchiveVersion& archive) {
    if (!archive.IsAtEnd())
        Refuse("bytes after the end");
}

} // namespace

// For example, prefix "d", code 12 and values 3 then 7 give "d12;3;7". The values keep their
// order, so differently ordered values name different files.
std::string LexicalCacheFiles::Nom(const char* prefix, const CQuestionEtendue& question) {
    std::string name = prefix + std::to_string(question.code);
    for (const std::int32_t key : question.values)
        name += ';' + std::to_string(key);
    return name;
}

void LexicalCacheFiles::EcrireChaine(CArchiveVersion& archive, std::string_view text) {
    std::string bytes;
    // Text that Windows-1252 cannot hold falls back to the archive's own string writing.
    if (!Windows1252::FromUtf8(text, bytes)) {
        archive.WriteString(text);
        return;
    }
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // For example, 10 bytes take one length byte. 300 bytes take 0xFF, then 300 in 16 bits. A
    // length of 0xFFFE or more takes 0xFF, then 0xFFFF, then the 32-bit length, so a 16-bit length
    // never equals kUnicodeMarker.
    if (length < kLongString) {
        archive << static_cast<std::uint8_t>(length);
    } else if (length < kUnicodeMarker) {
        archive << kLongString << static_cast<std::uint16_t>(length);
    } else {
        archive << kLongString << kLongerString << length;
    }
    archive.WriteBytes(bytes.data(), bytes.size());
}

void LexicalCacheFiles::EcrireDictionnaire(CArchiveVersion& archive, std::uint32_t total,
                                           std::span<const std::unique_ptr<CForme>> forms) {
    archive << total;
    archive.WriteCount(static_cast<std::uint32_t>(forms.size()));
    for (const auto& form : forms) {
        EcrireChaine(archive, form->text);
        archive << form->id;
    }
}

LexicalCacheFiles::Dictionnaire LexicalCacheFiles::LireDictionnaire(CArchiveVersion& archive) {
    Dictionnaire dictionary;
    archive >> dictionary.total;
    // A form takes at least its length byte and its id.
    const std::uint32_t count = archive.ReadBoundedCount(5);
    dictionary.texts.reserve(count);
    dictionary.ids.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string text = archive.ReadString();
        std::int32_t id = 0;
        archive >> id;
        // Each form must come strictly after the one before in DictionaryOrder, so the list is
        // sorted, holds no equal forms and suits a binary search.
        if (!dictionary.texts.empty() && DictionaryOrder::Comparer(dictionary.texts.back(), text) >= 0)
            Refuse("forms out of order");
        dictionary.texts.push_back(std::move(text));
        dictionary.ids.push_back(id);
    }
    // Ids are checked on a sorted copy, because the dictionary keeps them in form order.
    std::vector<std::int32_t> ids = dictionary.ids;
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        Refuse("repeated id");
    RequireEnd(archive);
    return dictionary;
}

void LexicalCacheFiles::EcrireReponse(CArchiveVersion& archive, std::span<const std::uint32_t> ids) {
    // Each answer is its count then its ids, the layout LireCorpus reads back from raw bytes.
    archive.WriteCount(static_cast<std::uint32_t>(ids.size()));
    for (const std::uint32_t id : ids)
        archive << id;
}

namespace {

// The corpus file read straight from its bytes, little-endian, every read checked against what
// remains: the largest cache, read at every opening, without an archive's work per value.
class CorpusBytes {
public:
    explicit CorpusBytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Remaining() const { return m_bytes.size() - m_next; }
    template <class U> U Unsigned() {
        if (Remaining() < sizeof(U))
            throw ArchiveException(ArchiveException::Reason::Truncated);
        U value = 0;
        // Little-endian: bytes 01 02 read as a uint16_t give 0x0201.
        for (std::size_t i = 0; i < sizeof(U); ++i)
            value = static_cast<U>(value | static_cast<U>(static_cast<U>(m_bytes[m_next + i]) << (8 * i)));
        m_next += sizeof(U);
        return value;
    }
    // A COUNT as the archive reads one: 16 bits, else 0xFFFF and 32 bits, else 0xFFFFFFFF and 64.
    std::uint32_t Count() {
        const auto word = Unsigned<std::uint16_t>();
        if (word != 0xFFFF)
            return word;
        const auto dword = Unsigned<std::uint32_t>();
        if (dword != 0xFFFFFFFF)
            return dword;
        const auto qword = Unsigned<std::uint64_t>();
        // A 64-bit count above 32 bits is refused rather than cut.
        if (qword > 0xFFFFFFFFu)
            throw ArchiveException(ArchiveException::Reason::BadCount);
        return static_cast<std::uint32_t>(qword);
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_next = 0;
};

} // namespace

std::vector<std::uint32_t> LexicalCacheFiles::LireCorpus(std::span<const std::uint8_t> file, std::uint32_t answers,
                                                         std::uint32_t total) {
    CorpusBytes in(file);
    // The answer count must match the one the caller expects, else the cache is refused as stale.
    if (in.Count() != answers)
        Refuse("stale corpus");
    // Each answer takes two bytes at least, each token four.
    if (answers > in.Remaining() / 2 || total > in.Remaining() / 4)
        Refuse("corpus longer than its file");
    std::vector<std::uint32_t> corpus;
    // One slot per token plus one kFinReponse per answer.
    corpus.reserve(static_cast<std::size_t>(answers) + total);
    std::uint64_t tokens = 0;
    for (std::uint32_t a = 0; a < answers; ++a) {
        const std::uint32_t count = in.Count();
        // Checked before reading, so an impossible count is refused with its reason instead of
        // running into Truncated.
        if (count > in.Remaining() / 4)
            Refuse("more tokens than the file holds");
        // tokens is 64-bit, so the sum of 32-bit counts cannot wrap before it is compared with
        // total.
        tokens += count;
        if (tokens > total)
            Refuse("more tokens than the dictionary counts");
        for (std::uint32_t t = 0; t < count; ++t)
            corpus.push_back(in.Unsigned<std::uint32_t>());
        // kFinReponse closes each answer, so the corpus is one flat array split by these marks.
        corpus.push_back(kFinReponse);
    }
    // The sum must equal total exactly; fewer tokens are refused as more are.
    if (tokens != total)
        Refuse("fewer tokens than the dictionary counts");
    if (in.Remaining() != 0)
        Refuse("bytes after the end");
    return corpus;
}

void LexicalCacheFiles::EcrireLemmes(CArchiveVersion& archive, const std::vector<Lemme>& lemmas) {
    archive.WriteCount(static_cast<std::uint32_t>(lemmas.size()));
    for (const Lemme& lemma : lemmas) {
        EcrireChaine(archive, lemma.text);
        archive << lemma.id;
        // Each lemma is its text, its id, then its forms' count and texts, the order LireLemmes
        // reads.
        archive.WriteCount(static_cast<std::uint32_t>(lemma.forms.size()));
        for (const std::string& form : lemma.forms)
            EcrireChaine(archive, form);
    }
}

void LexicalCacheFiles::LireLemmes(CArchiveVersion& archive, std::vector<Lemme>& out) {
    // A lemma takes at least its text's length, its id and its count.
    const std::uint32_t count = archive.ReadBoundedCount(7);
    for (std::uint32_t i = 0; i < count; ++i) {
        Lemme lemma;
        lemma.text = archive.ReadString();
        archive >> lemma.id;
        const std::uint32_t forms = archive.ReadBoundedCount(1);
        lemma.forms.reserve(forms);
        for (std::uint32_t g = 0; g < forms; ++g)
            lemma.forms.push_back(archive.ReadString());
        // Lemmas are appended, so whatever out held before stays in front.
        out.push_back(std::move(lemma));
    }
    RequireEnd(archive);
}

void LexicalCacheFiles::EcrireSegments(CArchiveVersion& archive, const std::vector<std::unique_ptr<CSegment>>& segments,
                                       const std::function<void()>& written) {
    // As the archive stores an array of objects, one segment at a time.
    archive.WriteCount(static_cast<std::uint32_t>(segments.size()));
    for (const auto& segment : segments) {
        archive.WriteObject(segment.get());
        // The caller can act between segments, as a large table is written.
        if (written)
            written();
    }
}

std::vector<std::unique_ptr<CSegment>> LexicalCacheFiles::LireSegments(CArchiveVersion& archive, std::uint32_t forms,
                                                                       std::uint32_t answers) {
    std::vector<std::unique_ptr<CSegment>> segments;
    archive.SerializeArray(segments);
    for (const auto& segment : segments) {
        // Each segment is checked against the dictionary's form count and the corpus's answer
        // count, so later indexing by either stays in range.
        if (!segment || segment->GetLongueur() < 2)
            Refuse("segment of fewer than two forms");
        for (const std::int32_t form : segment->Sequence())
            if (form < 0 || static_cast<std::uint32_t>(form) >= forms)
                Refuse("form index out of the dictionary");
        for (const std::uint32_t answer : segment->Occurrences())
            if (answer >= answers)
                Refuse("answer index out of the corpus");
    }
    // Checked after validation, so trailing bytes refuse the file even when every segment is
    // sound.
    RequireEnd(archive);
    return segments;
}
