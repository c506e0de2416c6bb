/*
 * Writes a survey's inverted files: for each level its record keys, for each question its answers
 * arranged one row per interview, for a question under loops one more file per combination of loop
 * iterations, and at the end a stamp holding the interview count. Answers are borrowed from a
 * CDataAccess and given back by the Answers destructor. The whole-database run plans one step per
 * question and reads top-level answers in batches through PrefetchedAnswers. Every file written is
 * gathered in m_written, then recorded in the survey's fingerprint by Publish or
 * EcrireTemoinInversion, or deleted by Interrupted when a run stops.
 */
#include "app/Inversion.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/Enquete.h"
#include "app/MatriceCodes.h"
#include "app/OneStateScope.h"
#include "app/ProgressScope.h"
#include "app/QuestionCalculee.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/RecordParents.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "app/VecteurDouble.h"
#include "platform/db/Database.h"
#include "platform/files/FileError.h"
#include "platform/files/FileWriter.h"

namespace {

constexpr std::int16_t kEmptyCell = CMatriceCodes::kEmptyCell;
// Cells of a computed block holding this value are turned into kEmptyCell before the block is
// written.
constexpr std::int16_t kNotAskedCell = -2;
// These two codes follow the iterations of a loop counted by a number; InverserCombinaisons writes
// no file for them.
constexpr std::int32_t kNoAnswerCode = -1;
constexpr std::int32_t kNotAskedCode = -2;
constexpr double kNotAsked = CVecteurDouble::kNotAsked;
constexpr double kNoAnswer = CVecteurDouble::kNoAnswer;
// The answers the whole-database inversion reads in one walk of the response tables, at most.
constexpr std::uint64_t kPrefetchBytes = 256ull << 20;

// What the whole-database inversion does with each question.
enum class Step { Skip, OwnClosed, OwnNumeric, WithLoops };

// The steps of every question, in order: chapters, recoded questions and a code already inverted
// with its loops are skipped; the top level's closed and free numeric questions get their own
// file; the others are inverted with their loop combinations, once per code.
std::vector<Step> PlanSteps(const CEnquete& survey) {
    std::vector<Step> steps;
    std::set<std::int32_t> invertedCodes;
    for (int i = 0; i < survey.DonnerNbreQuestions(); ++i) {
        const CQuestionEtendue& question = *survey.DonnerQuestion(i);
        const bool closed = question.EstFermee();
        const bool numeric = question.EstNumeriqueLibre();
        Step step = Step::Skip;
        // Only WithLoops questions add their code to invertedCodes. A later question sharing such
        // a code is skipped, while a question with its own file does not block its code. For
        // example, two level-1 questions with code 7 give WithLoops and then Skip.
        if (question.kind == 0 || question.recodeId != 0 || invertedCodes.count(question.code) != 0)
            step = Step::Skip;
        else if (question.level == 0)
            step = closed ? Step::OwnClosed : numeric ? Step::OwnNumeric : Step::Skip;
        else if (closed || numeric)
            step = Step::WithLoops;
        if (step == Step::WithLoops)
            invertedCodes.insert(question.code);
        steps.push_back(step);
    }
    return steps;
}

// Closed answers the cache lent before would come without what their read met of answers naming
// no modality, which the inversion records beside the file: they are read again.
void ForgetCachedAnswers(CEnquete& survey, const CQuestionEtendue& question) {
    if (question.EstFermee())
        survey.OublierDonneesQuestion(question);
}

// A question the batch readers read as the facade would: straight from its response table.
bool ReadStraightFromTables(const CQuestionEtendue& question) {
    // Recoded questions, generated ones and those keeping code matrices in memory are left to the
    // per-question reads.
    return question.recodeId == 0 && question.generated == 0 && !question.KeepsCodeMatricesInMemory();
}

} // namespace

// ---- The answers of one question, borrowed and given back ---------------------------------------

struct CInversion::Answers {
    Answers() = default;
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;
    // The containers go back only once access is set, which happens after a successful read or a
    // take from the prefetch. Both pointers are passed, and one of them may be null.
    ~Answers() {
        if (access == nullptr)
            return;
        access->MemoriserReponsesFermees(*question, codes);
        access->MemoriserValeursNumeriques(*question, values);
    }
    // Empty when the question is neither closed nor free numeric, as ReadAnswers then reads
    // nothing.
    bool Empty() const { return codes == nullptr && values == nullptr; }
    // What the read met of answers naming no modality; null when none.
    const CDataAccess::UnknownAnswers* Unknown() const {
        return access != nullptr && question != nullptr ? access->UnknownAnswersRead(*question) : nullptr;
    }
    // The row count comes from the matrix lines, else the vector size, else 0.
    int Rows() const { return codes != nullptr ? codes->GetNbLignes() : values != nullptr ? values->GetSize() : 0; }

