// qesrun's dictionary without the stop words (`mots-outils 0`) when the stop-word library cannot
// give them: each state of a library that cannot be read is said on the error stream, in French,
// and no table comes out, since one would pass for a dictionary without its stop words. The same
// when "Velto.ini", which names the library, cannot be read: which library is meant is not known.
// The check of a "Velto.ini" the user may not read runs once in a process of the unprivileged
// user "nobody" (setpriv) when run as root, since root reads any file.
#include "ToolsTestSupport.h"
#include "app/TblMotVide.h"
#include "platform/files/FileError.h"
#include "support/HostileFiles.h"
#include "support/ShellCommand.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "tools/qesrun/Command.h"
#include "support/ExecuteSql.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using qesrun::Command;
using tools_test::TempFolder;

constexpr const char* kSurvey = R"(
questionnaire "Animaux" language=fr
language 1036 fr "Français"
question 1 AVIS open
records
Cle1,1;1
1,"le chat et le chien"
2,"Le chat dort"
3,"un chien et un chat"
4,"oiseau"
end
)";

// Every form of the answers with its count, as the dictionary lists them by text.
constexpr const char* kAllForms[] = {"chat", "chien", "dort", "et", "le", "oiseau", "un"};
constexpr const char* kStopWords[] = {"et", "le", "un"};

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Sets the settings folder of the run ($XDG_CONFIG_HOME/Morvane) for the life of the object.
class ConfigurationHome {
public:
    explicit ConfigurationHome(const std::string& home) {
        const char* saved = std::getenv("XDG_CONFIG_HOME");
        had_ = saved != nullptr;
        previous_ = had_ ? saved : "";
        ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    }
    ~ConfigurationHome() {
        if (had_)
            ::setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    ConfigurationHome(const ConfigurationHome&) = delete;
    ConfigurationHome& operator=(const ConfigurationHome&) = delete;

private:
    bool had_ = false;
    std::string previous_;
};

class QesrunStopWordLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(kSurvey, "animaux.txt", {});
        qesbuild::WriteFixture(fixture, folder.Sub("animaux.qes"));
        std::filesystem::create_directories(Settings());
    }

    std::string Settings() const { return folder.Sub("config/Morvane"); }
    std::string Library() const { return folder.Sub("mots.bib"); }

    void NameLibrary(const std::string& path) const {
        tools_test::WriteText(Settings() + "/Velto.ini", "[Bibliotheque]\nChemin=" + path + "\n");
    }

    // A library of the program's layout holding the three stop words and enough other words to
    // fill pages of the table and of its index beyond the first.
    void WriteLibrary() const { WriteLibrary(Library()); }
    static void WriteLibrary(const std::string& path) {
        std::filesystem::remove_all(path);
        db::Database library(path, db::Database::Access::ReadWrite, db::Database::Creation::CreateIfMissing);
        ASSERT_TRUE(CTblMotVide::CreerTable(library));
        db::Transaction transaction(library);
        CTblMotVide table(library);
        table.Open();
        for (const char* word : kStopWords) {
            table.AddNew();
            table.m_Libelle = word;
            table.Update();
        }
        for (int i = 0; i < 3000; ++i) {
            table.AddNew();
            table.m_Libelle = "mot" + std::to_string(i);
            table.Update();
        }
        transaction.commit();
    }

    Outcome Dictionary(const char* stopWords) const { return Dictionary(folder.path().string(), stopWords); }

