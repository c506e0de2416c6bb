// The definition store of CDBQuestionnaire: listing, reading, saving and deleting the analyst's
// definitions in the program's tables, and the stop words of the library database.

#include "app/DBQuestionnaire.h"

#include <utility>

#include "app/Bibliotheque.h"
#include "app/ChampEtude.h"
#include "app/ContexteEtude.h"
#include "app/Enquete.h"
#include "app/IdName.h"
#include "app/Message.h"
#include "app/ProgramTable.h"
#include "app/QuestionCalculee.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/Recodage.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "app/TblCalcule.h"
#include "app/TblChamp.h"
#include "app/TblMotVide.h"
#include "app/TblProfil.h"
#include "app/TblProfilNumerique.h"
#include "app/TblRecode.h"
#include "app/TblRedressement.h"
#include "app/TblStyle.h"
#include "app/UserInterface.h"
#include "app/VariableNumbers.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/questionnaire/Questionnaire.h"
#include "platform/questionnaire/StaticTools.h"

namespace {

// The first entry of the profile and numeric lists.
constexpr const char* kAucun = "{Aucun}";
// The index through which every seek on a record's key goes. The stop-word table is also walked
// and sought in this index.
constexpr const char* kPrimaryKey = "PrimaryKey";
// The index behind the label order of profile and numeric lists and the name order of styles.
constexpr const char* kLabelIndex = "Index1";

// Seeks the key on "PrimaryKey": the record found is edited, else a new one is started. Answers
// whether a record is being added.
bool EditOrAdd(ProgramRecordset& table, const db::Value& key) {
    // Seek works on the current index, so the index is set first. A key that no record has, such
    // as -1, starts a new record. Its AutoNumber key can be read from the recordset once Update
    // has run, which is what the callers do.
    table.SetCurrentIndex(kPrimaryKey);
    if (table.Seek("=", {key})) {
        table.Edit();
        return false;
    }
    table.AddNew();
    return true;
}

// Deletes the table's record of the key, when there is one.
void DeleteRecord(db::Database& database, const std::string& tableName, std::int32_t key) {
    // A key with no record leaves the table untouched and raises nothing, so deleting an absent
    // key succeeds.
    db::Recordset table(database, tableName);
    table.setCurrentIndex(kPrimaryKey);
    if (table.seek("=", {db::Value(key)}))
        table.deleteCurrent();
}

// Readers use this to answer false without error text when the key is absent. Any values already
// in their outputs are left alone.
bool SeekKey(ProgramRecordset& table, std::int32_t key) {
    table.SetCurrentIndex(kPrimaryKey);
    return table.Seek("=", {db::Value(key)});
}

// Hands every record of the table to `take`, in the order of the index (the table's own order
// without one).
template <class Table, class Take>
void WalkTable(db::Database& database, const char* index, Take take) {
    // The index is set after Open, so the walk starts at the first record in that index's order.
    // Without an index it starts at the first record in the table's own order.
    Table table(database);
    table.Open();
    if (index != nullptr)
        table.SetCurrentIndex(index);
    for (; !table.IsEOF(); table.MoveNext())
        take(table);
}

// The listings read into a separate vector and append here only after the whole read succeeded. On
// failure the caller's list therefore keeps just its fixed first entry. The moved-from entries
// left in `read` are null.
template <class T>
void AppendAll(std::vector<std::unique_ptr<T>>& read, std::vector<std::unique_ptr<T>>& out) {
    for (auto& entry : read)
        out.push_back(std::move(entry));
}

// ---- Study fields ----

void ReadStudyField(const CTblChamp& record, CChampEtude& field) {
    // Each condition of the field is filled from the stored condition at the same position. The
    // complex-condition flag is derived from whether its text is empty.
    field.id = record.m_CodeChamp;
    field.name = record.m_Libelle;
    field.description = record.m_Description;
    field.complexConditionText = record.m_ConditionComplexe;
    field.complexCondition = !record.m_ConditionComplexe.empty();
    field.connectors = {record.m_Logique1, record.m_Logique2, record.m_Logique3};
    for (std::size_t n = 0; n < field.conditions.size(); ++n) {
        const CTblChamp::Condition& stored = record.m_Conditions[n];
        CChampCondition& condition = field.conditions[n];
        condition.SetQuestion(stored.m_CodeQuestion, stored.m_ClesQuestion, stored.m_CodeRegroupement);
        condition.kind = stored.m_TypeCondition;
        condition.LireListeModalites(stored.m_Modalites);
        condition.LireBornes(stored.m_Bornes);
    }
}

// The key field is not written here: an edited record keeps its key and an added one gets its
// AutoNumber key.
void WriteStudyField(const CChampEtude& field, CTblChamp& record) {
    record.m_Libelle = field.name;
    record.m_Description = field.description;
    // Storing an empty text when the field has no complex condition means that reading the record
    // back turns the flag off again.
    record.m_ConditionComplexe = field.complexCondition ? field.complexConditionText : std::string();
    record.m_Logique1 = field.connectors[0];
    record.m_Logique2 = field.connectors[1];
    record.m_Logique3 = field.connectors[2];
    for (std::size_t n = 0; n < field.conditions.size(); ++n) {
        const CChampCondition& condition = field.conditions[n];
        CTblChamp::Condition& stored = record.m_Conditions[n];
        // The question reference is split into code, loop keys and recode code, the three stored
        // fields.
        condition.DonnerReference(stored.m_CodeQuestion, stored.m_ClesQuestion, stored.m_CodeRegroupement);
        stored.m_TypeCondition = condition.kind;
        stored.m_Modalites = condition.DonnerListeModalites();
        stored.m_Bornes = condition.DonnerBornes();
    }
}

// ---- Weightings ----

void ReadWeighting(const CTblRedressement& record, CRedressement& weighting) {
    // The definition text is taken as stored. It is not rebuilt from the survey here.
    weighting.id = record.m_CodeRedressement;
    weighting.name = record.m_Libelle;
    weighting.description = record.m_Description;
    weighting.NTotal = record.m_NTotal;
    weighting.definition = record.m_Valeurs;
}

// As for study fields, the key field is left to the table.
void WriteWeighting(const CRedressement& weighting, CTblRedressement& record) {
    record.m_Libelle = weighting.name;
    record.m_Description = weighting.description;
    record.m_NTotal = weighting.NTotal;
    record.m_Valeurs = weighting.definition;
}

// ---- Profile lists and numeric lists: the same record in two tables ----

template <class Table>
struct ListRecord;

// Maps the generic key, active and illustrative accessors onto this table's own field names. The
// list templates below then serve both tables through one piece of code.
template <>
struct ListRecord<CTblProfil> {
    static std::int32_t& Key(CTblProfil& t) { return t.m_NroListe; }
    static std::string& Active(CTblProfil& t) { return t.m_ModalitesActives; }
    static std::string& Illustrative(CTblProfil& t) { return t.m_ModalitesIllustratives; }
    // The creator's outcome goes through `report`. Callers pass no user interface, so a failure
    // lands in the error text.
    static bool Create(db::Database& database, const CreationReport& report) {
        return CTblProfil::CreerTable(database, report);
    }
};

template <>
struct ListRecord<CTblProfilNumerique> {
    static std::int32_t& Key(CTblProfilNumerique& t) { return t.m_NroListe; }
    static std::string& Active(CTblProfilNumerique& t) { return t.m_QuestionsActives; }
    static std::string& Illustrative(CTblProfilNumerique& t) { return t.m_QuestionsIllustratives; }
    static bool Create(db::Database& database, const CreationReport& report) {
        return CTblProfilNumerique::CreerTable(database, report);
    }
};

// A missing table appends nothing, so the listing holds only its fixed "{Aucun}" entry. Records
// come in "Index1" order, that is by label.
template <class Table>
void ListLabels(db::Database& database, std::vector<std::unique_ptr<CIdName>>& read) {
    if (!database.tableExists(Table::Layout().name))
        return;
    WalkTable<Table>(database, kLabelIndex, [&](Table& record) {
        read.push_back(std::make_unique<CIdName>(ListRecord<Table>::Key(record), record.m_Libelle));
    });
}

// Open raises on a missing table, which makes readers of a missing table fail. Outputs are written
// only when the key is found.
template <class Table>
bool ReadListRecord(db::Database& database, std::int32_t key, std::string& label, std::string& active,
                    std::string& illustrative) {
    Table table(database);
    table.Open();
    if (!SeekKey(table, key))
        return false;
    label = table.m_Libelle;
    active = ListRecord<Table>::Active(table);
    illustrative = ListRecord<Table>::Illustrative(table);
    return true;
}

// Writes the texts into the record of the key, or a new one; answers the record's key.
template <class Table>
std::int32_t WriteListRecord(db::Database& database, std::int32_t key, bool withIllustrative,
                             const std::string& label, const std::string& active, const std::string& illustrative) {
    // With `withIllustrative` false, an edit keeps the stored illustrative text and a new record
    // is given an empty one. The answer is the key just written: for example, key 7 found answers
    // 7, while key -1 adds a record and answers its new AutoNumber key.
    Table table(database);
    table.Open();
    const bool adding = EditOrAdd(table, db::Value(key));
    table.m_Libelle = label;
    ListRecord<Table>::Active(table) = active;
    // The analysis forms write both texts, and the plain forms only the active one.
    if (withIllustrative)
        ListRecord<Table>::Illustrative(table) = illustrative;
    else if (adding)
        ListRecord<Table>::Illustrative(table).clear();
    // The new record's AutoNumber key is only known after Update, so the key is read after this
    // line.
    table.Update();
    return adding ? ListRecord<Table>::Key(table) : key;
}

// ---- Recodes ----

std::int32_t LevelCodeAt(const CEnquete& survey, int index) {
    // Turns a level's position into its stored code. A position with no level gives code 0.
    const CQuestionNiveau* level = survey.DonnerNiveau(index);
    return level != nullptr ? level->code : 0;
}

// Linear search over the survey's levels. For example, with level codes {10, 20}, code 20 gives
// index 1, while code 30 matches nothing and gives 0, the same as the first level.
int LevelIndexOf(const CEnquete& survey, std::int32_t code) {
    for (int i = 0; i < survey.DonnerNbreNiveaux(); ++i) {
        const CQuestionNiveau* level = survey.DonnerNiveau(i);
        if (level != nullptr && level->code == code)
            return i;
    }
    return 0;
}

// ---- Computed variables ----

CQuestionCalculee::Reference SourceReference(const CQuestionEtendue* bound,
                                             const CQuestionCalculee::Reference& stored) {
    // A variable whose source question is bound saves that question's current reference. Without a
    // bound question, the reference it was read with is written back unchanged.
    if (bound == nullptr)
        return stored;
    CQuestionCalculee::Reference reference;
    CEnquete::DonnerReferenceQuestion(bound, reference.code, reference.keys, reference.recodeCode);
    return reference;
}

// The record's key is the variable's own code, written here explicitly rather than assigned by the
// table.
void WriteVariable(const CQuestionCalculee& variable, CTblCalcule& record) {
    record.m_CodeVariable = variable.code;
    record.m_Libelle = variable.label;
    record.m_TypeVariable = variable.kind;
    record.m_NroTableReponse = static_cast<std::int16_t>(variable.responseTable);
    record.m_NbMaxReponse = static_cast<std::int16_t>(variable.maxAnswers);
    record.m_Expression = variable.DonnerDefinition();
    record.m_Themes = variable.themes;
    const bool superposition = variable.kind == CQuestionCalculee::kTypeSuperposition;
    // Only a superposition with a nonzero superposition value stores 1. For example, kind
    // superposition with value 2 gives 1, and any other kind gives 0.
    record.m_EstCumule = superposition && variable.superposition != 0 ? 1 : 0;
    const auto first = SourceReference(variable.source1, variable.reference1);
    const auto second = SourceReference(variable.source2, variable.reference2);
    record.m_CodeQuestion1 = first.code;
    record.m_ClesQuestion1 = first.keys;
    record.m_CodeRegroupement1 = first.recodeCode;
    record.m_CodeQuestion2 = second.code;
    record.m_ClesQuestion2 = second.keys;
    record.m_CodeRegroupement2 = second.recodeCode;
}

// ---- Stop words ----

// Why the stop-word table of an open library cannot be used (empty when it can): missing, without
// its field or its index, or damaged (SQLite reads past a damaged page of a table without a word).
std::string StopWordTableFault(const db::Database& database) {
    // The checks run in order: the table, then its first field and its "PrimaryKey" index, then
    // its integrity. The function answers empty after verifyTable, so damage found there can only
    // surface as a db::DbException, which StopWordJob turns into the cause.
    const std::string& table = CTblMotVide::Layout().name;
    if (!database.tableExists(table))
        return StringTable::Text(StringTable::kBibliothequeSansTableMotsOutils);
    if (!database.fieldExists(table, CTblMotVide::Layout().fields.front().name) ||
        !database.index(table, kPrimaryKey))
        return StringTable::Text(StringTable::kBibliothequeTableMotsOutilsIncomplete);
    database.verifyTable(table);
    return {};
}

// Runs one job on the stop-word table of the library in use, in one transaction when writing; the
// cause, in French, when it cannot (empty when done). The library's path goes to `path`.
template <class Job>
std::string StopWordJob(CContexteEtude& context, bool writing, std::string& path, Job& job) {
    // For a writer, the transaction begins before the table checks. A failed check, or a job that
    // raises, returns before the commit is reached.
    try {
        CBibliotheque::OpenedLibrary library = CBibliotheque::OpenDatabase(context, writing);
        path = library.path;
        if (!library.database)
            return library.failure;
        db::Database& database = *library.database;
        std::unique_ptr<db::Transaction> transaction;
        if (writing)
            transaction = std::make_unique<db::Transaction>(database);
        std::string failure = StopWordTableFault(database);
        if (!failure.empty())
            return failure;
        {
            // The recordset sits in its own block, so it is destroyed before the commit. Every job
            // starts on the "PrimaryKey" index, at its first word.
            CTblMotVide table(database);
            table.Open();
            table.SetCurrentIndex(kPrimaryKey);
            job(table);
        }
        if (transaction)
            transaction->commit();
        return {};
    } catch (const db::DbException& exception) {
        return exception.cause();
    } catch (...) {
        return StringTable::Text(StringTable::kErreurInconnue);
    }
}

// Runs one job on the stop-word table of the library in use (CBibliotheque). A library that does
// not exist yet is an empty one to a reader (the job does not run) and is made for a writer.
// Without a study context no library is known: a reader finds no word, a writer fails. The
// database is closed on the way out; a failure gives false with the library's path and the cause
// in `error` (the message of the reading or the writing).
template <class Job>
bool RunOnStopWords(bool writing, Message* error, Job job) {
    // With no study context, a reader succeeds with no words. A writer fails with the
    // no-settings-folder text.
    CContexteEtude* context = GetContexte();
    if (context == nullptr && !writing)
        return true;
    std::string path;
    const std::string failure = context != nullptr ? StopWordJob(*context, writing, path, job)
                                                   : StringTable::Text(StringTable::kBibliothequeSansDossierReglages);
    if (failure.empty())
        return true;
    // Without a `Message` to fill, the failure is silent: nothing is shown either way.
    if (error == nullptr)
        return false;
    // The message is chosen in order. With no context or no configuration folder, there is the
    // no-folder message. With a folder but no library path, there is the unknown-library message
    // with the cause. Otherwise the reading or writing message names the path and the cause.
    if (context == nullptr || context->DonnerDossierConfiguration().empty())
        *error = Message(StringTable::kBibliothequeMotsOutilsSansDossier);
    else if (path.empty()) // "Velto.ini" cannot be read: which library is meant is not known
        *error = Message(StringTable::kBibliothequeMotsOutilsInconnue, {failure});
    else
        *error = Message(writing ? StringTable::kBibliothequeMotsOutilsImpossible : StringTable::kBibliothequeMotsOutilsIllisible,
                         {path, failure});
    return false;
}

// Relies on the "PrimaryKey" index that StopWordJob set before handing over the table.
bool SeekWord(CTblMotVide& table, const std::string& word) { return table.Seek("=", {db::Value(word)}); }

// A word already present is not added a second time, so adding a duplicate succeeds and changes
// nothing.
void AddWordIfAbsent(CTblMotVide& table, const std::string& word) {
    if (SeekWord(table, word))
        return;
    table.AddNew();
    table.m_Libelle = word;
    table.Update();
}

} // namespace