    CDataAccess* access = nullptr; // who lent them
    const CQuestionEtendue* question = nullptr;
    CMatriceCodes* codes = nullptr;
    CVecteurDouble* values = nullptr;
};

// One loop around the inverted question: its modality codes and, for each record of the
// question's level, the index of the loop's modality (-5 for none).
struct CInversion::Loop {
    std::vector<std::int32_t> codes;
    std::vector<std::int16_t> indexAtRecord;
};

// The recursion over loop iterations: the question, its answers, its loops, the interview of
// each of its records, and the iterations fixed so far.
struct CInversion::Combination {
    const CQuestionEtendue* question = nullptr;
    const Answers* answers = nullptr;
    std::vector<Loop> loops;
    // A negative entry marks a record without an interview; WriteCombination skips it.
    std::vector<int> interviewOfRecord;
    const CDataAccess::UnknownAnswers* unknown = nullptr; // null when none
    int interviews = 0;
    // fixedCodes and fixedIndexes are pushed and popped together by the recursion, so both always
    // hold one entry per loop fixed so far.
    std::vector<std::int32_t> fixedCodes;
    std::vector<std::int16_t> fixedIndexes;
};

// The answers of the next top-level questions, read in one walk of their response tables and
// given back as each is written (or all of them when the inversion stops).
class CInversion::PrefetchedAnswers {
public:
    explicit PrefetchedAnswers(CDataAccess& access) : m_access(access) {}
    PrefetchedAnswers(const PrefetchedAnswers&) = delete;
    PrefetchedAnswers& operator=(const PrefetchedAnswers&) = delete;
    // Gives back every container read but not yet taken, for example when the inversion stops
    // partway through a batch.
    ~PrefetchedAnswers() {
        for (auto& [position, answer] : m_closed)
            m_access.MemoriserReponsesFermees(*answer.first, answer.second);
        for (auto& [position, answer] : m_numeric)
            m_access.MemoriserValeursNumeriques(*answer.first, answer.second);
    }

    bool Fetched(int position) const { return m_fetched.count(position) != 0; }

    // Reads the questions of the steps from `first` on that the batch readers can read, as many
    // as the memory allows (at least one), in the share of the work `share(last)` gives for the
    // questions up to the last one read. False when the analyst stopped the read.
    bool Fetch(CEnquete& survey, const std::vector<Step>& steps, int first,
               const std::function<ProgressSlice(int last)>& share) {
        std::vector<CQuestionEtendue*> closed;
        std::vector<CQuestionEtendue*> numeric;
        std::vector<int> closedPositions;
        std::vector<int> numericPositions;
        // A negative interview count is treated as 0.
        const auto interviews = static_cast<std::uint64_t>(std::max(survey.DonnerNbreInterviews(), 0));
        std::uint64_t bytes = 0;
        int last = first;
        for (int i = first; i < static_cast<int>(steps.size()); ++i) {
            CQuestionEtendue* question = survey.DonnerQuestion(i);
            const Step step = steps[static_cast<std::size_t>(i)];
            // Only top-level questions with their own file that are read straight from their
            // tables join the batch. The others are left to their own read when their turn comes.
            if ((step != Step::OwnClosed && step != Step::OwnNumeric) || !ReadStraightFromTables(*question))
                continue;
            // With 1000 interviews, a closed question with 3 answers counts 6000 bytes and a
            // numeric one counts 8000.
            const std::uint64_t size = step == Step::OwnClosed
                                           ? interviews * static_cast<std::uint64_t>(std::max<int>(question->answerCount, 1)) * 2
                                           : interviews * 8;
            // The first question is always taken, even above the limit, so that every Fetch reads
            // at least one question.
            if (bytes > 0 && bytes + size > kPrefetchBytes)
                break;
            bytes += size;
            last = i;
            m_fetched.insert(i);
            if (step == Step::OwnClosed)
                ForgetCachedAnswers(survey, *question);
            (step == Step::OwnClosed ? closed : numeric).push_back(question);
            (step == Step::OwnClosed ? closedPositions : numericPositions).push_back(i);
        }
        // Two walks of the tables: the closed answers', then the numeric values'.
        const ProgressSlice reading = share(last);
        // The reading share is split by question count: 3 closed questions and 1 numeric one give
        // the closed walk 0 to 0.75 of it.
        const double closedShare = static_cast<double>(closed.size()) /
                                   static_cast<double>(std::max<std::size_t>(closed.size() + numeric.size(), 1));
        m_access.SetProgression(reading.Part(0.0, closedShare));
        Keep(closed, closedPositions, m_closed, &CDataAccess::LireTablesFermees);
        m_access.SetProgression(reading.Part(closedShare, 1.0));
        // The numeric walk is skipped when the analyst cancelled during the closed walk.
        if (!m_access.EstAnnule())
            Keep(numeric, numericPositions, m_numeric, &CDataAccess::LireTablesNumeriques);
        // The progress slice is reset so that later reads through this shared access do not report
        // into this batch's share.
        m_access.SetProgression(ProgressSlice());
        return !m_access.EstAnnule();
    }

