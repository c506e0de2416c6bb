/*
 * Builds, caches and reloads the token corpus of an open question, and keeps the analyst's lemmas.
 * Ouvrir first tries Charger, which believes the Dic and Crp files only when the fingerprint
 * record describes the current base and matches both files' bytes. Otherwise Sauver reads the
 * answers, cuts them into form ids (on several threads for large surveys), sorts the forms in
 * dictionary order and writes fresh caches through Conserver. m_entries holds the sorted plain
 * forms in its first m_plainForms places, then the lemma entries; m_corpus holds each answer's
 * form positions followed by kFinReponse. Lemma edits change memory first and undo themselves when
 * EcrireLemmes fails.
 */
#include "openanswers/OuvCorpus.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/DataAccess.h"
#include "app/LexicalCacheFingerprint.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "app/WorkerPool.h"
#include "openanswers/CacheFileWriter.h"
#include "openanswers/DictionaryOrder.h"
#include "openanswers/LexicalCacheFiles.h"
#include "openanswers/PoidsChamp.h"
#include "openanswers/Tokenizer.h"
#include "platform/files/MoveWithoutReplacing.h"
#include "platform/questionnaire/ArchiveException.h"
#include "platform/questionnaire/ArchiveVersion.h"

namespace {

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// Errors are swallowed: a file that is absent or cannot be removed is left as it is, and nothing
// is reported.
void RemoveFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Where an unreadable Lem file goes: "<name>.illisible", then with ".2", ".3"...
constexpr const char* kSetAsideSuffix = ".illisible";
// Tries ".illisible", then ".2" up to ".100"; when all of these names are taken, the file stays
// where it is.
constexpr int kSetAsideAttempts = 100;

// The id of each form met while the answers are cut, by its text: an open-addressing table of
// ids (a power of two of slots, half full at most), for this is the innermost loop of a build.
class FormIds {
public:
    // The slot count stays a power of two (1024, then doubled by Grow), so `hash & (size - 1)`
    // always picks a valid slot.
    FormIds() : m_slots(1024, kEmpty) {}