// ---- Opening ----------------------------------------------------------------------------------

bool CDBQuestionnaire::OpenForDefinitions(bool readOnly, bool showing) {
    // Inside SaveTogether the database is already open with its transaction running. Saves and
    // deletes then write there instead of reopening.
    if (m_together && IsOpen())
        return true;
    if (Open(readOnly))
        return true;
    // The open's own reason becomes the error text for both conventions. A "box" operation also
    // shows it.
    m_errorText = GetErrorText();
    if (showing && m_ui != nullptr)
        m_ui->ShowMessage(Message::Text(m_errorText), UserInterface::Icon::Error);
    return false;
}

// A survey version of 0 counts as unrecorded, so the file's properties are read instead. A failed
// read raises so that the caller's Run wrapper reports it.
int CDBQuestionnaire::DonnerVersionFichier() {
    const CEnquete* survey = GetEnquete();
    if (survey != nullptr && survey->fileVersion != 0)
        return survey->fileVersion;
    CQuestionnaire properties;
    if (!LirePropriete(properties))
        throw db::DbException("read the file version", GetErrorText());
    return properties.GetFileVersion();
}

// `alongside` runs before the delete and inside the same transaction. The commit is reached only
// when neither raises, so both changes land together or not at all.
bool CDBQuestionnaire::DeleteByKey(std::string_view operation, bool showing, const std::string& tableName,
                                   std::int32_t key, const std::function<void(db::Database&)>& alongside) {
    if (!OpenForDefinitions(false, showing))
        return false;
    const auto job = [&] {
        db::Database& database = GetDatabase();
        db::Transaction transaction(database);
        if (alongside)
            alongside(database);
        DeleteRecord(database, tableName, key);
        transaction.commit();
    };
    return showing ? RunShowingBox(job) : RunReportingText(operation, job);
}