    // The prefetched container of the question at the position, now the caller's to give
    // back; null when it was not read.
    CMatriceCodes* TakeClosed(int position) { return Take(m_closed, position); }
    CVecteurDouble* TakeValues(int position) { return Take(m_numeric, position); }

private:
    template <class Container>
    using Kept = std::map<int, std::pair<CQuestionEtendue*, Container*>>;

    template <class Container, class BatchRead>
    void Keep(const std::vector<CQuestionEtendue*>& questions, const std::vector<int>& positions,
              Kept<Container>& kept, BatchRead read) {
        if (questions.empty())
            return;
        std::vector<Container*> out;
        (m_access.*read)(questions, out);
        // Outputs are matched to positions by index. A null output is not kept, so Take then gives
        // null and the caller reads that question alone.
        for (std::size_t i = 0; i < out.size() && i < positions.size(); ++i)
            if (out[i] != nullptr)
                kept[positions[i]] = {questions[i], out[i]};
    }

    // Taking removes the entry, so the destructor does not give the container back a second time.
    template <class Container> Container* Take(Kept<Container>& kept, int position) {
        const auto found = kept.find(position);
        if (found == kept.end())
            return nullptr;
        Container* container = found->second.second;
        kept.erase(found);
        return container;
    }

    CDataAccess& m_access;
    std::set<int> m_fetched;
    Kept<CMatriceCodes> m_closed;
    Kept<CVecteurDouble> m_numeric;
};

// ---- Construction and errors --------------------------------------------------------------------

CInversion::CInversion(CEnquete& survey, UserInterface& ui) : m_survey(survey), m_ui(ui), m_files(survey) {}

// The context is passed as the survey and also supplies the user interface.
CInversion::CInversion(CContexteEtude& context) : CInversion(context, context.GetUserInterface()) {}

// The reason goes into the survey's lastError, which MessageEchec reads. The function always
// returns false so that callers can return its result directly.
bool CInversion::Fail(const std::string& reason) {
    m_survey.lastError = reason;
    return false;
}

void CInversion::Written(const std::string& path, const CInvertedFiles::Entry& entry) {
    // Entries are keyed by file name alone, so writing the same file again replaces its entry.
    m_written[std::filesystem::path(path).filename().string()] = entry;
}

bool CInversion::Publish(bool done) {
    // During the whole-database run nothing is recorded here, because the stamp writes a single
    // record of every file at the end. A failed record turns a success into false.
    if (m_invertingBase || m_written.empty())
        return done;
    std::string error;
    const bool recorded = m_survey.GetInvertedFilesFingerprint().Refresh(m_written, error);
    m_written.clear();
    if (!recorded)
        return Fail(error);
    return done;
}

bool CInversion::FailReading(const CDataAccess& access) {
    // A cancel is not an error: it leaves lastError as it was and sets m_cancelled, so that
    // InverserBase reports Cancelled.
    if (access.EstAnnule()) {
        m_cancelled = true;
        return false;
    }
    // The access's own error text is preferred, and the level error text is used when it is empty.
    return Fail(!access.GetErrorText().empty() ? access.GetErrorText() : access.GetLevelErrorText());
}

void CInversion::Follow(CDataAccess& access) const {
    access.SetProgression(m_progression);
}