    // The id of the text among `texts`; texts.size() (to be appended by the caller) when new.
    std::uint32_t Find(std::string_view text, const std::vector<std::string>& texts) {
        // Linear probing from the hash's low bits: a slot holds an id, checked first against the
        // stored 64-bit hash and only then against the text. On a miss, the empty slot that ended
        // the probe takes the new id, and the caller must append the text so that texts[id]
        // exists. With 1024 slots, the 513th new text makes 2 * 513 > 1024, and the table grows to
        // 2048.
        const std::uint64_t hash = Hash(text);
        std::size_t slot = hash & (m_slots.size() - 1);
        for (;; slot = (slot + 1) & (m_slots.size() - 1)) {
            const std::uint32_t id = m_slots[slot];
            if (id == kEmpty)
                break;
            if (m_hashes[id] == hash && texts[id] == text)
                return id;
        }
        const auto id = static_cast<std::uint32_t>(texts.size());
        m_slots[slot] = id;
        m_hashes.push_back(hash);
        if (2 * m_hashes.size() > m_slots.size())
            Grow();
        return id;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    // Folding the high bits down matters because only the low bits choose the slot.
    static std::uint64_t Hash(std::string_view text) {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a
        for (const char c : text)
            hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
        return hash ^ (hash >> 29);
    }
    // Reinserts every id from its stored hash, so no text is needed, and ids keep their values.
    void Grow() {
        std::vector<std::uint32_t> slots(2 * m_slots.size(), kEmpty);
        for (std::uint32_t id = 0; id < m_hashes.size(); ++id) {
            std::size_t slot = m_hashes[id] & (slots.size() - 1);
            while (slots[slot] != kEmpty)
                slot = (slot + 1) & (slots.size() - 1);
            slots[slot] = id;
        }
        m_slots = std::move(slots);
    }

    std::vector<std::uint32_t> m_slots;
    // Its size is the number of ids given out; the next new id is taken from texts.size(), which
    // the caller keeps equal to it.
    std::vector<std::uint64_t> m_hashes; // by id
};

// The positions of ids in the dictionary: ids written by Sauver are 0 .. F - 1, kept in a
// vector; other ids go through a hash map.
class IdPositions {
public:
    // Dense only when every id lies in 0 .. count - 1; one negative or large id sends all of them
    // to the map. Example: ids {2, 0, 1} give m_positions {1, 2, 0}, since id 2 sits at position
    // 0.
    explicit IdPositions(const std::vector<std::int32_t>& ids) {
        const auto count = static_cast<std::int64_t>(ids.size());
        m_dense = std::all_of(ids.begin(), ids.end(), [&](std::int32_t id) { return id >= 0 && id < count; });
        if (m_dense)
            m_positions.assign(ids.size(), 0);
        else
            m_map.reserve(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (m_dense)
                m_positions[static_cast<std::size_t>(ids[i])] = static_cast<std::uint32_t>(i);
            else
                m_map.emplace(ids[i], static_cast<std::uint32_t>(i));
        }
    }
    // In dense mode an id past the vector is absent; in map mode the id is cast back to the signed
    // type the map was filled with.
    bool Find(std::uint32_t id, std::uint32_t& position) const {
        if (m_dense) {
            if (id >= m_positions.size())
                return false;
            position = m_positions[id];
            return true;
        }
        const auto it = m_map.find(static_cast<std::int32_t>(id));
        if (it == m_map.end())
            return false;
        position = it->second;
        return true;
    }

private:
    bool m_dense = true;
    std::vector<std::uint32_t> m_positions;
    std::unordered_map<std::int32_t, std::uint32_t> m_map;
};

// Why the stop words cannot be taken out of a table, from why the library cannot give them: the
// library named cannot be read, or which library is meant is not known.
Message StopWordsNotRemoved(const Message& unreadable) {
    // Replaces each of the two "library" reasons with its "stop words not removed" message,
    // keeping the arguments; any other message is returned unchanged.
    static constexpr std::pair<int, int> kSaid[] = {
        {StringTable::kBibliothequeMotsOutilsIllisible, StringTable::kMotsOutilsNonEnleves},
        {StringTable::kBibliothequeMotsOutilsInconnue, StringTable::kMotsOutilsNonEnlevesInconnue},
    };
    for (const auto& [reading, removing] : kSaid) {
        if (unreadable.id == reading)
            return Message(removing, unreadable.arguments);
    }
    return unreadable;
}

} // namespace

// m_answerCount starts at the interview count; RecalculerFrequences later replaces it with the
// number of answers the weights keep.
COuvCorpus::COuvCorpus(CContexteEtude& survey, CQuestionEtendue& question)
    : m_survey(survey), m_question(question), m_answerCount(survey.DonnerNbreInterviews()) {}

COuvCorpus::~COuvCorpus() = default;

// Returns empty when the survey has no inversion folder; every caller takes an empty path to mean
// there is no cache.
std::string COuvCorpus::CheminFichier(const char* prefix) const {
    const std::string folder = m_survey.DonnerRepertoireInversion();
    if (folder.empty())
        return {};
    return (std::filesystem::path(folder) / LexicalCacheFiles::Nom(prefix, m_question)).string();
}

// shrink_to_fit gives back the corpus memory, which can be large. m_lemmasWritable and
// m_cachesNotKeptTold are left as they are, so the warning is still shown only once and a Lem file
// that could not be set aside stays protected.
void COuvCorpus::Vider() {
    m_entries.clear();
    m_segments.clear();
    m_indexedSegments = kNoIndex;
    m_corpus.clear();
    m_corpus.shrink_to_fit();
    m_plainForms = 0;
    m_nextId = 0;
    m_cachesKept = false;
}

// ---- Building and loading ------------------------------------------------------------------

bool COuvCorpus::Ouvrir() {
    // Only questions at interview level (level 0) are handled; a cache that cannot be believed is
    // rebuilt by Sauver.
    m_error = Message();
    if (m_question.level != 0) {
        m_error = Message(StringTable::kOuverteHorsNiveauInterview, {m_question.GetCaption()});
        return false;
    }
    return Charger() || Sauver();
}

// Discarding Lem as well as Sgm means the rebuilt corpus starts with no lemmas.
bool COuvCorpus::Relire() {
    RemoveFile(CheminFichier("Sgm"));
    RemoveFile(CheminFichier("Lem"));
    return Sauver();
}

bool COuvCorpus::Sauver() {
    Vider();
    // Taken before the answers are read: a change made while they are read is a change since.
    LexicalCacheFingerprint::Stamp stamp;
    const bool stamped = LexicalCacheFingerprint::StampBeforeReading(m_survey.DonnerCheminBase(), stamp);
    // The answers live only inside the following block, so their memory is freed once they are
    // cut.
    Decoupage cut;
    std::size_t answerCount = 0;
    {
        std::vector<std::string> answers;
        CDataAccess access(m_survey, true);
        if (!access.LireReponsesOuvertes(m_question, answers)) {
            const std::string reason =
                !access.GetErrorText().empty()
                    ? access.GetErrorText()
                    : StringTable::Format(Message(StringTable::kLectureImpossible, {m_question.GetCaption()}));
            m_error = Message(StringTable::kOuverteLectureImpossible, {m_question.GetCaption(), reason});
            return false;
        }
        cut = DecouperReponses(answers);
        answerCount = answers.size();
    }
    // cut.ids carries one end mark per answer, so the tokens are its size minus the answers: "a b"
    // and "c" give {0, 1, END, 2, END}, and 5 - 2 = 3.
    const std::uint64_t total = cut.ids.size() - answerCount;
    std::vector<std::unique_ptr<CForme>> entries;
    entries.reserve(cut.texts.size());
    for (std::size_t id = 0; id < cut.texts.size(); ++id) {
        auto form = std::make_unique<CForme>(static_cast<std::int32_t>(id), std::move(cut.texts[id]));
        form->frequency = cut.frequencies[id];
        entries.push_back(std::move(form));
    }
    // Each form keeps as its id the order in which it was first met; only its place in entries
    // follows the dictionary order.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return DictionaryOrder::Avant(a->text, b->text); });
    // The files count the tokens in 32 bits: a longer corpus is studied from memory alone.
    const bool storable = total <= 0xFFFFFFFEu;
    // Conserver receives the ids before they are turned into positions, which is the form the Crp
    // file stores them in.
    Conserver(stamped && storable ? &stamp : nullptr, cut.ids, entries);

    // The corpus by the forms' positions, as Charger makes it from the files.
    std::vector<std::uint32_t> positions(entries.size());
    // positions[id] is the sorted place of that id's form: if the form with id 0 sorts third,
    // positions[0] = 2, and every token 0 becomes 2.
    for (std::size_t i = 0; i < entries.size(); ++i)
        positions[static_cast<std::size_t>(entries[i]->id)] = static_cast<std::uint32_t>(i);
    for (std::uint32_t& value : cut.ids)
        if (value != kFinReponse)
            value = positions[value];
    m_entries = std::move(entries);
    m_corpus = std::move(cut.ids);
    m_plainForms = GetNbreFormes();
    // Lemmas get ids after those of the plain forms, which are 0 .. F - 1 here.
    m_nextId = m_plainForms;
    MarquerMotsVides();
    ChargerLemmes();
    return true;
}

// The segments of the files on disk name forms by their places in the previous dictionary: they
// go first, and the record then lists the new Dic and Crp with the Lem file it already vouched
// for. A cache that cannot be written leaves the engine working from memory, and the user told.
void COuvCorpus::Conserver(const LexicalCacheFingerprint::Stamp* stamp, std::span<const std::uint32_t> ids,
                           const std::vector<std::unique_ptr<CForme>>& entries) {
    // m_cachesKept turns true only after both files and the record have been written.
    m_cachesKept = false;
    const std::string recordPath = CheminFichier(LexicalCacheFingerprint::kPrefix);
    // The previous record is read first, because it alone can vouch for the existing Lem file.
    const std::optional<LexicalCacheFingerprint::Record> previous = LexicalCacheFingerprint::Read(recordPath);
    RemoveFile(CheminFichier("Sgm"));
    // A missing stamp stands either for a base that could not be stamped or for a corpus too long
    // for 32-bit counts; either way nothing is written.
    if (stamp == nullptr || recordPath.empty() || !m_survey.CreerRepertoireInversion()) {
        SignalerCachesNonConserves();
        return;
    }
    LexicalCacheFingerprint::Record record = LexicalCacheFingerprint::For(*stamp);
    const std::string lem = LexicalCacheFiles::Nom("Lem", m_question);
    std::error_code absent;
    // Lem's entry is carried over only when the previous record listed it and the file still
    // exists. Without it, ChargerLemmes reads the file without a checksum check.
    if (previous && previous->files.count(lem) != 0 && std::filesystem::exists(CheminFichier("Lem"), absent))
        record.files[lem] = previous->files.at(lem);
    try {
        CacheFileWriter crp(CheminFichier("Crp"));
        // One end mark per answer, so counting them gives the number of answers.
        const auto answers = static_cast<std::uint32_t>(std::count(ids.begin(), ids.end(), kFinReponse));
        crp.Archive().WriteCount(answers);
        // Each slice stops before its end mark, and end + 1 skips that mark. Since ids always ends
        // with a mark, the inner loop stops. {0, 1, END, 2, END} gives the slices [0, 2) and [3,
        // 4); an empty answer gives an empty slice.
        for (std::size_t start = 0, end = 0; start < ids.size(); start = end + 1) {
            end = start;
            while (ids[end] != kFinReponse)
                ++end;
            LexicalCacheFiles::EcrireReponse(crp.Archive(), ids.subspan(start, end - start));
            crp.Pass();
        }
        m_crpEntry = crp.Close();
        CacheFileWriter dic(CheminFichier("Dic"));
        // The token count fits in 32 bits, because a longer corpus returned above without a stamp.
        LexicalCacheFiles::EcrireDictionnaire(dic.Archive(), static_cast<std::uint32_t>(ids.size() - answers), entries);
        m_dicEntry = dic.Close();
    } catch (const ArchiveException&) {
        SignalerCachesNonConserves();
        return;
    }
    record.files[LexicalCacheFiles::Nom("Crp", m_question)] = m_crpEntry;
    record.files[LexicalCacheFiles::Nom("Dic", m_question)] = m_dicEntry;
    // When the record cannot be written, the new files exist but are not listed, so Charger will
    // not believe them.
    if (!LexicalCacheFingerprint::Write(recordPath, record)) {
        SignalerCachesNonConserves();
        return;
    }
    m_cachesKept = true;
}

// Warns once for each object, since Vider leaves the flag set.
void COuvCorpus::SignalerCachesNonConserves() {
    if (m_cachesNotKeptTold)
        return;
    m_cachesNotKeptTold = true;
    m_survey.GetUserInterface().ShowMessage(
        Message(StringTable::kOuverteCacheImpossible, {m_question.GetCaption(), m_survey.DonnerRepertoireInversion()}),
        UserInterface::Icon::Warning);
}

// A match needs the record to list this question's file under its exact name and with an equal
// entry.
bool COuvCorpus::IsRecorded(const LexicalCacheFingerprint::Record& record, const char* prefix,
                            const LexicalCacheFingerprint::Entry& entry) const {
    const auto found = record.files.find(LexicalCacheFiles::Nom(prefix, m_question));
    return found != record.files.end() && found->second == entry;
}

namespace {

// Below this many answers the cut runs on the calling thread alone.
constexpr std::size_t kAnswersPerThread = 10000;

// Ids here are local to the span and numbered by first meeting; every answer, even an empty one,
// ends with kFinReponse.
COuvCorpus::Decoupage CutAnswers(std::span<const std::string> answers) {
    COuvCorpus::Decoupage cut;
    std::size_t bytes = 0;
    for (const std::string& answer : answers)
        bytes += answer.size();
    // About one form in six bytes of text.
    cut.ids.reserve(answers.size() + bytes / 6);
    FormIds ids;
    for (const std::string& answer : answers) {
        Tokenizer::Decouper(answer, [&](std::string_view token) {
            const std::uint32_t id = ids.Find(token, cut.texts);
            // FormIds returns texts.size() for a text it has not seen, so the text must be
            // appended now for later lookups to compare against it.
            if (id == cut.texts.size()) {
                cut.texts.emplace_back(token);
                cut.frequencies.push_back(0);
            }
            ++cut.frequencies[id];
            cut.ids.push_back(id);
        });
        cut.ids.push_back(COuvCorpus::kFinReponse);
    }
    return cut;
}

} // namespace

// The number of chunks is answers / 10000, clamped between 1 and the thread count. With 35000
// answers and 8 threads there are 3 chunks, and chunk c covers answers [n*c/3, n*(c+1)/3).
COuvCorpus::Decoupage COuvCorpus::DecouperReponses(std::span<const std::string> answers) {
    WorkerPool& pool = WorkerPool::Shared();
    const std::size_t chunks = std::clamp<std::size_t>(answers.size() / kAnswersPerThread, 1, pool.ThreadCount());
    if (chunks == 1)
        return CutAnswers(answers);
    // Each thread cuts a run of answers with ids of its own; the runs are then put together in
    // answer order, so a form's id is the order in which the whole corpus first meets it.
    std::vector<Decoupage> parts(chunks);
    const auto begin = [&](std::size_t c) { return answers.size() * c / chunks; };
    // Each task writes only its own parts[c], so the tasks share nothing.
    pool.Run(static_cast<int>(chunks), [&](int c) {
        const std::size_t part = static_cast<std::size_t>(c);
        parts[part] = CutAnswers(answers.subspan(begin(part), begin(part + 1) - begin(part)));
    });
    Decoupage cut;
    // The merge runs on one thread and goes through the parts in answer order, and within a part
    // the texts are in first-meeting order; global[c][local] maps each local id to its id across
    // the whole corpus.
    FormIds ids;
    std::vector<std::vector<std::uint32_t>> global(chunks);
    std::vector<std::size_t> offsets(chunks + 1, 0);
    for (std::size_t c = 0; c < chunks; ++c) {
        Decoupage& part = parts[c];
        for (std::size_t local = 0; local < part.texts.size(); ++local) {
            const std::uint32_t id = ids.Find(part.texts[local], cut.texts);
            if (id == cut.texts.size()) {
                cut.texts.push_back(std::move(part.texts[local]));
                cut.frequencies.push_back(0);
            }
            cut.frequencies[id] += part.frequencies[local];
            global[c].push_back(id);
        }
        // offsets holds prefix sums: offsets[c] is where part c's tokens start in the merged ids.
        offsets[c + 1] = offsets[c] + part.ids.size();
    }
    cut.ids.resize(offsets.back());
    // Each task fills its own range [offsets[c], offsets[c + 1]), so the writes never overlap.
    pool.Run(static_cast<int>(chunks), [&](int c) {
        const std::size_t part = static_cast<std::size_t>(c);
        std::uint32_t* out = cut.ids.data() + offsets[part];
        for (const std::uint32_t value : parts[part].ids)
            *out++ = value == kFinReponse ? value : global[part][value];
    });
    return cut;
}

// On failure the reason is kept in m_stopWordsError with the library reason turned into a removal
// reason, and words is not sorted.
bool COuvCorpus::ReadStopWords(std::vector<std::string>& words) {
    m_stopWordsError = Message();
    Message error;
    if (!CDBQuestionnaire::LireMotsVides(words, &error)) {
        m_stopWordsError = StopWordsNotRemoved(error);
        return false;
    }
    DictionaryOrder::TrierListe(words);
    return true;
}

// A failed read leaves no stop words, so every plain form is marked 0.
void COuvCorpus::MarquerMotsVides() {
    std::vector<std::string> stopWords;
    ReadStopWords(stopWords);
    for (int i = 0; i < m_plainForms; ++i)
        m_entries[Index(i)]->stopWord = DictionaryOrder::Contient(stopWords, m_entries[Index(i)]->text) ? 1 : 0;
}

// dicPath receives the Dic path even when the load fails.
bool COuvCorpus::Charger(std::string* dicPath) {
    Vider();
    const std::string path = CheminFichier("Dic");
    if (dicPath != nullptr)
        *dicPath = path;
    if (path.empty())
        return false;
    // Only the files the record lists, for the questionnaire as it is now.
    const std::optional<LexicalCacheFingerprint::Record> record =
        LexicalCacheFingerprint::Read(CheminFichier(LexicalCacheFingerprint::kPrefix));
    // The record has to describe the base as it is now; otherwise both files are stale.
    if (!record || !LexicalCacheFingerprint::Describes(*record, m_survey.DonnerCheminBase()))
        return false;
    try {
        std::vector<std::uint8_t> dicBytes = LexicalCacheFingerprint::ReadFile(path);
        std::vector<std::uint8_t> crpBytes = LexicalCacheFingerprint::ReadFile(CheminFichier("Crp"));
        const LexicalCacheFingerprint::Entry dicEntry = LexicalCacheFingerprint::EntryOf(dicBytes);
        const LexicalCacheFingerprint::Entry crpEntry = LexicalCacheFingerprint::EntryOf(crpBytes);
        // Each file's entry is compared with the record before any of its bytes are parsed.
        if (!IsRecorded(*record, "Dic", dicEntry) || !IsRecorded(*record, "Crp", crpEntry))
            return false;
        CArchiveVersion dicFile(std::move(dicBytes));
        LexicalCacheFiles::Dictionnaire dictionary = LexicalCacheFiles::LireDictionnaire(dicFile);
        // LireCorpus checks the answer count against the current number of interviews and the
        // token count against the Dic total.
        std::vector<std::uint32_t> corpus = LexicalCacheFiles::LireCorpus(
            crpBytes, static_cast<std::uint32_t>(m_survey.DonnerNbreInterviews()), dictionary.total);
        // Frees the Crp bytes before the entries are built.
        crpBytes = {};

        std::vector<std::unique_ptr<CForme>> entries;
        entries.reserve(dictionary.texts.size());
        std::int32_t nextId = 0;
        for (std::size_t i = 0; i < dictionary.texts.size(); ++i) {
            entries.push_back(std::make_unique<CForme>(dictionary.ids[i], std::move(dictionary.texts[i])));
            // nextId ends one past the largest id, and stays at INT32_MAX instead of overflowing.
            nextId = std::max(nextId, dictionary.ids[i] == INT32_MAX ? INT32_MAX : dictionary.ids[i] + 1);
        }
        const IdPositions positions(dictionary.ids);
        for (std::uint32_t& value : corpus) {
            if (value == kFinReponse)
                continue;
            std::uint32_t position = 0;
            if (!positions.Find(value, position))
                throw ArchiveException(ArchiveException::Reason::BadIndex, "id not in the dictionary");
            value = position;
            // Frequencies are not stored in the files; they are rebuilt here by counting each
            // token.
            entries[position]->Incrementer();
        }
        m_entries = std::move(entries);
        m_corpus = std::move(corpus);
        m_plainForms = GetNbreFormes();
        m_nextId = nextId;
        m_dicEntry = dicEntry;
        m_crpEntry = crpEntry;
        m_cachesKept = true;
    } catch (const ArchiveException&) {
        // A fault or lack of memory leaves the object empty and returns false, so Ouvrir goes on
        // to Sauver.
        Vider();
        return false;
    } catch (const std::bad_alloc&) {
        Vider();
        return false;
    }
    MarquerMotsVides();
    ChargerLemmes();
    return true;
}

// ---- Lemmas ----------------------------------------------------------------------------------

// The lemmas read before a fault are kept; the file itself, which the analyst made and nothing
// can rebuild, is set aside under a name of its own and the analyst told. A file that changed
// since the program wrote it is not believed at all.
void COuvCorpus::ChargerLemmes() {
    const std::string path = CheminFichier("Lem");
    std::error_code absent;
    // symlink_status tests the link itself, so a symlink counts as present even when its target is
    // missing.
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, absent)))
        return;
    std::vector<LexicalCacheFiles::Lemme> lemmas;
    bool whole = false;
    try {
        std::vector<std::uint8_t> bytes = LexicalCacheFingerprint::ReadFile(path);
        const std::optional<LexicalCacheFingerprint::Record> record =
            LexicalCacheFingerprint::Read(CheminFichier(LexicalCacheFingerprint::kPrefix));
        const std::string name = LexicalCacheFiles::Nom("Lem", m_question);
        const bool recorded = record && record->files.count(name) != 0;
        // An unlisted file is read as it is. A listed file whose bytes differ is not read at all,
        // so whole stays false and the file is set aside.
        if (!recorded || IsRecorded(*record, "Lem", LexicalCacheFingerprint::EntryOf(bytes))) {
            CArchiveVersion file(std::move(bytes));
            LexicalCacheFiles::LireLemmes(file, lemmas);
            whole = true;
        }
    } catch (const ArchiveException&) {
    } catch (const std::bad_alloc&) {
    }
    if (!whole)
        MettreDeCoteLemmes(path);
    std::unordered_set<std::int32_t> usedIds;
    for (int i = 0; i < m_plainForms; ++i)
        usedIds.insert(m_entries[Index(i)]->id);
    // m_nextId is raised past every lemma id in the file, even for lemmas dropped below.
    for (const auto& lemma : lemmas)
        m_nextId = std::max(m_nextId, lemma.id == INT32_MAX ? INT32_MAX : lemma.id + 1);
    for (auto& lemma : lemmas) {
        auto entry = std::make_unique<CFormeLemmatisee>();
        std::vector<std::int32_t> group;
        // Forms are found by text among the plain forms. Unknown forms are skipped, and so are
        // forms already taken by an earlier lemma (valid 0), so a form joins at most one lemma:
        // the first in the file.
        for (const std::string& text : lemma.forms) {
            int position = 0;
            if (!ChercherFormeSimple(text, position) || m_entries[Index(position)]->valid == 0)
                continue;
            CForme& form = *m_entries[Index(position)];
            form.valid = 0;
            entry->frequency += form.frequency;
            group.push_back(position);
        }
        // A lemma with no forms left is dropped.
        if (group.empty())
            continue;
        // An id already held would name two entries: the lemma takes a new one.
        std::int32_t id = lemma.id;
        if (!usedIds.insert(id).second) {
            id = m_nextId++;
            usedIds.insert(id);
        }
        entry->id = id;
        entry->text = std::move(lemma.text);
        entry->SetFormes(group);
        m_entries.push_back(std::move(entry));
    }
}