// The write works on a copy of the key, and the caller's key changes only after the commit. For
// example, field.id -1 becomes the new AutoNumber key, say 5, once committed; if the commit
// raises, the id stays -1. A write that answers false leaves the transaction uncommitted and the
// error text set by the table creator.
bool CDBQuestionnaire::SaveDefinition(std::string_view operation, bool showing, std::int32_t& key,
                                      const std::function<bool(db::Database&, std::int32_t&)>& write) {
    if (!OpenForDefinitions(false, showing))
        return false;
    bool saved = false;
    std::int32_t written = key;
    const auto job = [&] {
        db::Database& database = GetDatabase();
        db::Transaction transaction(database);
        if (!write(database, written))
            return;
        transaction.commit();
        saved = true;
    };
    const bool done = showing ? RunShowingBox(job) : RunReportingText(operation, job);
    if (!done || !saved)
        return false;
    key = written;
    return true;
}

// The flag makes every nested save find the open database and skip its own opening. It is cleared
// after the run whether it succeeded or not, since RunReportingText returns instead of raising.
bool CDBQuestionnaire::SaveTogether(const std::function<bool()>& saves) {
    if (!OpenForDefinitions(false, false))
        return false;
    bool saved = false;
    m_together = true;
    const bool done = RunReportingText("SaveTogether", [&] {
        db::Transaction transaction(GetDatabase());
        if (!saves())
            return;
        transaction.commit();
        saved = true;
    });
    m_together = false;
    return done && saved;
}

