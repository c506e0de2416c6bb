// The tools against what can stand where they read and write: a pipe given as the questionnaire,
// the request or the CSV table, a pipe at a cache's name; a link or a pipe at an export's or a new
// questionnaire's name, and things planted at the names their writer tries. Nothing waits on a
// pipe (each run below is under a watchdog) and nothing is written through a link.
#include "ToolsTestSupport.h"
#include "support/HostileFiles.h"
#include "tools/qesbuild/DemoSurvey.h"
#include "tools/qesformula/Command.h"
#include "tools/qesrun/Command.h"
#include "tools/statrun/StatisticsCommand.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tools_test::TempFolder;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

using Tool = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// Runs a tool in-process under a watchdog that frees it from `pipe` if it waits there.
Outcome RunPromptly(Tool tool, const std::vector<std::string>& arguments, const fs::path& pipe) {
    Outcome run;
    EXPECT_TRUE(hostile::EndsPromptly(pipe, [&] {
        std::ostringstream out;
        std::ostringstream err;
        run.exitCode = tool(arguments, out, err);
        run.out = out.str();
        run.err = err.str();
    }));
    return run;
}

class HostileToolFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        demoFolder = std::make_unique<TempFolder>();
        qesbuild::DemoSurvey::Write(demoFolder->path());
    }
    static void TearDownTestSuite() { demoFolder.reset(); }

    void SetUp() override { ASSERT_EQ(::mkfifo(Pipe().c_str(), 0600), 0); }

    // A copy of the demo, for a test that lets the tools write beside it.
    std::string Demo() {
        const std::string copy = folder.Sub("demo.qes");
        if (!fs::exists(copy))
            fs::copy_file(demoFolder->Sub("demo.qes"), copy);
        return copy;
    }
    std::string Pipe() const { return folder.Sub("tube"); }
    std::string Request(const std::string& text) {
        const std::string path = folder.Sub("requete.req");
        tools_test::WriteText(path, text);
        return path;
    }

    static std::unique_ptr<TempFolder> demoFolder;
    TempFolder folder;
};

std::unique_ptr<TempFolder> HostileToolFilesTest::demoFolder;