std::optional<std::vector<std::string>> COuvCorpus::LemmesDuFichier() const {
    const std::string path = CheminFichier("Lem");
    std::error_code absent;
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, absent)))
        return std::vector<std::string>();
    std::vector<LexicalCacheFiles::Lemme> lemmas;
    try {
        CArchiveVersion file(LexicalCacheFingerprint::ReadFile(path));
        LexicalCacheFiles::LireLemmes(file, lemmas);
    } catch (const ArchiveException&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (LexicalCacheFiles::Lemme& lemma : lemmas)
        texts.push_back(std::move(lemma.text));
    return texts;
}

// Under a name no file holds yet, never over one: "Lem14.illisible", then "Lem14.illisible.2"...
// A file that cannot be moved stays where it is, and no lemma is written over it.
void COuvCorpus::MettreDeCoteLemmes(const std::string& path) {
    std::string aside;
    for (int attempt = 1; attempt <= kSetAsideAttempts && aside.empty(); ++attempt) {
        std::string name = path + kSetAsideSuffix;
        if (attempt > 1)
            name.append(".").append(std::to_string(attempt));
        if (MoveWithoutReplacing(path, name))
            aside = name;
    }
    // When the file cannot be moved, EcrireLemmes refuses from then on, so the unreadable file is
    // never overwritten.
    m_lemmasWritable = !aside.empty();
    const std::string caption = m_question.GetCaption();
    const Message told = aside.empty() ? Message(StringTable::kLemmesIllisiblesLaisses, {caption, path})
                                       : Message(StringTable::kLemmesIllisibles, {caption, path, aside});
    m_survey.GetUserInterface().ShowMessage(told, UserInterface::Icon::Warning);
}