// ---- Study fields -----------------------------------------------------------------------------

bool CDBQuestionnaire::ReadSubPopulationList(std::vector<std::unique_ptr<CChampEtude>>& out) {
    // The fixed entry is appended before opening, so it is there even when the open or the read
    // fails.
    auto all = std::make_unique<CChampEtude>();
    all->id = -1;
    all->name = StringTable::Text(StringTable::kToutesLesInterviews);
    out.push_back(std::move(all));
    if (!OpenForDefinitions(true, false))
        return false;
    std::vector<std::unique_ptr<CChampEtude>> read;
    const bool done = RunReportingText("ReadSubPopulationList", [&] {
        db::Database& database = GetDatabase();
        if (!database.tableExists(CTblChamp::Layout().name))
            return;
        WalkTable<CTblChamp>(database, nullptr, [&](const CTblChamp& record) {
            auto field = std::make_unique<CChampEtude>();
            ReadStudyField(record, *field);
            read.push_back(std::move(field));
        });
    });
    if (!done)
        return false;
    AppendAll(read, out);
    return true;
}

bool CDBQuestionnaire::SaveSubPopulation(CChampEtude& field) {
    // The table creator reports into the error text, matching this operation's "text" convention.
    // A new record's AutoNumber key goes back into `field.id` through SaveDefinition.
    return SaveDefinition("SaveSubPopulation", false, field.id, [&](db::Database& database, std::int32_t& key) {
        if (!CTblChamp::CreerTable(database, {nullptr, &m_errorText}))
            return false;
        CTblChamp table(database);
        table.Open();
        const bool adding = EditOrAdd(table, db::Value(key));
        WriteStudyField(field, table);
        table.Update();
        if (adding)
            key = table.m_CodeChamp;
        return true;
    });
}