CInversion::Issue CInversion::Interrupted(Issue issue) {
    // Each file gathered since the last record is deleted from the inversion folder, and errors
    // during removal are ignored.
    const std::filesystem::path folder = m_survey.DonnerRepertoireInversion();
    std::error_code ignored;
    for (const auto& [name, entry] : m_written)
        std::filesystem::remove(folder / name, ignored);
    m_written.clear();
    return issue;
}

Message CInversion::MessageEchec() const {
    const std::string reason = StringTable::Sentence(m_survey.lastError);
    // A failed level is reported before a failed question, and a generic message is used when
    // neither is set.
    if (const CQuestionNiveau* level = m_failedLevel ? m_survey.DonnerNiveau(*m_failedLevel) : nullptr)
        return Message(StringTable::kInversionNiveauEchouee, {level->name, reason});
    if (const CQuestionEtendue* question = m_failedQuestion ? m_survey.DonnerQuestion(*m_failedQuestion) : nullptr)
        return Message(StringTable::kInversionQuestionEchouee, {question->name, reason});
    return Message(StringTable::kInversionEchouee, {reason});
}

// ---- Whole-question files ----------------------------------------------------------------------

// Closed answers for a closed question, values for a free numeric one, nothing for the others.
bool CInversion::ReadAnswers(CDataAccess& access, CQuestionEtendue& question, Answers& answers) {
    ForgetCachedAnswers(m_survey, question);
    bool read = true;
    // A question neither closed nor free numeric leaves both containers null and counts as read,
    // so the answers stay Empty.
    if (question.EstFermee())
        read = access.LireReponsesFermees(question, answers.codes);
    else if (question.EstNumeriqueLibre())
        read = access.LireValeursNumeriques(question, answers.values);
    if (!read)
        return FailReading(access);
    // access is set only after a successful read, so the destructor gives back only what was
    // actually lent.
    answers.access = &access;
    answers.question = &question;
    return true;
}

bool CInversion::WriteOwnFile(const CQuestionEtendue& question, const Answers& answers) {
    std::string error;
    const std::string path = m_files.NomFichierQuestion(question);
    CInvertedFiles::Entry written;
    // The unknown-answer count is added to the entry after the closed file is written, before the
    // entry is gathered.
    if (answers.codes != nullptr && !CInvertedFiles::EcrireFermees(path, *answers.codes, error, &written))
        return Fail(error);
    if (const CDataAccess::UnknownAnswers* unknown = answers.Unknown(); answers.codes != nullptr && unknown != nullptr)
        written.unknownAnswers = static_cast<std::uint64_t>(unknown->total);
    if (answers.values != nullptr && !CInvertedFiles::EcrireValeurs(path, *answers.values, error, &written))
        return Fail(error);
    // Nothing is gathered when there were no answers to write.
    if (answers.codes != nullptr || answers.values != nullptr)
        Written(path, written);
    return true;
}

bool CInversion::InverserReponsesFermees(CQuestionEtendue& question) {
    // Each call uses its own access. answers is declared after access, so it is destroyed first
    // and gives its containers back while the access still exists.
    CDataAccess access(m_survey, false);
    Follow(access);
    Answers answers;
    ForgetCachedAnswers(m_survey, question);
    if (!access.LireReponsesFermees(question, answers.codes))
        return FailReading(access);
    answers.access = &access;
    answers.question = &question;
    return Publish(WriteOwnFile(question, answers));
}

bool CInversion::InverserValeursNumeriques(CQuestionEtendue& question) {
    CDataAccess access(m_survey, false);
    Follow(access);
    Answers answers;
    if (!access.LireValeursNumeriques(question, answers.values))
        return FailReading(access);
    answers.access = &access;
    answers.question = &question;
    return Publish(WriteOwnFile(question, answers));
}

bool CInversion::InverserDonneesCalculees(CQuestionEtendue& question, std::vector<std::int16_t>& block) {
    const std::int32_t interviews = m_survey.DonnerNbreInterviews();
    const std::int32_t columns = question.answerCount;
    const std::string path = m_files.NomFichierQuestion(question);
    // The block must hold exactly interviews × columns cells, one row per interview; 100
    // interviews with 3 columns need 300 cells.
    if (interviews < 0 || columns < 0 ||
        block.size() != static_cast<std::size_t>(interviews) * static_cast<std::size_t>(columns))
        return Fail(StringTable::Format(Message(StringTable::kEcritureFichierInverse, {path})));
    // Not-asked cells are written as empty.
    std::replace(block.begin(), block.end(), kNotAskedCell, kEmptyCell);
    std::string error;
    CInvertedFiles::Entry written;
    if (!CInvertedFiles::EcrireBlocFermees(path, interviews, columns, block, error, &written))
        return Fail(error);
    Written(path, written);
    return Publish(true);
}