bool COuvCorpus::EcrireLemmes() {
    const std::string path = CheminFichier("Lem");
    if (!m_lemmasWritable || path.empty() || !m_survey.CreerRepertoireInversion()) {
        m_error = Message(StringTable::kLemmesNonEnregistres, {m_question.GetCaption(), path});
        return false;
    }
    std::vector<LexicalCacheFiles::Lemme> lemmas;
    // Only entries after the plain forms that are lemmas with valid == 1 are written. Their forms
    // go out as texts, so they survive a rebuild that changes positions.
    for (std::size_t i = Index(m_plainForms); i < m_entries.size(); ++i) {
        const auto* lemma = dynamic_cast<const CFormeLemmatisee*>(m_entries[i].get());
        if (lemma == nullptr || lemma->valid != 1)
            continue;
        LexicalCacheFiles::Lemme record{lemma->text, lemma->id, {}};
        for (const std::int32_t form : lemma->Formes())
            record.forms.push_back(m_entries[Index(form)]->text);
        lemmas.push_back(std::move(record));
    }
    LexicalCacheFingerprint::Entry written;
    try {
        CacheFileWriter file(path);
        LexicalCacheFiles::EcrireLemmes(file.Archive(), lemmas);
        written = file.Close();
    } catch (const ArchiveException&) {
        m_error = Message(StringTable::kLemmesNonEnregistres, {m_question.GetCaption(), path});
        return false;
    }
    // A record that keeps the previous file's checksum would have the new one set aside: without
    // a record, the file is believed as it reads.
    const std::string recordPath = CheminFichier(LexicalCacheFingerprint::kPrefix);
    // When the record exists it now carries the new file's entry. If it cannot be rewritten it is
    // removed, which also stops Charger from believing Dic and Crp.
    if (std::optional<LexicalCacheFingerprint::Record> record = LexicalCacheFingerprint::Read(recordPath)) {
        record->files[LexicalCacheFiles::Nom("Lem", m_question)] = written;
        if (!LexicalCacheFingerprint::Write(recordPath, *record))
            LexicalCacheFingerprint::Remove(recordPath);
    }
    return true;
}