bool CDBQuestionnaire::DeleteSubPopulation(std::int32_t key) {
    // A database failure keeps its message as written. Only the generic unknown-error text is
    // rewritten, so that it names the operation without "CDBQuestionnaire::".
    if (DeleteByKey("DeleteSubPopulation", false, CTblChamp::Layout().name, key))
        return true;
    // This one operation has always named itself without its class when the failure is not the
    // database's.
    const std::string withClass =
        StringTable::Format(Message(StringTable::kErreurInconnue, {"CDBQuestionnaire::DeleteSubPopulation"}));
    if (m_errorText == withClass)
        m_errorText = StringTable::Format(Message(StringTable::kErreurInconnue, {"DeleteSubPopulation"}));
    return false;
}

// ---- Weightings -------------------------------------------------------------------------------

bool CDBQuestionnaire::GetWeightingList(std::vector<std::unique_ptr<CRedressement>>& out) {
    auto none = std::make_unique<CRedressement>();
    none->id = -1;
    none->name = StringTable::Text(StringTable::kAucunRedressement);
    out.push_back(std::move(none));
    if (!OpenForDefinitions(true, false))
        return false;
    std::vector<std::unique_ptr<CRedressement>> read;
    const bool done = RunReportingText("GetWeightingList", [&] {
        db::Database& database = GetDatabase();
        if (!database.tableExists(CTblRedressement::Layout().name))
            return;
        WalkTable<CTblRedressement>(database, nullptr, [&](const CTblRedressement& record) {
            auto weighting = std::make_unique<CRedressement>();
            ReadWeighting(record, *weighting);
            read.push_back(std::move(weighting));
        });
    });
    if (!done)
        return false;
    AppendAll(read, out);
    return true;
}

// The definition is rebuilt from the scheme's targets before saving and stays in the object even
// if the save then fails. Without a survey, the text it already holds is written.
bool CDBQuestionnaire::SaveWeighting(CRedressement& weighting) {
    // The text is rebuilt from the scheme's targets, and kept with the scheme as it is stored.
    if (const CEnquete* survey = GetEnquete())
        weighting.definition = weighting.EcrireValeurs(*survey, false);
    return SaveDefinition("SaveWeighting", false, weighting.id, [&](db::Database& database, std::int32_t& key) {
        if (!CTblRedressement::CreerTable(database, {nullptr, &m_errorText}))
            return false;
        CTblRedressement table(database);
        table.Open();
        const bool adding = EditOrAdd(table, db::Value(key));
        WriteWeighting(weighting, table);
        table.Update();
        if (adding)
            key = table.m_CodeRedressement;
        return true;
    });
}

bool CDBQuestionnaire::DeleteWeighting(std::int32_t key) {
    return DeleteByKey("DeleteWeighting", false, CTblRedressement::Layout().name, key);
}

// ---- Profile lists and numeric lists ----------------------------------------------------------

bool CDBQuestionnaire::GetProfileList(std::vector<std::unique_ptr<CIdName>>& out) {
    // As with study fields, the fixed entry comes first and survives a failed open or read.
    out.push_back(std::make_unique<CIdName>(-1, kAucun));
    if (!OpenForDefinitions(true, false))
        return false;
    std::vector<std::unique_ptr<CIdName>> read;
    if (!RunReportingText("GetProfileList", [&] { ListLabels<CTblProfil>(GetDatabase(), read); }))
        return false;
    AppendAll(read, out);
    return true;
}

