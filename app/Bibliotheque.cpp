/*
 * Finds, opens and, when needed, creates the shared library database, then reads and writes its
 * weighting, recode and style records. CheminEnUsage picks the file, OpenDatabase opens it and may
 * build it with its four tables through CreateLibrary, and CBibliotheque keeps the open database
 * between Open and Close. Every record operation goes through Run, which refuses when nothing is
 * open and turns exceptions into false with their text in m_errorText. Weighting and recode saves
 * look up the label first, outside any transaction, and ask before overwriting. Only then do they
 * create the table, seek the label again and edit or add inside one transaction. The lists fill a
 * local vector and hand it to `out` only on success, so a failed list leaves `out` untouched.
 */
#include "app/Bibliotheque.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/ExportTarget.h"
#include "app/IdName.h"
#include "app/IniFile.h"
#include "app/Message.h"
#include "app/ProgramTable.h"
#include "app/Recodage.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "app/TblMotVide.h"
#include "app/TblRecode.h"
#include "app/TblRedressement.h"
#include "app/TblStyle.h"
#include "app/UserInterface.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Transaction.h"
#include "platform/files/FileError.h"
#include "platform/files/FileWriter.h"
#include "platform/questionnaire/DBStructure.h"

namespace {

// Index used to seek a record by its code; label lookups use "Libelle" or "Index1" instead.
constexpr const char* kPrimaryKey = "PrimaryKey";
constexpr const char* kDefaultLibraryName = "Bibliotheque.bib";
// Where the path of the default library is recorded once it has been opened for writing.
constexpr const char* kIniFileName = "Velto.ini";
constexpr const char* kLibrarySection = "Bibliotheque";
constexpr const char* kLibraryKey = "Chemin";

// Whether something is at that name: a file, a folder, a device, a link to one. What cannot even
// be looked at counts as there, so that opening it says why.
bool Present(const std::string& path) {
    // The error_code overload never throws, so an unreadable name ends up in the checks below
    // rather than as an exception.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return false;
    // Any other error, such as a denied permission, counts as present, so the later open fails
    // with that cause instead of a new library being made over it.
    return !error || (error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory);
}

// "Bibliotheque.bib" in the configuration folder; empty without one.
std::string StandardPath(const CContexteEtude& context) {
    // No configuration folder gives an empty path, which the callers treat as having no default
    // library.
    const std::string folder = context.DonnerDossierConfiguration();
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / kDefaultLibraryName).string();
}

// Makes the library with its four tables under a temporary name of the one file writer, then puts
// it in place unless another program made it meanwhile (that one is kept): a failure leaves
// nothing at the target, and what a run killed on the way leaves is swept as every writer's is.
// The cause, in French, on failure.
bool CreateLibrary(const std::string& path, std::string& failure) {
    // Errors from create_directories are ignored: OpenFolder below reports a folder that still
    // cannot be written.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    FileWriter file(path);
    if (!file.OpenFolder()) {
        failure = StringTable::Format(Message(StringTable::kBibliothequeDossierNonInscriptible, {folder.string()}));
        return false;
    }
    // Unlike the member functions' reports, this one passes no user interface, so a table that
    // cannot be made only sets `failure`.
    const CreationReport report{nullptr, &failure};
    bool created = false;
    try {
        // Closed before the file is put in place.
        db::Database database(file.TemporaryPath().string(), db::Database::Access::ReadWrite,
                              db::Database::Creation::CreateIfMissing);
        // The chain stops at the first table that cannot be made, leaving `created` false.
        created = CTblMotVide::CreerTable(database, report) && CTblRedressement::CreerTable(database, report) &&
                  CTblRecode::CreerTable(database, report) && CTblStyle::CreerTable(database, report);
    } catch (const db::DbException& error) {
        failure = error.cause();
    }
    // CommitIfAbsent failing with EEXIST means another program put a library there meanwhile; that
    // file is kept and counts as success.
    if (created && (file.CommitIfAbsent() || file.Error() == EEXIST))
        return true;
    // Any other outcome removes the temporary file, so nothing is left at the target.
    file.Discard();
    // A commit can fail without a database error; the unwritable-folder text then stands as the
    // cause.
    if (failure.empty())
        failure = StringTable::Format(Message(StringTable::kBibliothequeDossierNonInscriptible, {folder.string()}));
    return false;
}

