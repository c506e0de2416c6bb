#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace db {
class Database;
}
class CContexteEtude;
class CIdName;
class CQuestionEtendue;
class CRecodage;
class CRedressement;
class CStyle;

// The shared library database (an SQLite file, by convention ".bib"): weightings, recodes and
// styles kept for reuse across questionnaires, in the tables and layouts of the questionnaire
// database ("MFW Redressement", "MFW Recode", "MFW Style"), and the stop words ("MotVide"). The
// library in use is the one "Velto.ini" names (the study context's DonnerCheminBibliotheque) when
// there is a file at that name, else "Bibliotheque.bib" in the configuration folder, made with
// its four tables the first time something is written to it. The context's user interface asks
// before a record is overwritten.
//
// Records are filed by label: saving a weighting or a recode whose label is already there asks
// whether to overwrite it, once (No keeps the library as it was and answers false); a style of
// the same label is replaced without asking. The lists, the saves and the reading of a weighting
// create their table when it is missing (a creation failure is shown by the creator); reading a
// recode or a style answers false when its table is missing. Other failures answer false with the
// database's description in GetLastError and show nothing. Each save is one transaction.
class CBibliotheque {
public:
    // Not opened here.
    explicit CBibliotheque(CContexteEtude& context);
    ~CBibliotheque();
    CBibliotheque(const CBibliotheque&) = delete;
    CBibliotheque& operator=(const CBibliotheque&) = delete;

    // ---- The library in use ----
    // The file "Velto.ini" names when there is one at that name, else "Bibliotheque.bib" in the
    // configuration folder; empty when neither is known. A named file that is missing is said
    // once, through the context's user interface, and the default stands in for the rest of the run.
    // A "Velto.ini" that cannot be read names no library, and the default does not stand in: the
    // answer is empty, and `unreadable`, when given, says why.
    static std::string CheminEnUsage(CContexteEtude& context, std::string* unreadable = nullptr);

    // The library in use opened for reading or writing. A library that does not exist yet holds
    // nothing: reading gives no database and no failure; writing makes it first, with its tables,
    // and writes its path to "Velto.ini". A library that cannot be opened (or made) gives no
    // database and the cause, in French; so does a "Velto.ini" that cannot be read, with no path,
    // and a library to write that is the open questionnaire or an open portfolio (ExportTarget).
    struct OpenedLibrary {
        std::unique_ptr<db::Database> database;
        std::string path;
        std::string failure;
    };
    static OpenedLibrary OpenDatabase(CContexteEtude& context, bool writing);

    // Opens the library in use for reading and writing, made first when it does not exist; false,
    // without a message, when it cannot be reached (a locked, damaged or foreign file, a folder
    // where no library can be made), its French text then in GetLastError. An open library is
    // closed first.
    bool Open();
    void Close();
    bool IsOpen() const { return m_database != nullptr; }
    const std::string& GetLastError() const { return m_errorText; }

    // Weightings: (key, label) in label order. Reading gives the weighting the record's name,
    // description and definition text, and leaves its key and total as they were: a weighting
    // taken from the library belongs to the questionnaire it is copied into. Saving stores the
    // label, the description and the definition text, its targets named by their questions' names
    // so that another questionnaire can read them (a scheme without targets keeps its text).
    bool GetWeightingList(std::vector<std::unique_ptr<CIdName>>& out);
    bool ReadWeighting(std::int32_t code, CRedressement& out);
    bool SaveWeighting(const CRedressement& weighting);

    // Recodes: (key, label) in source-question order. Reading makes a new recode of the stored
    // type through the recode factory (null when the record, its table or its type is missing);
    // its grouping is read with the question when one is given, and its key is 0, since it is not
    // stored in the questionnaire yet. Saving writes the grouping built with the source question.
    bool GetRecodeList(std::vector<std::unique_ptr<CIdName>>& out);
    std::unique_ptr<CRecodage> ReadRecode(std::int32_t code, const CQuestionEtendue* question);
    bool SaveRecode(const CRecodage& recode, const CQuestionEtendue& source);

    // Styles: (key, name) in name order. Reading gives the style the record's name and the
    // calculations of its text, and leaves its key as it was: a style taken from the library
    // belongs to the questionnaire it is copied into. Saving refuses a style whose labels or test
    // texts hold ";" or "|" (false, the refusal's text in GetLastError, nothing written), since
    // its text would read back as other calculations. (Both live with CStyle in tabulation/.)
    bool GetStyleList(std::vector<std::unique_ptr<CIdName>>& out);
    bool ReadStyle(std::int32_t code, CStyle& style);
    bool SaveStyle(const CStyle& style);

protected:
    // A style's stored texts, on which the style object builds its reading and saving: its name
    // and its calculations text ("Calculs").
    bool ReadStyleTexts(std::int32_t code, std::string& name, std::string& calculations);
    bool SaveStyleTexts(const std::string& name, const std::string& calculations);

private:
    // Runs one job on the open library, turning a database error into false with its text.
    template <class Job> bool Run(Job&& job);
    // Whether the user lets the record of that label be overwritten.
    bool MayOverwrite(int questionId);

    CContexteEtude& m_context;
    std::unique_ptr<db::Database> m_database;
    std::string m_errorText;
};