public:
    // The dictionary of the questionnaire of `where`, with the settings folder of `where`.
    static Outcome Dictionary(const std::string& where, const char* stopWords) {
        const std::string request = where + "/request.req";
        tools_test::WriteText(request, std::string("type dictionnaire\nlignes AVIS\nmots-outils ") + stopWords + "\n");
        const ConfigurationHome home(where + "/config");
        std::ostringstream out;
        std::ostringstream err;
        Outcome run;
        run.exitCode = Command::Run({where + "/animaux.qes", request}, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    // What a "Velto.ini" that cannot be read for `cause` makes of the dictionary without the stop
    // words: no table, and the reason on the error stream.
    static void ExpectVeltoIniSaid(const std::string& where, const std::string& cause) {
        const Outcome run = Dictionary(where, "0");
        EXPECT_EQ(run.exitCode, Command::kNoTable);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(SaysOnly(run.err, "Les mots outils ne peuvent pas être enlevés, car le fichier '" + where +
                                          "/config/Morvane/Velto.ini' qui nomme la bibliothèque ne peut pas être lu : " +
                                          cause + "."))
            << run.err;
        // Nothing stands in for the library it names.
        EXPECT_FALSE(std::filesystem::exists(where + "/config/Morvane/Bibliotheque.bib"));
    }

protected:

    // One line on the error stream, from qesrun, ending with the message (its kind may come first).
    static bool SaysOnly(const std::string& err, const std::string& message) {
        const std::string line = message + "\n";
        return err.rfind("qesrun: ", 0) == 0 && err.size() >= line.size() &&
               err.compare(err.size() - line.size(), line.size(), line) == 0 &&
               std::count(err.begin(), err.end(), '\n') == 1;
    }

    static std::vector<std::string> Listed(const std::string& out) {
        std::vector<std::string> forms;
        for (const char* form : kAllForms)
            if (out.find(std::string("\n") + form + '\t') != std::string::npos)
                forms.push_back(form);
        return forms;
    }

    TempFolder folder;
};

TEST_F(QesrunStopWordLibrary, AReadableLibraryTakesItsWordsOutOfTheDictionary) {
    WriteLibrary();
    NameLibrary(Library());
    const Outcome listed = Dictionary("1");
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(Listed(listed.out), (std::vector<std::string>(std::begin(kAllForms), std::end(kAllForms))));
    const Outcome without = Dictionary("0");
    ASSERT_EQ(without.exitCode, 0) << without.err;
    EXPECT_EQ(Listed(without.out), (std::vector<std::string>{"chat", "chien", "dort", "oiseau"}));
    EXPECT_EQ(without.err, "");
}

// Each state, built over a good library; the cause is checked where this program words it, and
// only its presence where the system's or the database's reading gives it.
TEST_F(QesrunStopWordLibrary, ALibraryThatCannotBeReadIsSaidAndGivesNoTable) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string cause; // empty: any
    };
    const std::string path = Library();
    const auto bytes = [&] { return tools_test::ReadBytes(path); };
    const auto rewrite = [&](const std::string& content) {
        std::filesystem::remove(path);
        tools_test::WriteText(path, content);
    };
    const Case cases[] = {
        {"coupée de moitié", [&] { std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2); },
         "le fichier est endommagé"},
        // 600 bytes zeroed inside a page of the table or of its index, past its header: a plain walk
        // of the words may still go through without an error.
        {"une page abîmée",
         [&] {
             std::string content = bytes();
             const std::size_t page = 4096 * (content.size() / 4096 / 2);
             content.replace(page + 1000, 600, std::string(600, '\0'));
             rewrite(content);
         },
         "le fichier est endommagé"},
        {"un dossier",
         [&] {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         ""},
        {"un lien vers /dev/zero",
         [&] {
             std::filesystem::remove(path);
             std::filesystem::create_symlink("/dev/zero", path);
         },
         ""},
        {"sans la table", [&] { test_support::ExecuteSql(path, "DROP TABLE MotVide"); },
         "elle n'a pas de table des mots outils (\"MotVide\")"},
        {"la colonne renommée", [&] { test_support::ExecuteSql(path, "ALTER TABLE MotVide RENAME COLUMN Libelle TO Mot"); },
         "sa table des mots outils (\"MotVide\") n'a pas la forme attendue (le champ \"Libelle\" et son index)"},
        {"sans son index", [&] { test_support::ExecuteSql(path, "DROP INDEX \"MotVide.PrimaryKey\""); },
         "sa table des mots outils (\"MotVide\") n'a pas la forme attendue (le champ \"Libelle\" et son index)"},
        {"un fichier vide", [&] { rewrite(""); }, "elle n'a pas de table des mots outils (\"MotVide\")"},
        {"un texte", [&] { rewrite("le\net\nun\n"); }, "le fichier n'est pas une base de données"},
    };
    NameLibrary(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path);
        WriteLibrary();
        c.damage();
        const Outcome run = Dictionary("0");
        EXPECT_EQ(run.exitCode, Command::kNoTable);
        EXPECT_EQ(run.out, "");
        const std::string said =
            "Les mots outils ne peuvent pas être enlevés : la bibliothèque '" + path + "' ne peut pas être lue (";
        if (c.cause.empty()) {
            const std::size_t at = run.err.find(said);
            ASSERT_NE(at, std::string::npos) << run.err;
            EXPECT_TRUE(SaysOnly(run.err, run.err.substr(at, run.err.size() - at - 1))) << run.err;
            EXPECT_EQ(run.err.substr(run.err.size() - 3), ").\n");
        } else {
            EXPECT_TRUE(SaysOnly(run.err, said + c.cause + ").")) << run.err;
        }
        // The same library does not stand in the way of a dictionary that keeps the stop words.
        EXPECT_EQ(Dictionary("1").exitCode, 0);
    }
}