// The recode layout of the newest questionnaire files: the library is written as they are.
int NewestFileVersion() {
    int major = 0;
    int minor = 0;
    CDBStructure::GetNewestFileVersion(major, minor);
    // Packs the version pair into the single number the recode table takes.
    return major * 100 + minor;
}

// Appends (key, label) for every record of the table in the order of the index.
template <class Table, class Key>
void ListLabels(Table& table, const char* index, Key key, std::vector<std::unique_ptr<CIdName>>& read) {
    // Records are appended in the order of `index`; `key` pulls the code field that belongs with
    // each label.
    table.Open();
    table.SetCurrentIndex(index);
    for (; !table.IsEOF(); table.MoveNext())
        read.push_back(std::make_unique<CIdName>(key(table), table.m_Libelle));
}

// Leaves the table positioned on the matching record when found, so a following Edit changes that
// record.
bool SeekLabel(ProgramRecordset& table, const char* index, const std::string& label) {
    table.SetCurrentIndex(index);
    return table.Seek("=", {db::Value(label)});
}

// Moves the entries, leaving `read` holding null pointers.
void AppendAll(std::vector<std::unique_ptr<CIdName>>& read, std::vector<std::unique_ptr<CIdName>>& out) {
    for (auto& entry : read)
        out.push_back(std::move(entry));
}

} // namespace

// Only keeps the context; m_database stays empty until Open succeeds.
CBibliotheque::CBibliotheque(CContexteEtude& context) : m_context(context) {}

CBibliotheque::~CBibliotheque() = default;

// ---- The library in use -----------------------------------------------------------------------

std::string CBibliotheque::CheminEnUsage(CContexteEtude& context, std::string* unreadable) {
    std::string why;
    const std::string named = context.DonnerCheminBibliotheque(&why);
    // A non-empty `why` means "Velto.ini" could not be read; the default is not used, and an empty
    // path is answered.
    if (!why.empty()) {
        if (unreadable != nullptr)
            *unreadable = why;
        return {};
    }
    // A named file that exists is used as it is, with no message.
    if (!named.empty() && Present(named))
        return named;
    const std::string standard = StandardPath(context);
    // Without a configuration folder there is no default, so the named path comes back even when
    // nothing is at it.
    if (standard.empty())
        return named;
    // The warning appears only when a different file was named; an empty name moves to the default
    // silently.
    if (!named.empty() && named != standard) {
        context.GetUserInterface().ShowMessage(Message(StringTable::kBibliothequeRemplacee, {named, standard}),
                                               UserInterface::Icon::Warning);
        context.libraryPath = standard;
    }
    return standard;
}

CBibliotheque::OpenedLibrary CBibliotheque::OpenDatabase(CContexteEtude& context, bool writing) {
    OpenedLibrary library;
    // `failure` is filled here only when "Velto.ini" cannot be read.
    library.path = CheminEnUsage(context, &library.failure);
    if (library.path.empty()) {
        // For writing, an empty path with no other cause means no settings folder is known; for
        // reading it is just "nothing yet".
        if (writing && library.failure.empty())
            library.failure = StringTable::Text(StringTable::kBibliothequeSansDossierReglages);
        return library;
    }
    // The library shares the names of its tables with the questionnaire's: written into the open
    // questionnaire (or an open portfolio), it would change the analyst's own definitions.
    if (writing) {
        // Refus gives a message when the library path is the open questionnaire or an open
        // portfolio.
        if (const std::optional<Message> refused = ExportTarget::Refus(library.path, context.questionnairePath)) {
            library.failure = StringTable::Format(*refused);
            return library;
        }
    }
    if (!Present(library.path)) {
        // A library that does not exist yet is read as holding nothing: the path is known, but
        // there is no database and no failure.
        if (!writing)
            return library;
        if (!CreateLibrary(library.path, library.failure))
            return library;
        // A newly made library becomes the context's library path.
        context.libraryPath = library.path;
    }
    try {
        library.database = std::make_unique<db::Database>(
            library.path, writing ? db::Database::Access::ReadWrite : db::Database::Access::ReadOnly);
    } catch (const db::DbException& error) {
        // A file that cannot be opened leaves `database` null with the database's cause.
        library.failure = error.cause();
    }
    // Only the default library's path is recorded, and only when the ini holds another value; the
    // outcome of the write is not checked.
    if (library.database && writing && library.path == StandardPath(context)) {
        // The library works without it (the default is found again at its place): a failure
        // to write it is not the analyst's.
        const std::filesystem::path ini = std::filesystem::path(context.DonnerDossierConfiguration()) / kIniFileName;
        if (IniFile::ReadValue(ini, kLibrarySection, kLibraryKey, {}) != library.path)
            IniFile::WriteValue(ini, kLibrarySection, kLibraryKey, library.path);
    }
    return library;
}