bool CDBQuestionnaire::GetNumericProfileList(std::vector<std::unique_ptr<CIdName>>& out) {
    out.push_back(std::make_unique<CIdName>(-1, kAucun));
    if (!OpenForDefinitions(true, false))
        return false;
    std::vector<std::unique_ptr<CIdName>> read;
    if (!RunReportingText("GetNumericProfileList", [&] { ListLabels<CTblProfilNumerique>(GetDatabase(), read); }))
        return false;
    AppendAll(read, out);
    return true;
}

bool CDBQuestionnaire::DeleteProfile(std::int32_t key) {
    return DeleteByKey("DeleteProfile", false, CTblProfil::Layout().name, key);
}

bool CDBQuestionnaire::DeleteNumericProfile(std::int32_t key) {
    return DeleteByKey("DeleteNumericProfile", false, CTblProfilNumerique::Layout().name, key);
}

// `part` only picks the operation name used in the error text. The read always fills the label and
// both texts.
bool CDBQuestionnaire::ReadProfileTexts(std::int32_t key, ListPart part, ListTexts& out) {
    return ReadListTexts(part == ListPart::Active ? "ReadProfile" : "ReadAnalysisProfile", false, key, out);
}

bool CDBQuestionnaire::SaveProfileTexts(std::int32_t& key, ListPart part, const ListTexts& texts) {
    return SaveListTexts(part == ListPart::Active ? "SaveProfile" : "SaveAnalysisProfile", false, key, part, texts);
}

bool CDBQuestionnaire::ReadNumericProfileTexts(std::int32_t key, ListPart part, ListTexts& out) {
    return ReadListTexts(part == ListPart::Active ? "ReadNumericProfile" : "ReadAnalysisNumericProfile", true, key,
                         out);
}

bool CDBQuestionnaire::SaveNumericProfileTexts(std::int32_t& key, ListPart part, const ListTexts& texts) {
    return SaveListTexts(part == ListPart::Active ? "SaveNumericProfile" : "SaveAnalysisNumericProfile", true, key,
                         part, texts);
}

// `out` is replaced only when the record was found. A missing key answers false with no error
// text.
bool CDBQuestionnaire::ReadListTexts(std::string_view operation, bool numeric, std::int32_t key, ListTexts& out) {
    if (!OpenForDefinitions(true, false))
        return false;
    bool found = false;
    ListTexts read;
    const bool done = RunReportingText(operation, [&] {
        db::Database& database = GetDatabase();
        found = numeric ? ReadListRecord<CTblProfilNumerique>(database, key, read.label, read.active, read.illustrative)
                        : ReadListRecord<CTblProfil>(database, key, read.label, read.active, read.illustrative);
    });
    if (!done || !found)
        return false;
    out = std::move(read);
    return true;
}

bool CDBQuestionnaire::SaveListTexts(std::string_view operation, bool numeric, std::int32_t& key, ListPart part,
                                     const ListTexts& texts) {
    // Only the analysis forms (`ListPart::Both`) write the illustrative text.
    const bool withIllustrative = part == ListPart::Both;
    return SaveDefinition(operation, false, key, [&](db::Database& database, std::int32_t& written) {
        const CreationReport report{nullptr, &m_errorText};
        if (numeric) {
            if (!ListRecord<CTblProfilNumerique>::Create(database, report))
                return false;
            written = WriteListRecord<CTblProfilNumerique>(database, written, withIllustrative, texts.label,
                                                           texts.active, texts.illustrative);
        } else {
            if (!ListRecord<CTblProfil>::Create(database, report))
                return false;
            written = WriteListRecord<CTblProfil>(database, written, withIllustrative, texts.label, texts.active,
                                                  texts.illustrative);
        }
        return true;
    });
}

// For example, a question with code 12, loop keys "3" and recode code 0, followed by a separator,
// gives "12@3@0|0|".
std::string CDBQuestionnaire::WriteQuestionList(const std::vector<const CQuestionEtendue*>& entries) {
    std::string text;
    for (const CQuestionEtendue* question : entries) {
        if (question == nullptr) {
            text += "0|";
            continue;
        }
        std::int32_t code = 0;
        std::string keys;
        std::int32_t recode = 0;
        CEnquete::DonnerReferenceQuestion(question, code, keys, recode);
        text += std::to_string(code) + "@" + keys + "@" + std::to_string(recode) + "|";
    }
    return text;
}

// For example, the item "12@0" splits into two parts, and an empty keys part is inserted to make
// {"12", "", "0"}. Without `withSeparators`, the item "0" has a single part and is dropped.
// Separators are kept before the survey is checked, so with no survey only separators are
// appended.
void CDBQuestionnaire::ReadQuestionList(const std::string& text, bool withSeparators,
                                        std::vector<CQuestionEtendue*>& entries) const {
    const CEnquete* survey = GetEnquete();
    std::vector<std::string> items;
    CStaticTools::LireChaineSeparateurString(text, '|', items);
    for (const std::string& item : items) {
        if (withSeparators && item == "0") {
            entries.push_back(nullptr);
            continue;
        }
        std::vector<std::string> parts;
        CStaticTools::LireChaineSeparateurString(item, '@', parts);
        if (parts.size() == 2)
            parts.insert(parts.begin() + 1, std::string());
        if (parts.size() != 3 || survey == nullptr)
            continue;
        CQuestionEtendue* question =
            survey->TrouverQuestion(CStaticTools::ToLong(parts[0]), parts[1], CStaticTools::ToLong(parts[2]));
        if (question != nullptr)
            entries.push_back(question);
    }
}