// Another program holds the library locked for writing: the reading waits its turn for a while,
// then says so.
TEST_F(QesrunStopWordLibrary, ALibraryHeldLockedIsSaid) {
    WriteLibrary();
    NameLibrary(Library());
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(Library().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; DELETE FROM MotVide WHERE Libelle = 'le';", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    const Outcome run = Dictionary("0");
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(run.exitCode, Command::kNoTable);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(SaysOnly(run.err, "Les mots outils ne peuvent pas être enlevés : la bibliothèque '" + Library() +
                                      "' ne peut pas être lue (le fichier est occupé par un autre programme)."))
        << run.err;
}

// "Velto.ini" names a library that is not there: the library of the settings folder stands in,
// and the run says so before its table.
TEST_F(QesrunStopWordLibrary, AMissingNamedLibraryIsSaidAndTheDefaultStandsIn) {
    const std::string missing = folder.Sub("ailleurs/mots.bib");
    NameLibrary(missing);
    const Outcome run = Dictionary("0");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(SaysOnly(run.err, "La bibliothèque '" + missing + "' que nomme Velto.ini n'existe pas : la bibliothèque '" +
                                      Settings() + "/Bibliotheque.bib' est utilisée à sa place."))
        << run.err;
    // The default holds no word yet: every form is listed, and reading made no library.
    EXPECT_EQ(Listed(run.out), (std::vector<std::string>(std::begin(kAllForms), std::end(kAllForms))));
    EXPECT_FALSE(std::filesystem::exists(Settings() + "/Bibliotheque.bib"));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// "Velto.ini" is there but is no file to read: a pipe (under a watchdog) or a folder.
TEST_F(QesrunStopWordLibrary, AVeltoIniThatIsNoFileIsSaidAndGivesNoTable) {
    WriteLibrary();
    const std::string ini = Settings() + "/Velto.ini";
    const struct {
        const char* what;
        std::function<void()> plant;
        int error;
    } cases[] = {
        {"un tube", [&] { ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0); }, FileError::kNotRegularFile},
        {"un dossier", [&] { std::filesystem::create_directory(ini); }, EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(ini);
        c.plant();
        EXPECT_TRUE(hostile::EndsPromptly(ini, [&] { ExpectVeltoIniSaid(folder.path().string(), FileError::Text(c.error)); }));
        // The dictionary that keeps the stop words needs no library.
        EXPECT_EQ(Dictionary("1").exitCode, 0);
    }
}

constexpr const char* kUnreadableIniVariable = "MORVANE_VELTO_INI_ILLISIBLE";

// The checks, by a user who may not read the "Velto.ini" of the folder named by the variable;
// skipped when it is not set.
TEST(QesrunVeltoIniUnreadable, ChecksOfAUserWhoMayNotReadIt) {
    const char* where = std::getenv(kUnreadableIniVariable);
    if (where == nullptr)
        GTEST_SKIP() << "run by QesrunStopWordLibrary.AVeltoIniTheUserMayNotReadIsSaid";
    QesrunStopWordLibrary::ExpectVeltoIniSaid(where, FileError::Text(EACCES));
}

TEST_F(QesrunStopWordLibrary, AVeltoIniTheUserMayNotReadIsSaid) {
    WriteLibrary();
    NameLibrary(Library());
    ASSERT_EQ(Dictionary("1").exitCode, 0); // the lexical caches made once, for the other user to read
    const std::string ini = Settings() + "/Velto.ini";
    ASSERT_EQ(::chmod(ini.c_str(), 0), 0);
    if (::geteuid() != 0) {
        ExpectVeltoIniSaid(folder.path().string(), FileError::Text(EACCES));
        return;
    }
    if (::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "setpriv is needed to check as an unprivileged user";
    // The other user reaches every file but "Velto.ini", and may write the request beside them.
    for (const std::string& path : {folder.path().string(), folder.Sub("config"), Settings()})
        ::chmod(path.c_str(), 0777);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (entry.path() != ini)
            ::chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    int status = 0;
    const std::string output =
        RunShell("env " + std::string(kUnreadableIniVariable) + "='" + folder.path().string() +
                     "' setpriv --reuid=nobody --regid=nogroup --clear-groups " + self +
                     " --gtest_filter=QesrunVeltoIniUnreadable.ChecksOfAUserWhoMayNotReadIt",
                 status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// A "Velto.ini" that can be read but names no library: the library of the settings folder is the
// one in use, and its stop words are taken out of the dictionary.
TEST_F(QesrunStopWordLibrary, AVeltoIniNamingNoLibraryTakesTheLibraryOfTheSettingsFolder) {
    WriteLibrary(Settings() + "/Bibliotheque.bib");
    for (const char* text : {"", "; rien\n", "[Bibliotheque]\nChemin=\n", "[Autre]\nChemin=" "/ailleurs.bib\n"}) {
        SCOPED_TRACE(text);
        tools_test::WriteText(Settings() + "/Velto.ini", text);
        const Outcome run = Dictionary("0");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(Listed(run.out), (std::vector<std::string>{"chat", "chien", "dort", "oiseau"}));
    }
}

} // namespace