bool CBibliotheque::Open() {
    // Closing first means a failed Open leaves the library closed rather than on the previous
    // file.
    Close();
    OpenedLibrary library = OpenDatabase(m_context, true);
    m_database = std::move(library.database);
    if (m_database)
        return true;
    // m_errorText is set only on failure; a successful Open leaves the previous text in place.
    m_errorText = library.failure;
    return false;
}

void CBibliotheque::Close() { m_database.reset(); }

template <class Job>
bool CBibliotheque::Run(Job&& job) {
    if (!m_database) {
        m_errorText = StringTable::Text(StringTable::kOuvrirBibliotheque);
        return false;
    }
    try {
        // A job that answers false on its own keeps whatever text it or its table creator left in
        // m_errorText.
        return job(*m_database);
    } catch (const db::DbException& error) {
        m_errorText = error.cause();
    } catch (const std::exception& error) {
        // Other exceptions, such as those from the file layer, are described through
        // FileError::Reason.
        m_errorText = FileError::Reason(error);
    }
    return false;
}

bool CBibliotheque::MayOverwrite(int questionId) {
    // `questionId` is a StringTable message id; true only when the user answers Yes.
    return m_context.GetUserInterface().AskYesNo(Message(questionId));
}

// ---- Weightings -------------------------------------------------------------------------------

bool CBibliotheque::GetWeightingList(std::vector<std::unique_ptr<CIdName>>& out) {
    std::vector<std::unique_ptr<CIdName>> read;
    const bool done = Run([&](db::Database& database) {
        // Creates the table when it is missing; a failure is reported to the user interface and
        // m_errorText.
        if (!CTblRedressement::CreerTable(database, {&m_context.GetUserInterface(), &m_errorText}))
            return false;
        CTblRedressement table(database);
        // The "Libelle" index gives the list in label order.
        ListLabels(table, "Libelle", [](CTblRedressement& t) { return t.m_CodeRedressement; }, read);
        return true;
    });
    if (done)
        AppendAll(read, out);
    return done;
}

bool CBibliotheque::ReadWeighting(std::int32_t code, CRedressement& out) {
    return Run([&](db::Database& database) {
        if (!CTblRedressement::CreerTable(database, {&m_context.GetUserInterface(), &m_errorText}))
            return false;
        CTblRedressement table(database);
        table.Open();
        table.SetCurrentIndex(kPrimaryKey);
        // An unknown code answers false and leaves `out` unchanged; on a match only the name,
        // description and definition are set.
        if (!table.Seek("=", {db::Value(code)}))
            return false;
        out.name = table.m_Libelle;
        out.description = table.m_Description;
        out.definition = table.m_Valeurs;
        return true;
    });
}

bool CBibliotheque::SaveWeighting(const CRedressement& weighting) {
    return Run([&](db::Database& database) {
        // Asked before the write begins, so that the library is not held while the user thinks.
        if (database.tableExists(CTblRedressement::Layout().name)) {
            CTblRedressement table(database);
            table.Open();
            if (SeekLabel(table, "Libelle", weighting.name) && !MayOverwrite(StringTable::kEcraserRedressement))
                return false;
        }
        // Table creation and the record write share this transaction, committed only when both
        // have succeeded.
        db::Transaction transaction(database);
        if (!CTblRedressement::CreerTable(database, {&m_context.GetUserInterface(), &m_errorText}))
            return false;
        {
            CTblRedressement table(database);
            table.Open();
            // The label is sought again inside the transaction: an accepted match is edited, and a
            // new label is added with a zero total.
            if (SeekLabel(table, "Libelle", weighting.name)) {
                table.Edit();
            } else {
                table.AddNew();
                table.m_NTotal = 0.0;
            }
            table.m_Libelle = weighting.name;
            table.m_Description = weighting.description;
            table.m_Valeurs = weighting.EcrireValeurs(m_context, true);
            table.Update();
        }
        transaction.commit();
        return true;
    });
}

// ---- Recodes ----------------------------------------------------------------------------------