// ---- Recodes ----------------------------------------------------------------------------------

// A field written here is compared by CRecodage::MemeEnregistrement too: an edit that changes it
// changes what is built on the recode.
void CDBQuestionnaire::EcrireChampsRecodage(const CRecodage& recode, const std::string& grouping,
                                            const CEnquete& survey, CTblRecode& record) {
    // The recode's own key is not written here: SauverRecodage's EditOrAdd keeps or assigns it.
    // Level positions are stored as level codes so they still match after levels are reordered.
    record.m_Libelle = recode.label;
    record.m_CodeQuestion = recode.sourceQuestionCode;
    record.m_CodeRecodageQuestion = recode.sourceRecodeCode;
    record.m_Type = recode.GetType();
    record.m_SousType = recode.GetSousType();
    record.m_EstCumule = recode.GetEstCumule();
    record.m_Regroupement = grouping;
    record.m_Unite = recode.GetUnite();
    record.m_EstMoins = recode.GetEstMoins();
    record.m_EstPlus = recode.GetEstPlus();
    record.m_EstEntier = recode.GetEstEntier();
    record.m_DateType = recode.GetDateType();
    record.m_CodeNiveauDepart = LevelCodeAt(survey, recode.GetNiveauDepart());
    record.m_CodeNiveauArrivee = LevelCodeAt(survey, recode.GetNiveauArrivee());
}

// The sub-type and the cumul flag are set before the grouping text is read. Reinitialiser runs
// last, once every field is in place.
void CDBQuestionnaire::LireChampsRecodage(const CTblRecode& record, const CEnquete& survey,
                                          const CQuestionEtendue* question, CRecodage& recode) {
    recode.id = record.m_CodeRecodage;
    recode.label = record.m_Libelle;
    recode.sourceQuestionCode = record.m_CodeQuestion;
    recode.sourceRecodeCode = record.m_CodeRecodageQuestion;
    recode.SetSousType(record.m_SousType);
    recode.SetEstCumule(record.m_EstCumule);
    if (question != nullptr)
        recode.SetRegroupement(*question, record.m_Regroupement);
    else
        recode.SetRegroupement(record.m_Regroupement);
    recode.SetUnite(record.m_Unite);
    recode.SetEstMoins(record.m_EstMoins);
    recode.SetEstPlus(record.m_EstPlus);
    recode.SetEstEntier(record.m_EstEntier);
    recode.SetDateType(record.m_DateType);
    // A level code no longer in the survey maps to position 0.
    recode.SetNiveauDepart(LevelIndexOf(survey, record.m_CodeNiveauDepart));
    recode.SetNiveauArrivee(LevelIndexOf(survey, record.m_CodeNiveauArrivee));
    recode.Reinitialiser();
}

// The survey must exist, since it is dereferenced to convert the levels. The file version is read
// inside the job, so a failure to read it is reported as "text". The recordset is opened with the
// layout of that version.
bool CDBQuestionnaire::SauverRecodage(CRecodage& recode) {
    const CEnquete* survey = GetEnquete();
    return SaveDefinition("SauverRecodage", false, recode.id, [&](db::Database& database, std::int32_t& key) {
        const int version = DonnerVersionFichier();
        // Goes on whatever the creator answers: a table that cannot be made fails below.
        CTblRecode::CreerTable(database, {nullptr, &m_errorText});
        CTblRecode table(database, version);
        table.Open();
        const bool adding = EditOrAdd(table, db::Value(key));
        EcrireChampsRecodage(recode, recode.GetRegroupement(), *survey, table);
        table.Update();
        if (adding)
            key = table.m_CodeRecodage;
        return true;
    });
}

// One key through the many-key form, so a single delete follows the same "box" convention and
// transaction.
bool CDBQuestionnaire::SupprimerRecodage(const CRecodage& recode) {
    return SupprimerRecodages({recode.id});
}

// The missing-table check comes before the transaction, so a file without recodes succeeds without
// writing. An empty key list commits an empty transaction.
bool CDBQuestionnaire::SupprimerRecodages(const std::vector<std::int32_t>& keys) {
    if (!OpenForDefinitions(false, true))
        return false;
    return RunShowingBox([&] {
        db::Database& database = GetDatabase();
        const std::string& tableName = CTblRecode::Layout().name;
        // A questionnaire whose recodes were never stored has no table of them: nothing to delete.
        if (!database.tableExists(tableName))
            return;
        db::Transaction transaction(database);
        for (const std::int32_t key : keys)
            DeleteRecord(database, tableName, key);
        transaction.commit();
    });
}

// ---- Computed variables -----------------------------------------------------------------------