// ---- Levels and the stamp ----------------------------------------------------------------------

bool CInversion::InverserNiveau(const CQuestionNiveau& level) {
    CDataAccess access(m_survey, false);
    Follow(access);
    CRecordKeys keys;
    // The level's record keys are loaded through a fresh access and then written to the level's
    // file.
    if (!access.ChargerClesNiveau(level, keys))
        return FailReading(access);
    std::string error;
    const std::string path = m_files.NomFichierNiveau(level);
    CInvertedFiles::Entry written;
    if (!CInvertedFiles::EcrireNiveau(path, keys, level.depth + 1, error, &written))
        return Fail(error);
    Written(path, written);
    return Publish(true);
}

bool CInversion::EcrireTemoinInversion(std::int32_t count) {
    const std::string path = m_files.NomFichierTemoin();
    // The count is stored as four little-endian bytes: 300, which is 0x12C, is written as 2C 01 00
    // 00.
    const auto bits = static_cast<std::uint32_t>(count);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
    // An empty stamp path is reported as ENOENT, through the same message as a write error.
    const int written = path.empty() ? ENOENT
                                     : FileWriter::WriteWhole(path, std::string_view(bytes, sizeof bytes),
                                                              FileWriter::Target::OwnDataFile);
    if (written != 0)
        return Fail(StringTable::Format(Message(StringTable::kEcritureFichierInverse, {path})) + " : " +
                    FileError::Text(written));
    // The whole database replaces the record; otherwise the files written join those recorded.
    InvertedFilesFingerprint& fingerprint = m_survey.GetInvertedFilesFingerprint();
    std::string error;
    const auto interviews = m_survey.UseCompletedOnly ? InvertedFilesFingerprint::Interviews::CompletedOnly
                                                      : InvertedFilesFingerprint::Interviews::All;
    const bool recorded =
        m_invertingBase ? fingerprint.Write(m_written, interviews, error) : fingerprint.Refresh(m_written, error);
    m_written.clear();
    if (!recorded)
        return Fail(error);
    // The files are marked valid only after both the stamp and the record have been written.
    m_survey.invertedFilesValid = true;
    return true;
}

// ---- One question with its loop combinations ---------------------------------------------------

bool CInversion::InverserQuestion(int position) {
    // The question's own file and its combination files are published together.
    return Publish(InvertQuestionWithLoops(position));
}

bool CInversion::InvertQuestionWithLoops(int position) {
    CQuestionEtendue* question = m_survey.DonnerQuestion(position);
    if (question == nullptr)
        return Fail("La question " + std::to_string(position) + " n'existe pas");
    CDataAccess access(m_survey, false);
    Follow(access);
    Answers answers;
    if (!ReadAnswers(access, *question, answers))
        return false;
    // A question with nothing to invert writes nothing and still succeeds.
    if (answers.Empty())
        return true;
    std::vector<int> loopLevels;
    std::vector<int> loopPositions;
    // A question without loops gets only its own file, which is written after any combination
    // files.
    m_survey.CollecterAscendants(position, loopLevels, loopPositions);
    if (!loopPositions.empty()) {
        Combination combination;
        combination.question = question;
        combination.answers = &answers;
        combination.unknown = answers.Unknown();
        if (!ReadLoops(access, *question, loopPositions, combination.loops))
            return false;
        // Each record of the question's level goes to the interview whose key is a prefix of its
        // own: a record without an interview goes nowhere and shifts nothing after it.
        CQuestionNiveau* level = m_survey.DonnerNiveau(question->level);
        const CQuestionNiveau* interviews = m_survey.DonnerNiveau(0);
        std::string error;
        if (level == nullptr || interviews == nullptr || !level->ChargerEffectifs(m_survey, question->level, error))
            return Fail(error.empty() ? "Le niveau de la question '" + question->name + "' est introuvable" : error);
        // The answers must have one row per record of the level; otherwise the per-record loop
        // indexes would not line up with them.
        if (level->GetNbreEnregistrements() != answers.Rows())
            return Fail(StringTable::Format(
                Message(StringTable::kQuestionNiveauInaccessible, {question->GetCaption(), level->GetCaption()})));
        combination.interviewOfRecord = ParentRowsByKeyPrefix(level->GetEnregistrements(), interviews->GetEnregistrements());
        combination.interviews = interviews->GetNbreEnregistrements();
        if (!InverserCombinaisons(combination, 0))
            return false;
    }
    return WriteOwnFile(*question, answers);
}