bool CBibliotheque::GetRecodeList(std::vector<std::unique_ptr<CIdName>>& out) {
    std::vector<std::unique_ptr<CIdName>> read;
    const bool done = Run([&](db::Database& database) {
        if (!CTblRecode::CreerTable(database, {&m_context.GetUserInterface(), &m_errorText}))
            return false;
        // The newest layout is used so that the records match the current questionnaire files.
        CTblRecode table(database, NewestFileVersion());
        ListLabels(table, "Index1", [](CTblRecode& t) { return t.m_CodeRecodage; }, read);
        return true;
    });
    if (done)
        AppendAll(read, out);
    return done;
}

std::unique_ptr<CRecodage> CBibliotheque::ReadRecode(std::int32_t code, const CQuestionEtendue* question) {
    std::unique_ptr<CRecodage> recode;
    Run([&](db::Database& database) {
        // Reading never creates the table: a missing one gives a null recode.
        if (!CTblRecode::ExisteTable(database))
            return false;
        CTblRecode table(database, NewestFileVersion());
        table.Open();
        table.SetCurrentIndex(kPrimaryKey);
        if (!table.Seek("=", {db::Value(code)}))
            return false;
        // The factory chooses the class from the stored type; an unknown type gives null and the
        // read fails.
        recode = CRecodage::CreerRecodage(table.m_Type, &m_context);
        if (!recode)
            return false;
        // `question` may be null, in which case the grouping is read without it.
        CDBQuestionnaire::LireChampsRecodage(table, m_context, question, *recode);
        recode->id = 0;
        return true;
    });
    return recode;
}

bool CBibliotheque::SaveRecode(const CRecodage& recode, const CQuestionEtendue& source) {
    return Run([&](db::Database& database) {
        // Computed once so that the overwrite check and the write use the same layout.
        const int version = NewestFileVersion();
        if (CTblRecode::ExisteTable(database)) {
            CTblRecode table(database, version);
            table.Open();
            if (SeekLabel(table, "Libelle", recode.label) && !MayOverwrite(StringTable::kEcraserRecodage))
                return false;
        }
        db::Transaction transaction(database);
        if (!CTblRecode::CreerTable(database, {&m_context.GetUserInterface(), &m_errorText}))
            return false;
        {
            CTblRecode table(database, version);
            table.Open();
            if (SeekLabel(table, "Libelle", recode.label))
                table.Edit();
            else
                table.AddNew();
            // The grouping stored is the one the recode builds from `source`.
            CDBQuestionnaire::EcrireChampsRecodage(recode, recode.GetRegroupement(source), m_context, table);
            table.Update();
        }
        transaction.commit();
        return true;
    });
}

// ---- Styles -----------------------------------------------------------------------------------

bool CBibliotheque::GetStyleList(std::vector<std::unique_ptr<CIdName>>& out) {
    std::vector<std::unique_ptr<CIdName>> read;
    const bool done = Run([&](db::Database& database) {
        if (!CTblStyle::CreerTable(database, {&m_context.GetUserInterface(), &m_errorText}))
            return false;
        CTblStyle table(database);
        ListLabels(table, "Index1", [](CTblStyle& t) { return t.m_CodeStyle; }, read);
        return true;
    });
    if (done)
        AppendAll(read, out);
    return done;
}

bool CBibliotheque::ReadStyleTexts(std::int32_t code, std::string& name, std::string& calculations) {
    return Run([&](db::Database& database) {
        if (!CTblStyle::ExisteTable(database))
            return false;
        CTblStyle table(database);
        table.Open();
        table.SetCurrentIndex(kPrimaryKey);
        if (!table.Seek("=", {db::Value(code)}))
            return false;
        name = table.m_Libelle;
        calculations = table.m_Calculs;
        return true;
    });
}

bool CBibliotheque::SaveStyleTexts(const std::string& name, const std::string& calculations) {
    return Run([&](db::Database& database) {
        // Styles are never asked about: the transaction opens at once, and a record found by name
        // on "Index1" is simply replaced.
        db::Transaction transaction(database);
        if (!CTblStyle::CreerTable(database, {&m_context.GetUserInterface(), &m_errorText}))
            return false;
        {
            CTblStyle table(database);
            table.Open();
            if (SeekLabel(table, "Index1", name))
                table.Edit();
            else
                table.AddNew();
            table.m_Libelle = name;
            table.m_Calculs = calculations;
            table.Update();
        }
        transaction.commit();
        return true;
    });
}
