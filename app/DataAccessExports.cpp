// The two exports of the File menu: the interviews of a study field, and a selection of questions.
// Both build the new file in a folder of their own beside the target (FileWriter: nobody else can
// plant a link or a file where SQLite writes) and give it the target's name only once it is
// complete, so a failure never leaves a file that looks complete; neither the open questionnaire
// nor an open portfolio is ever a target (ExportTarget).

#include <filesystem>
#include <numeric>
#include <optional>
#include <system_error>

#include "app/DataAccess.h"
#include "app/Enquete.h"
#include "app/ExportTarget.h"
#include "app/MatriceCodes.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/ResponseTableScan.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "app/VecteurDouble.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/files/FileError.h"
#include "platform/files/FileWriter.h"
#include "platform/questionnaire/DBStructure.h"
#include "platform/questionnaire/Questionnaire.h"

namespace fs = std::filesystem;

namespace {

// The index every response table is created with; walking or seeking through it goes in key order,
// so record keys and the rows of a level's keys line up.
constexpr const char* kPrimaryKey = "PrimaryKey";
constexpr const char* kCompleted = "Completed";
// Written for an empty cell, an index without a modality, and a source modality of code -2: the
// copy keeps no modality for it.
constexpr std::int32_t kNoAnswerCode = -2;
// Written for a source modality of code -1, and for the second-to-last index of a question that
// has a no-answer flag.
constexpr std::int32_t kSecondMissingCode = -1;
// Names of the copied questions are cut to this many characters, counted as UTF-8 characters, not
// bytes.
constexpr std::size_t kNameLength = 50;
constexpr const char* kVersionCaption = "Version";

// "Impossible d'écrire le fichier '...' : <the system's reason>"
std::string WriteError(const std::string& target, const FileWriter& file) {
    return StringTable::Format(
        Message(StringTable::kEcritureFichierImpossible, {target, FileError::Text(file.Error())}));
}

// The first `count` characters of a UTF-8 text (a character is never cut in two).
std::string FirstCharacters(const std::string& text, std::size_t count) {
    // Counts only lead bytes; a byte 10xxxxxx continues the character before it. For "été" (C3 A9
    // 74 C3 A9) and count 2, the third lead byte sits at index 3, so "ét" comes back.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool startsCharacter = (byte & 0xC0) != 0x80;
        // The count is compared before it is raised, so the cut falls at the start of character
        // number count + 1; a text of count characters or fewer comes back whole.
        if (startsCharacter && characters++ == count)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

// One question of a selection export: the survey's question, its copy in the new questionnaire,
// and for a closed question the code each modality index of the source is written as.
struct CDataAccess::ExportedQuestion {
    CQuestionEtendue* source = nullptr;
    CQuestion* copy = nullptr;
    // Indexed by the source's modality index: the code each cell holding that index is written as
    // in the new file.
    std::vector<std::int32_t> codeOfIndex;
};

bool CDataAccess::RefuseOpenDocument(const std::string& target) {
    // A message means the target is this questionnaire or an open portfolio; no message means the
    // export may go on.
    const std::optional<Message> refused = ExportTarget::Refus(target, m_path);
    if (!refused)
        return false;
    GetUserInterface().ShowMessage(*refused, UserInterface::Icon::Error);
    // Fail keeps the text and answers false, so its negation answers true: the target is refused
    // after the user has seen why.
    return !Fail(StringTable::Format(*refused));
}

bool CDataAccess::ExportFailure(const std::string& text) {
    GetUserInterface().ShowMessage(Message::Text(text), UserInterface::Icon::Error);
    // Shown first, then kept as the error text, so callers see the same reason the user saw.
    return Fail(text);
}

// ---- The interviews of a study field --------------------------------------------------------------

bool CDataAccess::ExporterInterviewsChampEtude(const std::string& target, const CVecteurDouble& membership) {
    // The readability check runs first, so a refused target is reported only when there is a
    // questionnaire to export.
    if (!RequireReadable("ExporterInterviewsChampEtude") || RefuseOpenDocument(target))
        return false;
    CQuestionNiveau* interviews = nullptr;
    if (!LoadLevel(0, interviews))
        return ExportFailure(m_levelErrorText);
    // Membership is indexed by interview row, one value per interview of level 0; a vector of any
    // other length would pair values with the wrong interviews.
    if (membership.GetSize() != interviews->GetNbreEnregistrements())
        return ExportFailure("CDataAccess::ExporterInterviewsChampEtude : " + std::to_string(membership.GetSize()) +
                             " valeurs pour " + std::to_string(interviews->GetNbreEnregistrements()) + " interviews");
    FileWriter file(target, FileWriter::Target::UserFile);
    std::error_code error;
    // The whole questionnaire is copied into the writer's private folder and then filtered in
    // place; the error_code overload reports a failed copy instead of throwing.
    if (!file.OpenFolder() ||
        !fs::copy_file(m_path, file.TemporaryPath(), fs::copy_options::overwrite_existing, error)) {
        GetUserInterface().ShowMessage(Message(StringTable::kImpossibleCopierFichier), UserInterface::Icon::Error);
        return Fail(StringTable::Text(StringTable::kImpossibleCopierFichier));
    }
    WaitCursor wait(GetUserInterface());
    // The filter works on the temporary copy, never on the target path, so a failure leaves the
    // target untouched.
    if (!FilterInterviews(file.TemporaryPath().string(), interviews->GetEnregistrements(), membership))
        return ExportFailure(GetErrorText());
    // Only the commit gives the finished copy the target's name.
    if (!file.Commit())
        return ExportFailure(WriteError(target, file));
    return true;
}

bool CDataAccess::FilterInterviews(const std::string& path, const CRecordKeys& interviews,
                                   const CVecteurDouble& membership) {
    // A second data access on the copy, opened for writing; this one stays read-only on the
    // survey's file.
    CDataAccess copy(path);
    // One transaction for all tables: if a deletion fails, none of them lands in the copy.
    const bool filtered = copy.IsOpen() && copy.WriteJob("ExporterInterviewsChampEtude", [&](db::Database& database) {
        const int tables = copy.NombreTablesReponse();
        for (int table = 1; table <= tables; ++table) {
            // Only "Cle1" is fetched; every record of every level carries its interview's key
            // there, so deleting by it removes whole interviews.
            db::Recordset records(database, NomTableReponse(table), {NomCle(1)});
            records.setCurrentIndex(kPrimaryKey);
            ResponseTableScan::LevelRows rows(interviews, 1);
            for (records.moveFirst(); !records.isEOF(); records.moveNext()) {
                // Field 0 is "Cle1", the only field the recordset was opened with.
                const auto interview = static_cast<std::int32_t>(records.value(0).toInteger());
                // A negative row means the interview is not among the level's keys, such as one
                // the level leaves out; it is deleted like a non-member.
                const int row = rows.Find(&interview);
                if (row < 0 || membership.GetAt(row) == 0.0)
                    records.deleteCurrent();
            }
        }
    });
    if (!filtered)
        SetErrorText(copy.GetErrorText());
    return filtered;
}

// ---- A selection of questions -------------------------------------------------------------------

bool CDataAccess::ExporterSelectionQuestions(const std::string& target, const std::vector<std::uint32_t>& positions,
                                             bool withVersion, int version, int level) {
    if (!RequireReadable("ExporterSelectionQuestions") || RefuseOpenDocument(target))
        return false;
    CEnquete& survey = *GetEnquete();
    WaitCursor wait(GetUserInterface());
    CQuestionNiveau* records = nullptr;
    if (!LoadLevel(level, records))
        return ExportFailure(m_levelErrorText);

    // A fresh questionnaire at the newest file version, named after the target's file name without
    // its extension.
    CQuestionnaire questionnaire;
    int major = 0;
    int minor = 0;
    CDBStructure::GetNewestFileVersion(major, minor);
    questionnaire.majorVersion = major;
    questionnaire.minorVersion = minor;
    questionnaire.name = fs::path(target).stem().string();
    questionnaire.languages = survey.languages;
    // A language of 0 leaves the new questionnaire's own default in place.
    if (survey.questionnaireLanguage != 0)
        questionnaire.language = survey.questionnaireLanguage;

    // Question codes are renumbered in selection order from 1: with the version question asked, it
    // takes 1 and the first selected question 2.
    std::int32_t nextCode = 1;
    const CQuestion* versionQuestion = nullptr;
    if (withVersion) {
        auto question = std::make_unique<CQuestion>();
        question->code = nextCode++;
        question->name = kVersionCaption;
        question->kind = 1;
        question->depth = 1;
        question->type = 5;
        question->hasNoAnswer = 0;
        for (const CLanguage& language : survey.languages) {
            question->SetLocalisedShortCaption(language.id, kVersionCaption);
            question->SetLocalisedLongCaption(language.id, kVersionCaption);
        }
        // The pointer is taken before ownership moves into the questionnaire; moving a unique_ptr
        // does not move the object it holds.
        versionQuestion = question.get();
        questionnaire.AddQuestion(std::move(question));
    }

    std::vector<ExportedQuestion> exported;
    // Modality codes run on across all exported questions: a first question with three kept
    // modalities gets 1 to 3, the next one starts at 4.
    std::int32_t nextModalityCode = 1;
    for (std::uint32_t position : positions) {
        CQuestionEtendue* source = survey.DonnerQuestion(static_cast<int>(position));
        // An unknown position stops the whole export before any file is made.
        if (source == nullptr)
            return ExportFailure("CDataAccess::ExporterSelectionQuestions : la question " + std::to_string(position) +
                                 " n'existe pas");
        auto copy = std::make_unique<CQuestion>(static_cast<const CQuestion&>(*source));
        copy->code = nextCode++;
        // The source's table placement names tables of the source file, so it is cleared in the
        // copy.
        copy->responseTable = 0;
        copy->levelTable = 0;
        copy->tablePerOrder.clear();
        copy->name = FirstCharacters(source->name, kNameLength);
        // Every copy sits at the interview level, because each record of `level` becomes one
        // interview of the new file.
        copy->depth = 1;
        // The answers go out as plain modality codes: the semi-open answers stay behind.
        copy->semiOpen = false;
        copy->semiOpens.clear();
        // A question recoded to modalities by level can have another answer count once carried to
        // `level`; on a failed read the error is shown and the source's count stays.
        if (source->EstFermee() && source->EstRecodageLevelModalite()) {
            CMatriceCodes matrix;
            if (LireReponsesFermeesNiveau(*source, level, matrix)) {
                copy->answerCount = static_cast<std::int16_t>(matrix.GetNbColonnes());
                copy->multipleAnswers = matrix.GetNbColonnes() > 1;
            } else {
                GetUserInterface().ShowMessage(Message::Text(GetErrorText()), UserInterface::Icon::Error);
            }
        }
        ExportedQuestion entry;
        entry.source = source;
        copy->DetruireModalites();
        const int count = source->GetNbreModalite();
        for (int i = 0; i < count; ++i) {
            const CModalite* modality = source->GetModalite(i);
            // Each source index gets the code written for it: a new code for a kept modality, the
            // source's -2 or -1 otherwise.
            std::int32_t written = modality != nullptr ? modality->code : kNoAnswerCode;
            if (modality != nullptr && written != kNoAnswerCode && written != kSecondMissingCode) {
                auto kept = std::make_unique<CModalite>(*modality);
                kept->code = nextModalityCode++;
                written = kept->code;
                copy->AddModalite(std::move(kept));
            }
            // These overrides come after the copy, so a modality at those positions is still added
            // to the new question while its answers are written -1 or -2.
            if (source->hasNoAnswer != 0 && i == count - 2)
                written = kSecondMissingCode;
            if (source->AModaliteAutre() && i == count - 1)
                written = kNoAnswerCode;
            entry.codeOfIndex.push_back(written);
        }
        entry.copy = copy.get();
        exported.push_back(std::move(entry));
        questionnaire.AddQuestion(std::move(copy));
    }

    FileWriter file(target, FileWriter::Target::UserFile);
    if (!file.OpenFolder())
        return ExportFailure(WriteError(target, file));
    // Both the structure and the answers are written to this private path; the target name appears
    // only at Commit.
    const std::string partial = file.TemporaryPath().string();
    if (!ExportStructure(partial, questionnaire))
        return ExportFailure(GetErrorText());
    // The record count comes from the level loaded at the start, matching the rows the readers of
    // `level` return.
    if (!ExportAnswers(partial, exported, versionQuestion, version, level, records->GetNbreEnregistrements()))
        return ExportFailure(GetErrorText());
    if (!file.Commit())
        return ExportFailure(WriteError(target, file));
    return true;
}

bool CDataAccess::ExportStructure(const std::string& path, CQuestionnaire& questionnaire) {
    CDBStructure structure(path);
    // The chain stops at the first step that fails, and that step's reason becomes the error text.
    if (structure.CreateDatabase(questionnaire.GetFileVersion()) && structure.DoSaveQuestionnaire(&questionnaire) &&
        structure.VerifyResponseStructure(questionnaire))
        return true;
    return Fail(structure.GetErrorText());
}

// One record per record of the chosen level in table 1, numbered from 1 and completed; then the
// version and each question's answers carried to that level. A question that cannot be read or
// written is reported and the export goes on.
bool CDataAccess::ExportAnswers(const std::string& path, const std::vector<ExportedQuestion>& exported,
                                const CQuestion* versionQuestion, int version, int level, int recordCount) {
    // A second data access on the new file, for writing; the answers are read through this one and
    // written through that one.
    CDataAccess target(path);
    if (!target.IsOpen())
        return Fail(target.GetErrorText());
    // Interview keys are 1 .. recordCount, so 3 records give keys 1, 2 and 3; a negative count
    // gives none.
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(std::max(recordCount, 0)));
    std::iota(numbers.begin(), numbers.end(), 1);
    CRecordKeys keys;
    keys.Assign(1, std::move(numbers));
    // One transaction creates or completes a row in table 1 for each key; a key already present is
    // edited rather than added twice.
    const bool created = target.WriteJob("ExporterSelectionQuestions", [&](db::Database& database) {
        db::Recordset interviews(database, NomTableReponse(1), {NomCle(1), kCompleted});
        interviews.setCurrentIndex(kPrimaryKey);
        for (const RecordKey& key : keys) {
            if (interviews.seek("=", {key.front()})) {
                interviews.edit();
            } else {
                interviews.addNew();
                interviews.setValue(0, key.front());
            }
            // Marked completed so that a reader counting only completed interviews still finds
            // every exported one.
            interviews.setValue(1, true);
            interviews.update();
        }
    });
    if (!created)
        return Fail(target.GetErrorText());
    if (versionQuestion != nullptr) {
        // The same version value for every interview, written at the keys created above.
        CVecteurDouble versions(recordCount);
        versions.Remplir(static_cast<double>(version));
        if (!target.EcrireValeurs(*versionQuestion, versions, keys))
            return Fail(target.GetErrorText());
    }
    UserInterface& ui = GetUserInterface();
    const auto report = [&ui](const std::string& text) { ui.ShowMessage(Message::Text(text), UserInterface::Icon::Error); };
    // Each question is read at `level` from this questionnaire and written into the new one; a
    // failure is shown and the loop goes on, and kinds that are neither closed, numeric, date nor
    // open are left without answers.
    for (const ExportedQuestion& entry : exported) {
        CQuestionEtendue& source = *entry.source;
        if (source.EstFermee()) {
            CMatriceCodes matrix;
            if (!LireReponsesFermeesNiveau(source, level, matrix))
                report(GetErrorText());
            else if (!target.WriteCodes(*entry.copy, matrix, keys, entry.codeOfIndex, "ExporterSelectionQuestions"))
                report(target.GetErrorText());
        } else if (source.EstNumeriqueLibre() || source.EstDate()) {
            CVecteurDouble values;
            if (!LireValeursNumeriquesNiveau(source, level, values))
                report(GetErrorText());
            else if (!target.EcrireValeurs(*entry.copy, values, keys))
                report(target.GetErrorText());
        } else if (source.EstOuverte()) {
            std::vector<std::string> texts;
            if (!LireReponsesOuvertesNiveau(source, level, texts))
                report(GetErrorText());
            else if (!target.EcrireTextes(*entry.copy, texts, keys))
                report(target.GetErrorText());
        }
    }
    // Reached even when some questions failed: they were already reported one by one, and the file
    // is kept.
    return true;
}