bool CInversion::ReadLoops(CDataAccess& access, const CQuestionEtendue& question,
                           const std::vector<int>& loopPositions, std::vector<Loop>& loops) {
    for (const int position : loopPositions) {
        CQuestionEtendue& loopQuestion = *m_survey.DonnerQuestion(position);
        Loop loop;
        if (!loopQuestion.EstNumeriqueLibre()) {
            // A loop over modalities: the modality of each record, carried to the question's level.
            for (int k = 0; k < loopQuestion.GetNbreModalite(); ++k)
                loop.codes.push_back(loopQuestion.GetCodeModalite(k));
            CMatriceCodes carried;
            if (!access.LireReponsesFermeesNiveau(loopQuestion, question.level, carried))
                return FailReading(access);
            for (int row = 0; row < carried.GetNbLignes(); ++row)
                loop.indexAtRecord.push_back(carried.GetNbColonnes() > 0 ? carried.GetAt(row, 0) : kEmptyCell);
        } else {
            // A loop counted by a number: iterations 1 .. N, then the -1 and -2 answers.
            const int iterations = std::clamp(static_cast<int>(loopQuestion.upperBound), 0, 32765);
            for (int code = 1; code <= iterations; ++code)
                loop.codes.push_back(code);
            loop.codes.push_back(kNoAnswerCode);
            loop.codes.push_back(kNotAskedCode);
            CVecteurDouble carried;
            if (!access.LireValeursNumeriquesNiveau(loopQuestion, question.level, carried))
                return FailReading(access);
            for (int row = 0; row < carried.GetSize(); ++row) {
                const double value = carried.GetAt(row);
                std::int16_t index = kEmptyCell;
                if (value == kNoAnswer)
                    index = static_cast<std::int16_t>(iterations);
                else if (value == kNotAsked || value == 0.0)
                    index = static_cast<std::int16_t>(iterations + 1);
                else if (value > 0.0 && value <= iterations)
                    index = static_cast<std::int16_t>(static_cast<int>(value) - 1);
                loop.indexAtRecord.push_back(index);
            }
        }
        loops.push_back(std::move(loop));
    }
    return true;
}

bool CInversion::InverserCombinaisons(Combination& combination, std::size_t loop) {
    // Works depth-first and writes each combination's file at the leaf, so two loops with 2 and 3
    // usable codes give 6 files. It stops at the first failure.
    if (loop == combination.loops.size())
        return WriteCombination(combination);
    const std::vector<std::int32_t>& codes = combination.loops[loop].codes;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        // The no-answer and not-asked codes are never fixed, so records holding those indexes
        // match no combination.
        if (codes[k] == kNoAnswerCode || codes[k] == kNotAskedCode)
            continue;
        combination.fixedCodes.push_back(codes[k]);
        combination.fixedIndexes.push_back(static_cast<std::int16_t>(k));
        const bool written = InverserCombinaisons(combination, loop + 1);
        combination.fixedCodes.pop_back();
        combination.fixedIndexes.pop_back();
        if (!written)
            return false;
    }
    return true;
}