int COuvCorpus::CreerLemme(const std::vector<int>& selected) {
    auto lemma = std::make_unique<CFormeLemmatisee>();
    std::vector<std::int32_t> group;
    std::vector<std::pair<CForme*, std::int32_t>> hidden;
    // Indexes out of range are skipped. A selected lemma adds its member forms rather than itself,
    // and every selected entry adds its frequency.
    for (const int index : selected) {
        CForme* entry = DonnerForme(index);
        if (entry == nullptr)
            continue;
        lemma->frequency += entry->frequency;
        if (const auto* other = dynamic_cast<const CFormeLemmatisee*>(entry))
            group.insert(group.end(), other->Formes().begin(), other->Formes().end());
        else
            group.push_back(index);
        // Each hidden entry's former valid value is kept so that a failed write can restore it.
        hidden.emplace_back(entry, entry->valid);
        entry->valid = 0;
    }
    // The lemma takes the text of the first selected entry; when that index is out of range, the
    // text stays empty.
    if (CForme* first = selected.empty() ? nullptr : DonnerForme(selected.front()))
        lemma->text = first->text;
    // The previous next id is kept so that a failed write gives it back.
    const std::int32_t nextId = m_nextId;
    lemma->id = m_nextId++;
    lemma->SetFormes(group);
    m_entries.push_back(std::move(lemma));
    // On success the result is GetNbreFormes() - 1; otherwise every change is undone, newest
    // first, and -1 is returned.
    if (EcrireLemmes())
        return GetNbreFormes() - 1;
    m_entries.pop_back();
    m_nextId = nextId;
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it)
        it->first->valid = it->second;
    return -1;
}

