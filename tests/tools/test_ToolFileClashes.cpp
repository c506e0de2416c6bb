// The tools never write onto a file they read nor twice onto one file: qesrun's exports onto its
// request (by its name, a link or a hard link) or onto each other, qesbuild's questionnaire onto
// its description or a record file. Such a run is refused before anything is written: the files
// read keep their bytes and the folder gains nothing. qesbuild replaces an existing questionnaire
// only when told to (--replace).
#include "StoredRequest.h"
#include "ToolsTestSupport.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "tools/qesrun/Command.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qesrun::Command;
using tools_test::Outcome;
using tools_test::ReadBytes;
using tools_test::TempFolder;
using tools_test::WriteText;

constexpr const char* kDescription = R"(questionnaire "Petite enquête" language=fr
language 1036 fr "Français"
question 1 SATISF closed
  caption fr "Satisfaction"
  modality 1 fr "Satisfait"
  modality 2 fr "Insatisfait"
records "reponses.csv"
)";
constexpr const char* kRecords = "Cle1,1;1\n1,1\n2,2\n3,1\n";
constexpr const char* kRequest = "type tri-simple\nlignes SATISF\n";

// Every file of a folder with its bytes (a link by what it names), to see that a run left it as
// it was.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] =
            entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string() : ReadBytes(entry.path());
    return contents;
}

class ToolFileClashes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        survey = std::make_unique<TempFolder>();
        WriteText(survey->Sub("reponses.csv"), kRecords);
        qesbuild::FixtureDescription fixture =
            qesbuild::DescriptionParser::Parse(kDescription, "enquete.txt", survey->path());
        qesbuild::WriteFixture(fixture, survey->Sub("enquete.qes"));
    }
    static void TearDownTestSuite() { survey.reset(); }

    static std::string Questionnaire() { return survey->Sub("enquete.qes"); }

    static std::unique_ptr<TempFolder> survey;
    TempFolder folder;
};

std::unique_ptr<TempFolder> ToolFileClashes::survey;

TEST_F(ToolFileClashes, QesrunRefusesAnExportOntoItsRequestOrOntoAnotherExportBeforeWritingAnything) {
    const std::string request = folder.Sub("requete.req");
    WriteText(request, kRequest);
    const std::string stored = folder.Sub("requete.bin");
    WriteText(stored, tools_test::StoredRequest(Questionnaire(), kRequest));
    fs::create_symlink(request, folder.Sub("lien.req"));
    fs::create_hard_link(request, folder.Sub("dur.req"));
    WriteText(folder.Sub("precedent.txt"), "export précédent");
    fs::create_hard_link(folder.Sub("precedent.txt"), folder.Sub("precedent-dur.rtf"));
    fs::create_directory(folder.Sub("sous"));

    const auto onto = [](const std::string& path) {
        return "qesrun: Le fichier '" + path + "' est lu par la commande : choisissez un autre fichier.\n";
    };
    const auto twice = [](const std::string& path) {
        return "qesrun: Le fichier '" + path +
               "' est déjà la cible d'un autre export : choisissez un autre fichier.\n";
    };
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {"the request by its name", {request, "--txt", request}, onto(request)},
        {"the request by another way of writing its path",
         {request, "--rtf", folder.Sub("sous/../requete.req")},
         onto(folder.Sub("sous/../requete.req"))},
        {"the request by a link", {request, "--rtf", folder.Sub("lien.req")}, onto(folder.Sub("lien.req"))},
        {"the request by a hard link",
         {request, "--xlsx", folder.Sub("dur.req")},
         onto(folder.Sub("dur.req"))},
        {"the stored request", {"--archive", stored, "--txt", stored}, onto(stored)},
        {"two exports onto a new file",
         {request, "--rtf", folder.Sub("x.rtf"), "--txt", folder.Sub("sous/../x.rtf")},
         twice(folder.Sub("sous/../x.rtf"))},
        {"two exports onto hard links of one file",
         {request, "--txt", folder.Sub("precedent.txt"), "--rtf", folder.Sub("precedent-dur.rtf")},
         twice(folder.Sub("precedent.txt"))},
    };
    const std::map<std::string, std::string> before = Contents(folder.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments{Questionnaire()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome run = tools_test::RunTool(&Command::Run, arguments);
        EXPECT_EQ(run.exitCode, Command::kRefused);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(Contents(folder.path()), before) << "a file written or changed";
    }
    // The same exports onto files of their own are written.
    const Outcome written =
        tools_test::RunTool(&Command::Run, {Questionnaire(), request, "--rtf", folder.Sub("x.rtf"), "--txt",
                                            folder.Sub("x.txt")});
    EXPECT_EQ(written.exitCode, Command::kTablesPrinted) << written.err;
    EXPECT_TRUE(fs::exists(folder.Sub("x.rtf")));
    EXPECT_TRUE(fs::exists(folder.Sub("x.txt")));
}