// One row per interview: the answers of the interview's record at the fixed iterations (the
// last such record when there are several).
bool CInversion::WriteCombination(const Combination& combination) {
    const auto matches = [&combination](std::size_t record) {
        for (std::size_t j = 0; j < combination.loops.size(); ++j) {
            const std::vector<std::int16_t>& indexes = combination.loops[j].indexAtRecord;
            // A record beyond a loop's index list never matches.
            if (record >= indexes.size() || indexes[record] != combination.fixedIndexes[j])
                return false;
        }
        return true;
    };
    const CQuestionEtendue& question = *combination.question;
    const std::string path = m_files.NomFichierInverse(question, combination.fixedCodes);
    std::string error;
    if (const CMatriceCodes* codes = combination.answers->codes; codes != nullptr) {
        CMatriceCodes byInterview(static_cast<std::int16_t>(codes->GetNbColonnes()));
        byInterview.SetNbLignes(combination.interviews);
        // The answers naming no modality in the records taken, as a read of the combination's
        // records from the response tables counts them.
        std::uint64_t unknown = 0;
        for (std::size_t record = 0; record < combination.interviewOfRecord.size(); ++record) {
            const int interview = combination.interviewOfRecord[record];
            if (interview < 0 || !matches(record))
                continue;
            // A later matching record of the same interview overwrites an earlier one, which is
            // why the last one wins.
            for (int column = 0; column < codes->GetNbColonnes(); ++column)
                byInterview.SetAt(interview, column, codes->GetAt(static_cast<int>(record), column));
            // The unknown count adds up every matching record, including those whose answers were
            // overwritten.
            if (combination.unknown != nullptr && record < combination.unknown->byRow.size())
                unknown += static_cast<std::uint64_t>(combination.unknown->byRow[record]);
        }
        // When the question has a no-answer modality, each interview row left entirely empty gets
        // it in its first column.
        const int noAnswer = question.TrouverNonReponse();
        if (noAnswer >= 0 && byInterview.GetNbColonnes() > 0) {
            for (int row = 0; row < byInterview.GetNbLignes(); ++row) {
                bool empty = true;
                for (int column = 0; column < byInterview.GetNbColonnes() && empty; ++column)
                    empty = byInterview.GetAt(row, column) == kEmptyCell;
                if (empty)
                    byInterview.SetAt(row, 0, static_cast<std::int16_t>(noAnswer));
            }
        }
        CInvertedFiles::Entry written;
        if (!CInvertedFiles::EcrireFermees(path, byInterview, error, &written))
            return Fail(error);
        written.unknownAnswers = unknown;
        Written(path, written);
        return true;
    }
    if (const CVecteurDouble* values = combination.answers->values; values != nullptr) {
        CVecteurDouble byInterview(combination.interviews);
        // Interviews with no matching record stay not asked.
        byInterview.Remplir(kNotAsked);
        for (std::size_t record = 0; record < combination.interviewOfRecord.size(); ++record) {
            const int interview = combination.interviewOfRecord[record];
            if (interview >= 0 && matches(record))
                byInterview.SetAt(interview, values->GetAt(static_cast<int>(record)));
        }
        CInvertedFiles::Entry written;
        if (!CInvertedFiles::EcrireValeurs(path, byInterview, error, &written))
            return Fail(error);
        Written(path, written);
        return true;
    }
    // Answers holding neither container write no file.
    return true;
}

// ---- The whole database ------------------------------------------------------------------------