// The member forms are shown again and their positions are put in out, while the lemma stays in
// m_entries with valid 0, so EcrireLemmes leaves it out.
bool COuvCorpus::DissocierLemme(int index, std::vector<int>& out) {
    out.clear();
    auto* lemma = dynamic_cast<CFormeLemmatisee*>(DonnerForme(index));
    if (lemma == nullptr)
        return false;
    std::vector<std::pair<CForme*, std::int32_t>> shown;
    for (const std::int32_t form : lemma->Formes()) {
        out.push_back(form);
        shown.emplace_back(m_entries[Index(form)].get(), m_entries[Index(form)]->valid);
        m_entries[Index(form)]->valid = 1;
    }
    const std::int32_t valid = lemma->valid;
    lemma->valid = 0;
    if (EcrireLemmes())
        return true;
    lemma->valid = valid;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        it->first->valid = it->second;
    out.clear();
    return false;
}

// An empty name is refused; when the write fails, the old name comes back.
bool COuvCorpus::RenommerLemme(int index, const std::string& text) {
    auto* lemma = dynamic_cast<CFormeLemmatisee*>(DonnerForme(index));
    if (lemma == nullptr || text.empty())
        return false;
    std::string previous = std::exchange(lemma->text, text);
    if (EcrireLemmes())
        return true;
    lemma->text = std::move(previous);
    return false;
}