TEST_F(HostileToolFilesTest, APipeGivenAsAFileToReadIsRefusedAtOnce) {
    const std::string flat = Request("type tri-simple\nlignes SATISF\n");
    const struct {
        const char* what;
        Tool tool;
        std::vector<std::string> arguments;
        int exitCode;
        std::string error;
    } cases[] = {
        {"the questionnaire of qesrun", &qesrun::Command::Run, {Pipe(), flat}, qesrun::Command::kNoTable,
         "n'est pas un fichier."},
        {"the request of qesrun", &qesrun::Command::Run, {Demo(), Pipe()}, qesrun::Command::kRefused,
         "ce n'est pas un fichier ordinaire"},
        {"the questionnaire of qesformula", &qesformula::Command::Run, {Pipe(), "1"}, qesformula::Command::kNoResult,
         "n'est pas un fichier."},
        {"the table of statistics-run", &statrun::Run, {"pca", Pipe(), "--columns", "1-2"}, 1,
         "ce n'est pas un fichier ordinaire"},
        {"the questionnaire of statistics-run", &statrun::Run, {"mca", Pipe() + ".qes", "--questions", "SEXE"}, 1, ""},
    };
    ASSERT_EQ(::mkfifo((Pipe() + ".qes").c_str(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = RunPromptly(c.tool, c.arguments, c.arguments[0] == "mca" ? Pipe() + ".qes" : Pipe());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

// The dictionary's cache files replaced by pipes: the request answers at once, as without caches.
TEST_F(HostileToolFilesTest, APipeAtACachesNameDoesNotStopTheDictionary) {
    const std::string dictionary =
        Request("type dictionnaire\nlignes SERVICE\nfrequence-minimum 20\nmots-outils 1\ntri frequence\n");
    const Outcome first = RunPromptly(&qesrun::Command::Run, {Demo(), dictionary}, Pipe());
    ASSERT_EQ(first.exitCode, qesrun::Command::kTablesPrinted) << first.err;
    std::vector<fs::path> caches;
    for (const auto& entry : fs::directory_iterator(folder.Sub("demo.dat")))
        if (entry.path().filename().string().starts_with("Dic") || entry.path().filename().string().starts_with("Crp"))
            caches.push_back(entry.path());
    ASSERT_FALSE(caches.empty());
    for (const fs::path& cache : caches) {
        SCOPED_TRACE(cache.filename().string());
        fs::remove(cache);
        ASSERT_EQ(::mkfifo(cache.c_str(), 0600), 0);
        const Outcome again = RunPromptly(&qesrun::Command::Run, {Demo(), dictionary}, cache);
        EXPECT_EQ(again.exitCode, qesrun::Command::kTablesPrinted) << again.err;
        EXPECT_EQ(again.out, first.out);
        EXPECT_FALSE(fs::is_fifo(cache)) << "the cache made again in its place";
    }
}

// The exports are a user's files: a link is followed to the file it names, nothing planted at the
// names the writer tries is touched, a pipe is refused and left as it was.
TEST_F(HostileToolFilesTest, ExportsFollowTheUsersLinkWriteThroughNothingPlantedAndRefuseAPipe) {
    const std::string flat = Request("type tri-simple\nlignes SATISF\n");
    fs::create_directory(folder.Sub("ailleurs"));
    for (const std::string option : {"--txt", "--rtf", "--xlsx"}) {
        SCOPED_TRACE(option);
        const std::string real = folder.Sub("vrai" + option.substr(1));
        const std::string link = folder.Sub("lien" + option.substr(1));
        tools_test::WriteText(real, "export précédent");
        fs::create_symlink(real, link);
        {
            const hostile::PlantedTemporaryNames planted(real, folder.Sub("ailleurs"));
            const Outcome run = RunPromptly(&qesrun::Command::Run, {Demo(), flat, option, link}, Pipe());
            EXPECT_EQ(run.exitCode, qesrun::Command::kTablesPrinted) << run.err;
            planted.Check();
            planted.Remove();
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_NE(tools_test::ReadBytes(real), "export précédent");

        const Outcome refused = RunPromptly(&qesrun::Command::Run, {Demo(), flat, option, Pipe()}, Pipe());
        EXPECT_EQ(refused.exitCode, qesrun::Command::kExportFailed);
        EXPECT_EQ(refused.err, "qesrun: Impossible d'ouvrir le fichier '" + Pipe() +
                                   "' : ce n'est pas un fichier ordinaire (un tube, un périphérique ou une socket).\n");
        EXPECT_TRUE(fs::is_fifo(Pipe()));
    }
}

// qesbuild writes a new questionnaire as a user's file too.
TEST_F(HostileToolFilesTest, ANewQuestionnaireFollowsTheUsersLinkAndRefusesAPipe) {
    fs::create_directory(folder.Sub("vrai"));
    fs::create_directory(folder.Sub("lien"));
    tools_test::WriteText(folder.Sub("vrai/demo.qes"), "ancien");
    fs::create_symlink(folder.Sub("vrai/demo.qes"), folder.Sub("lien/demo.qes"));
    fs::create_directory(folder.Sub("ailleurs"));
    {
        const hostile::PlantedTemporaryNames planted(folder.Sub("vrai/demo.qes"), folder.Sub("ailleurs"));
        qesbuild::DemoSurvey::Write(folder.Sub("lien"));
        planted.Check();
        planted.Remove();
    }
    EXPECT_TRUE(fs::is_symlink(folder.Sub("lien/demo.qes")));
    EXPECT_EQ(tools_test::ReadBytes(folder.Sub("vrai/demo.qes")).rfind("SQLite format 3", 0), 0u);

    fs::create_directory(folder.Sub("tubes"));
    ASSERT_EQ(::mkfifo(folder.Sub("tubes/demo.qes").c_str(), 0600), 0);
    std::string refusal;
    EXPECT_TRUE(hostile::EndsPromptly(folder.Sub("tubes/demo.qes"), [&] {
        try {
            qesbuild::DemoSurvey::Write(folder.Sub("tubes"));
        } catch (const std::runtime_error& error) {
            refusal = error.what();
        }
    }));
    EXPECT_EQ(refusal, "Impossible d'écrire le fichier '" + folder.Sub("tubes/demo.qes") +
                           "' : ce n'est pas un fichier ordinaire (un tube, un périphérique ou une socket).");
    EXPECT_TRUE(fs::is_fifo(folder.Sub("tubes/demo.qes")));
}

} // namespace