CInversion::Issue CInversion::InverserBase() {
    // Every file written until the end goes into one new record, written after the stamp; the
    // shares of the progress go with the scope that shows it.
    struct WholeBase {
        // Setting m_invertingBase makes Publish defer every record to the stamp. The state left by
        // an earlier run is cleared here.
        explicit WholeBase(CInversion& inversion) : m_inversion(inversion) {
            m_inversion.m_invertingBase = true;
            m_inversion.m_written.clear();
            m_inversion.m_cancelled = false;
            m_inversion.m_failedLevel.reset();
            m_inversion.m_failedQuestion.reset();
        }
        // Runs on every exit, early returns included, so later single-question inversions publish
        // again.
        ~WholeBase() {
            m_inversion.m_invertingBase = false;
            m_inversion.m_written.clear();
            m_inversion.m_progression = ProgressSlice();
        }
        WholeBase(const WholeBase&) = delete;
        WholeBase& operator=(const WholeBase&) = delete;
        CInversion& m_inversion;
    } wholeBase(*this);
    ProgressScope progress(m_ui, Message(StringTable::kInversionDeLaBase));
    const ProgressSlice whole = progress.Whole();
    // A cancel at this point comes before anything has been removed.
    if (!whole.Report(0.0))
        return Issue::Cancelled;
    // Nothing is removed from a questionnaire that cannot be written, and every file is written
    // from one committed state of it.
    if (!db::Database::isWritable(m_survey.DonnerCheminBase())) {
        Fail(StringTable::Format(Message(StringTable::kQuestionnaireLectureSeule, {m_survey.DonnerCheminBase()})));
        return Issue::Failed;
    }
    const OneStateScope oneState(m_survey);
    if (oneState.Refusal().id != 0) {
        Fail(StringTable::Format(oneState.Refusal()));
        return Issue::Failed;
    }
    std::error_code ignored;
    // The stamp and the fingerprint are cleared before any file is written, so a run that stops
    // leaves the files marked invalid.
    if (const std::string stamp = m_files.NomFichierTemoin(); !stamp.empty())
        std::filesystem::remove(stamp, ignored);
    m_survey.GetInvertedFilesFingerprint().Forget();
    m_survey.invertedFilesValid = false;
    if (!m_survey.CreerRepertoireInversion()) {
        Fail("Impossible de créer le dossier '" + m_survey.DonnerRepertoireInversion() + "'");
        return Issue::Failed;
    }
    const int levelCount = m_survey.DonnerNbreNiveaux();
    // Each level and each question takes one piece. With 2 levels and 8 questions, parts is 10 and
    // question 3 gets 0.5 to 0.6 of the whole.
    const long long parts = static_cast<long long>(levelCount) + m_survey.DonnerNbreQuestions();
    // Reports Cancelled when a read was cancelled and Failed otherwise, after removing the files
    // written so far.
    const auto ended = [this] { return Interrupted(m_cancelled ? Issue::Cancelled : Issue::Failed); };
    for (int i = 0; i < levelCount; ++i) {
        m_progression = whole.Piece(i, parts);
        if (!InverserNiveau(*m_survey.DonnerNiveau(i))) {
            m_failedLevel = i;
            return ended();
        }
        // A false report means the analyst cancelled.
        if (!m_progression.Report(1.0))
            return Interrupted(Issue::Cancelled);
    }
    const std::vector<Step> steps = PlanSteps(m_survey);
    // The share of the questions from position `first` to position `last`.
    const auto questions = [&](int first, int last) {
        return whole.Part(static_cast<double>(levelCount + first) / static_cast<double>(parts),
                          static_cast<double>(levelCount + last + 1) / static_cast<double>(parts));
    };
    // A single access serves every batch read and receives the prefetched containers back.
    // prefetched is declared after it, so it is destroyed first.
    CDataAccess access(m_survey, false);
    PrefetchedAnswers prefetched(access);
    bool computedUnreadable = false;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        CQuestionEtendue& question = *m_survey.DonnerQuestion(i);
        const Step step = steps[static_cast<std::size_t>(i)];
        m_progression = questions(i, i);
        bool done = true;
        // A batch is fetched when this question was not part of one yet, and its progress share
        // runs from this question to the last one fetched. Fetch returns false only on a cancel.
        if ((step == Step::OwnClosed || step == Step::OwnNumeric) && !prefetched.Fetched(i) &&
            !prefetched.Fetch(m_survey, steps, i, [&](int last) { return questions(i, last); }))
            return Interrupted(Issue::Cancelled);
        if (step == Step::OwnClosed) {
            Answers answers;
            answers.codes = prefetched.TakeClosed(i);
            answers.access = answers.codes != nullptr ? &access : nullptr;
            answers.question = &question;
            // A question that was not prefetched is read alone.
            done = answers.codes != nullptr ? WriteOwnFile(question, answers) : InverserReponsesFermees(question);
            // A computed closed question that cannot be read does not stop the run; once the loop
            // ends, a warning asks the user to recompute.
            if (!done && !m_cancelled && question.GetQuestionCalculee() != nullptr) {
                computedUnreadable = true;
                done = true;
            }
        } else if (step == Step::OwnNumeric) {
            Answers answers;
            answers.values = prefetched.TakeValues(i);
            answers.access = answers.values != nullptr ? &access : nullptr;
            answers.question = &question;
            done = answers.values != nullptr ? WriteOwnFile(question, answers) : InverserValeursNumeriques(question);
        } else if (step == Step::WithLoops) {
            // Publish inside InverserQuestion records nothing here, as m_invertingBase is set.
            done = InverserQuestion(i);
        }
        if (!done) {
            m_failedQuestion = i;
            return ended();
        }
        if (!m_progression.Report(1.0))
            return Interrupted(Issue::Cancelled);
    }
    if (computedUnreadable)
        m_ui.ShowMessage(Message(StringTable::kVeuillezRecalculerVariables), UserInterface::Icon::Warning);
    // The stamp writes the single record of every file. If it fails, the files gathered since the
    // last record are removed.
    return EcrireTemoinInversion(m_survey.DonnerNbreInterviews()) ? Issue::Done : Interrupted(Issue::Failed);
}