// ---- The dictionary --------------------------------------------------------------------------

bool COuvCorpus::ChercherFormeSimple(std::string_view text, int& position) const {
    // Binary search over the sorted plain forms; on a miss, position is the insertion point. Forms
    // {a, c, e} and "d": middle 1 ("c") sends low to 2, middle 2 ("e") sends high to 1, and
    // position is 2.
    int low = 0;
    int high = m_plainForms - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = DictionaryOrder::Comparer(text, m_entries[Index(middle)]->text);
        if (order == 0) {
            position = middle;
            return true;
        }
        if (order > 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    position = low;
    return false;
}

// The token is folded with ReplierTexte first. A known form has its count raised and keeps its id;
// a new form is inserted at its sorted place, so binary search still works, and takes the entry
// count before insertion as its id.
std::int32_t COuvCorpus::AjouterForme(std::string_view token) {
    const std::string text = Tokenizer::ReplierTexte(token);
    int position = 0;
    if (ChercherFormeSimple(text, position)) {
        m_entries[Index(position)]->Incrementer();
        return m_entries[Index(position)]->id;
    }
    const auto id = static_cast<std::int32_t>(m_entries.size());
    auto form = std::make_unique<CForme>(id, text);
    form->frequency = 1;
    m_entries.insert(m_entries.begin() + position, std::move(form));
    ++m_plainForms;
    return id;
}

// Pushes form ids, not positions, and adds no end mark.
void COuvCorpus::DecouperReponse(std::string_view answer, std::vector<std::uint32_t>& ids) {
    Tokenizer::Decouper(answer, [&](std::string_view token) { ids.push_back(static_cast<std::uint32_t>(AjouterForme(token))); });
}

CForme* COuvCorpus::DonnerForme(int index) const {
    if (index < 0 || index >= GetNbreFormes())
        return nullptr;
    return m_entries[Index(index)].get();
}

// A linear scan over the visible entries (valid != 0), lemmas included; the first match wins.
bool COuvCorpus::ChercherForme(std::string_view text, int& index) const {
    for (int i = 0; i < GetNbreFormes(); ++i) {
        const CForme& entry = *m_entries[Index(i)];
        if (entry.valid != 0 && DictionaryOrder::Comparer(entry.text, text) == 0) {
            index = i;
            return true;
        }
    }
    return false;
}

bool COuvCorpus::ChercherSegment(std::string_view text, int& index) const {
    for (int i = 0; i < GetNbreSegments(); ++i) {
        if (DictionaryOrder::Comparer(m_segments[Index(i)]->text, text) == 0) {
            index = i;
            return true;
        }
    }
    return false;
}

// A lemma stands for its member forms, a plain form for itself. One answer index is pushed for
// each occurrence, so an answer can appear several times; out is added to, never cleared.
void COuvCorpus::DonnerInterviewsForme(int index, std::vector<std::uint32_t>& out) const {
    const CForme* entry = DonnerForme(index);
    if (entry == nullptr)
        return;
    std::vector<std::int32_t> forms;
    entry->DonnerFormes(forms);
    if (dynamic_cast<const CFormeLemmatisee*>(entry) == nullptr)
        forms.assign(1, index);
    std::vector<bool> wanted(Index(m_plainForms), false);
    for (const std::int32_t form : forms)
        if (form >= 0 && form < m_plainForms)
            wanted[Index(form)] = true;
    std::uint32_t answer = 0;
    for (const std::uint32_t value : m_corpus) {
        if (value == kFinReponse)
            ++answer;
        else if (value < wanted.size() && wanted[value])
            out.push_back(answer);
    }
}

namespace {

// The answer index of each place where the sequence of plain forms starts, in corpus order; the
// end marks, which no form index equals, keep a sequence inside one answer.
void AnswersOfSequence(std::span<const std::uint32_t> corpus, std::span<const std::int32_t> sequence,
                       std::vector<std::uint32_t>& out) {
    // Corpus {3, 5, END, 5, 3, 5, END} with sequence {3, 5} matches at places 0 and 4 and gives
    // answers {0, 1}.
    if (sequence.empty())
        return;
    std::uint32_t answer = 0;
    for (std::size_t p = 0; p < corpus.size(); ++p) {
        if (corpus[p] == COuvCorpus::kFinReponse) {
            ++answer;
            continue;
        }
        // A window that would run past the end of the corpus is skipped.
        if (p + sequence.size() > corpus.size())
            continue;
        if (std::equal(sequence.begin(), sequence.end(), corpus.begin() + static_cast<std::ptrdiff_t>(p),
                       [](std::int32_t form, std::uint32_t value) { return static_cast<std::uint32_t>(form) == value; }))
            out.push_back(answer);
    }
}

} // namespace

void COuvCorpus::DonnerInterviewsSegment(int index, std::vector<std::uint32_t>& out) const {
    const CSegment* segment = DonnerSegment(index);
    if (segment != nullptr)
        AnswersOfSequence(m_corpus, segment->Sequence(), out);
}

void COuvCorpus::DonnerInterviewsSuite(std::string_view text, std::vector<std::uint32_t>& out) const {
    std::vector<std::int32_t> sequence;
    bool known = true;
    Tokenizer::Decouper(text, [&](std::string_view form) {
        int position = 0;
        // Once one token is unknown, known stays false and nothing is searched for; no answers are
        // given.
        known = known && ChercherFormeSimple(form, position);
        if (known)
            sequence.push_back(position);
    });
    if (known)
        AnswersOfSequence(m_corpus, sequence, out);
}

// ---- Frequencies in a study field ------------------------------------------------------------

bool COuvCorpus::RecalculerFrequences(std::int32_t studyField) {
    std::vector<double> weights;
    if (!PoidsChamp::Donner(m_survey, studyField, m_question.level, weights, m_error))
        return false;
    // Every entry starts again from zero; the plain forms are counted from the corpus, and each
    // lemma gets the sum of its forms' counts.
    for (auto& entry : m_entries)
        entry->frequency = 0;
    m_answerCount = 0.0;
    std::size_t answer = 0;
    // A token counts only when Garde accepts its answer's index; an end mark counts that answer in
    // m_answerCount before moving on.
    const auto weighs = [&] { return PoidsChamp::Garde(weights, answer); };
    for (const std::uint32_t value : m_corpus) {
        if (value == kFinReponse) {
            if (weighs())
                m_answerCount += 1.0;
            ++answer;
        } else if (weighs() && value < m_entries.size()) {
            m_entries[value]->Incrementer();
        }
    }
    for (std::size_t i = Index(m_plainForms); i < m_entries.size(); ++i) {
        auto* lemma = dynamic_cast<CFormeLemmatisee*>(m_entries[i].get());
        if (lemma == nullptr)
            continue;
        lemma->frequency = 0;
        for (const std::int32_t form : lemma->Formes())
            lemma->frequency += m_entries[Index(form)]->frequency;
    }
    return true;
}

bool COuvCorpus::RecalculerFrequencesSegments(std::int32_t studyField) {
    std::vector<double> weights;
    if (!PoidsChamp::Donner(m_survey, studyField, m_question.level, weights, m_error))
        return false;
    // Each segment recomputes its own frequency from the same weights.
    for (auto& segment : m_segments)
        segment->RecalculerFrequence(weights);
    return true;
}

// ---- The corpus ------------------------------------------------------------------------------

std::vector<std::uint32_t> COuvCorpus::CorpusLemmatise() const {
    // target sends each plain position to itself, then to the index of the first valid lemma
    // holding it. A lemma at index 10 with forms {2, 4} turns tokens 2 and 4 into 10; end marks,
    // never below target.size(), stay as they are.
    std::vector<std::uint32_t> target(Index(m_plainForms));
    for (std::size_t i = 0; i < target.size(); ++i)
        target[i] = static_cast<std::uint32_t>(i);
    for (std::size_t i = Index(m_plainForms); i < m_entries.size(); ++i) {
        const auto* lemma = dynamic_cast<const CFormeLemmatisee*>(m_entries[i].get());
        if (lemma == nullptr || lemma->valid != 1)
            continue;
        // A form already replaced by an earlier lemma is no longer in the copy.
        for (const std::int32_t form : lemma->Formes())
            if (target[Index(form)] == static_cast<std::uint32_t>(form))
                target[Index(form)] = static_cast<std::uint32_t>(i);
    }
    std::vector<std::uint32_t> copy(m_corpus);
    for (std::uint32_t& value : copy)
        if (value < target.size())
            value = target[value];
    return copy;
}

bool COuvCorpus::MatriceTypologie(std::vector<std::uint8_t>& out, const std::vector<int>& active,
                                  const std::vector<int>& illustrative) const {
    // A byte matrix of one row per interview and one column per requested entry, the active
    // columns first, filled row by row with 0 or 1.
    const std::size_t rows = Index(std::max(0, static_cast<int>(m_survey.DonnerNbreInterviews())));
    const std::size_t columns = active.size() + illustrative.size();
    out.assign(rows * columns, 0);
    // The column of each entry: its first place among the active, else among the illustrative.
    std::vector<std::int64_t> column(m_entries.size(), -1);
    // Going backwards lets the earliest k win, and the active pass runs last, overriding: an entry
    // at active[1] and illustrative[0] gets column 1.
    for (std::size_t k = illustrative.size(); k-- > 0;)
        if (illustrative[k] >= 0 && Index(illustrative[k]) < column.size())
            column[Index(illustrative[k])] = static_cast<std::int64_t>(active.size() + k);
    for (std::size_t k = active.size(); k-- > 0;)
        if (active[k] >= 0 && Index(active[k]) < column.size())
            column[Index(active[k])] = static_cast<std::int64_t>(k);
    std::size_t row = 0;
    for (const std::uint32_t value : CorpusLemmatise()) {
        if (value == kFinReponse) {
            ++row;
            continue;
        }
        // Tokens beyond the interview count are ignored, as are entries not requested.
        if (row < rows && value < column.size() && column[value] >= 0)
            out[row * columns + static_cast<std::size_t>(column[value])] = 1;
    }
    return true;
}

// Frequency and length sort in descending order, with ties broken by text; length is 0 for
// anything that is not a segment. An unknown key puts no item before another, so Trier keeps the
// order it was given.
bool COuvCorpus::Avant(const CForme& a, const CForme& b, int key) {
    const auto byText = [&] { return DictionaryOrder::Comparer(a.text, b.text) < 0; };
    const auto length = [](const CForme& item) {
        const auto* segment = dynamic_cast<const CSegment*>(&item);
        return segment != nullptr ? segment->GetLongueur() : 0;
    };
    switch (key) {
    case kTriTexte:
        return byText();
    case kTriFrequence:
        return a.frequency != b.frequency ? a.frequency > b.frequency : byText();
    case kTriLongueur:
        return length(a) != length(b) ? length(a) > length(b) : byText();
    default:
        return false;
    }
}

// stable_sort keeps equal items in their given order.
void COuvCorpus::Trier(std::vector<CForme*>& items, int key) {
    std::stable_sort(items.begin(), items.end(), [key](const CForme* a, const CForme* b) { return Avant(*a, *b, key); });
}