bool CDBQuestionnaire::SauverVariable(const CQuestionCalculee& variable) {
    // The key is the variable's own code: it never changes.
    std::int32_t code = variable.code;
    // The key handed in is the variable's code. The write therefore seeks that code, and
    // SaveDefinition hands back the same code, never a new one.
    return SaveDefinition("SauverVariable", true, code, [&](db::Database& database, std::int32_t& key) {
        return key == variable.code && SauverVariable(database, variable);
    });
}

// The creator gets the user interface too, so under this "box" operation it can show its failure.
bool CDBQuestionnaire::SauverVariable(db::Database& database, const CQuestionCalculee& variable) {
    if (!CTblCalcule::CreerTable(database, {m_ui, &m_errorText}))
        return false;
    CTblCalcule table(database);
    table.Open();
    EditOrAdd(table, db::Value(variable.code));
    WriteVariable(variable, table);
    table.Update();
    // The code is recorded in the same transaction as the record, so it is given up for later
    // variables only if the save lands.
    VariableNumbers::Retenir(database, variable.code);
    return true;
}

// The number is recorded before the delete, so the code stays taken even after its record is gone.
bool CDBQuestionnaire::SupprimerVariable(const CQuestionCalculee& variable) {
    // The number stays given once its record is gone.
    return DeleteByKey("SupprimerVariable", true, CTblCalcule::Layout().name, variable.code,
                       [&](db::Database& database) { VariableNumbers::Retenir(database, variable.code); });
}

// ---- Styles -----------------------------------------------------------------------------------

bool CDBQuestionnaire::GetStyleList(std::vector<std::unique_ptr<CIdName>>& out) {
    // Styles have no fixed first entry, so on failure `out` is left as it was.
    if (!OpenForDefinitions(true, true))
        return false;
    std::vector<std::unique_ptr<CIdName>> read;
    const bool done = RunShowingBox([&] {
        db::Database& database = GetDatabase();
        if (!CTblStyle::ExisteTable(database))
            return;
        WalkTable<CTblStyle>(database, kLabelIndex, [&](const CTblStyle& record) {
            read.push_back(std::make_unique<CIdName>(record.m_CodeStyle, record.m_Libelle));
        });
    });
    if (!done)
        return false;
    AppendAll(read, out);
    return true;
}

// A missing table makes Open raise, which is shown in a box. A missing key answers false silently,
// and the outputs are untouched.
bool CDBQuestionnaire::ReadStyleTexts(std::int32_t key, std::string& name, std::string& calculations) {
    if (!OpenForDefinitions(true, true))
        return false;
    bool found = false;
    const bool done = RunShowingBox([&] {
        CTblStyle table(GetDatabase());
        table.Open();
        found = SeekKey(table, key);
        if (!found)
            return;
        name = table.m_Libelle;
        calculations = table.m_Calculs;
    });
    return done && found;
}

bool CDBQuestionnaire::SaveStyleTexts(std::int32_t& key, const std::string& name, const std::string& calculations) {
    // The same edit-or-add save as the other definitions, with its failures shown through the user
    // interface.
    return SaveDefinition("SaveStyleTexts", true, key, [&](db::Database& database, std::int32_t& written) {
        if (!CTblStyle::CreerTable(database, {m_ui, &m_errorText}))
            return false;
        CTblStyle table(database);
        table.Open();
        const bool adding = EditOrAdd(table, db::Value(written));
        table.m_Libelle = name;
        table.m_Calculs = calculations;
        table.Update();
        if (adding)
            written = table.m_CodeStyle;
        return true;
    });
}

bool CDBQuestionnaire::DeleteStyle(std::int32_t key) {
    return DeleteByKey("DeleteStyle", true, CTblStyle::Layout().name, key);
}

// ---- Stop words -------------------------------------------------------------------------------

bool CDBQuestionnaire::AjouterMotVide(const std::string& word, Message* error) {
    // Writing makes the library when it does not exist yet.
    return RunOnStopWords(true, error, [&](CTblMotVide& table) { AddWordIfAbsent(table, word); });
}

// The list is emptied first, so a failure leaves it empty. Words come in the order of the
// "PrimaryKey" index, starting from its first word.
bool CDBQuestionnaire::LireMotsVides(std::vector<std::string>& words, Message* error) {
    words.clear();
    std::vector<std::string> read;
    const bool done = RunOnStopWords(false, error, [&](CTblMotVide& table) {
        for (; !table.IsEOF(); table.MoveNext())
            read.push_back(table.m_Libelle);
    });
    if (done)
        words = std::move(read);
    return done;
}

// Removals run before additions, all in one transaction. A word found in both lists is deleted and
// then added again, so it ends present.
bool CDBQuestionnaire::SauverMotsVides(const std::vector<std::string>& added, const std::vector<std::string>& removed,
                                       Message* error) {
    return RunOnStopWords(true, error, [&](CTblMotVide& table) {
        for (const std::string& word : removed) {
            if (SeekWord(table, word))
                table.Delete();
        }
        for (const std::string& word : added)
            AddWordIfAbsent(table, word);
    });
}