// qesbuild, run as a shell runs it, in each of its three forms: an existing questionnaire is
// replaced only with --replace; without it the file keeps its bytes, and a link there its file.
TEST_F(ToolFileClashes, QesbuildReplacesAnExistingQuestionnaireOnlyWhenToldTo) {
    WriteText(folder.Sub("enquete.txt"), kDescription);
    WriteText(folder.Sub("reponses.csv"), kRecords);
    fs::create_directory(folder.Sub("demo"));
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string target;
    } forms[] = {
        {"a description", {folder.Sub("enquete.txt"), folder.Sub("sortie.qes")}, folder.Sub("sortie.qes")},
        {"a synthetic survey",
         {"synthetic", folder.Sub("synthese.qes"), "--interviews", "5", "--questions", "2", "--seed", "1"},
         folder.Sub("synthese.qes")},
        {"the demo", {"demo", folder.Sub("demo")}, folder.Sub("demo/demo.qes")},
    };
    constexpr const char* kAnalystsWork = "le questionnaire de l'analyste";
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        WriteText(form.target, kAnalystsWork);
        const Outcome refused = tools_test::RunProgram("qesbuild", form.arguments, folder);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "qesbuild: Le fichier '" + form.target +
                                   "' existe déjà : ajoutez --replace pour le remplacer.\n");
        EXPECT_EQ(ReadBytes(form.target), kAnalystsWork);

        // A link at the name stands for the file it names: neither is touched.
        fs::remove(form.target);
        fs::create_symlink(folder.Sub("vrai.qes"), form.target);
        WriteText(folder.Sub("vrai.qes"), kAnalystsWork);
        EXPECT_EQ(tools_test::RunProgram("qesbuild", form.arguments, folder).exitCode, 1);
        EXPECT_TRUE(fs::is_symlink(form.target));
        EXPECT_EQ(ReadBytes(folder.Sub("vrai.qes")), kAnalystsWork);
        fs::remove(form.target);
        WriteText(form.target, kAnalystsWork);

        std::vector<std::string> replacing = form.arguments;
        replacing.push_back("--replace");
        const Outcome replaced = tools_test::RunProgram("qesbuild", replacing, folder);
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
        EXPECT_EQ(replaced.err, "");
        EXPECT_EQ(ReadBytes(form.target).rfind("SQLite format 3", 0), 0u);
    }
    // --replace may stand first, and a new file needs no option.
    const Outcome first = tools_test::RunProgram(
        "qesbuild", {"--replace", folder.Sub("enquete.txt"), folder.Sub("sortie.qes")}, folder);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    const Outcome fresh =
        tools_test::RunProgram("qesbuild", {folder.Sub("enquete.txt"), folder.Sub("nouveau.qes")}, folder);
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
}

TEST_F(ToolFileClashes, QesbuildRefusesToWriteOntoItsDescriptionOrARecordFileEvenWithReplace) {
    WriteText(folder.Sub("enquete.txt"), kDescription);
    WriteText(folder.Sub("reponses.csv"), kRecords);
    fs::create_symlink(folder.Sub("enquete.txt"), folder.Sub("lien.qes"));
    const std::map<std::string, std::string> before = Contents(folder.path());
    for (const std::string& target :
         {folder.Sub("enquete.txt"), folder.Sub("lien.qes"), folder.Sub("reponses.csv")}) {
        SCOPED_TRACE(target);
        const Outcome run =
            tools_test::RunProgram("qesbuild", {folder.Sub("enquete.txt"), target, "--replace"}, folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "qesbuild: Le fichier '" + target +
                               "' est lu par la commande : choisissez un autre fichier.\n");
        std::map<std::string, std::string> after = Contents(folder.path());
        after.erase("qesbuild.out");
        after.erase("qesbuild.err");
        EXPECT_EQ(after, before);
    }
}

// A file that comes to the name while the questionnaire is being written is kept: the writer puts
// its file in place only where nothing stands, and leaves nothing of its own behind.
TEST_F(ToolFileClashes, AQuestionnaireThatAppearsMeanwhileIsNotReplaced) {
    qesbuild::FixtureDescription fixture =
        qesbuild::DescriptionParser::Parse(kDescription, "enquete.txt", survey->path());
    const std::string target = folder.Sub("sortie.qes");
    try {
        qesbuild::QesWriter writer(target, *fixture.questionnaire, fixture.fileVersion, fixture.interviewers,
                                   qesbuild::ExistingFile::Keep);
        WriteText(target, "venu entre-temps");
        writer.Commit();
        ADD_FAILURE() << "the file that came meanwhile was replaced";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Le fichier '" + target + "' existe déjà : ajoutez --replace pour le remplacer.");
    }
    EXPECT_EQ(ReadBytes(target), "venu entre-temps");
    EXPECT_EQ((std::map<std::string, std::string>{{"sortie.qes", "venu entre-temps"}}),
              Contents(folder.path()));
}

} // namespace
