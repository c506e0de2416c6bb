// A questionnaire a tool cannot open is said once, with its reason, on one line of the error
// stream: by every tool and every mode of statistics-run, whatever keeps it from opening.
#include "ToolsTestSupport.h"
#include "support/ExecuteSql.h"
#include "tools/qesbuild/DemoSurvey.h"
#include "tools/qesformula/Command.h"
#include "tools/qesrun/Command.h"
#include "tools/statrun/StatisticsCommand.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tools_test::Outcome;
using tools_test::TempFolder;
using Tool = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

TEST(ToolsUnopenedQuestionnaire, EveryToolSaysOnceWhyTheQuestionnaireCannotBeOpened) {
    TempFolder folder;
    // The demo survey written here supplies demo.qes, which the damaged copy below starts from;
    // the request file names SATISF for qesrun.
    qesbuild::DemoSurvey::Write(folder.path(), qesbuild::DemoSurvey::kSeed, 40);
    const std::string request = folder.Sub("satisf.req");
    tools_test::WriteText(request, "type tri-simple\nlignes SATISF\n");
    const std::string text = folder.Sub("texte.qes");
    // Plain text under a .qes name gives a file that exists but is not a database.
    tools_test::WriteText(text, "pas une base de données");
    const std::string damaged = folder.Sub("abimee.qes");
    std::filesystem::copy_file(folder.path() / "demo.qes", damaged);
    // Dropping Modalite leaves a database that still opens but lacks a table, a third way to fail
    // beside a non-database and an absent file.
    test_support::ExecuteSql(damaged, "DROP TABLE Modalite");

    const struct {
        std::string questionnaire;
        std::string reason;
    } files[] = {
        {text, "le fichier n'est pas une base de données"},
        {folder.Sub("absente.qes"), "n'existe pas"},
        {damaged, "la table « Modalite » n'existe pas"},
    };
    // Each unopenable file is paired with a fragment of the reason it must produce; the tool table
    // is rebuilt per file because every argument list holds that file's path.
    for (const auto& [questionnaire, reason] : files) {
        const struct {
            const char* name;
            Tool run;
            std::vector<std::string> arguments;
        } tools[] = {
            {"qesrun", &qesrun::Command::Run, {questionnaire, request}},
            {"qesformula", &qesformula::Command::Run, {questionnaire, "??SATISF??"}},
            {"statistics-run mca", &statrun::Run, {"mca", questionnaire, "--questions", "SATISF,SEXE"}},
            {"statistics-run pca", &statrun::Run, {"pca", questionnaire, "--questions", "AGE,REVENU"}},
            {"statistics-run kmeans", &statrun::Run,
             {"kmeans", questionnaire, "--questions", "AGE,REVENU", "--groups", "2"}},
            {"statistics-run chi2", &statrun::Run, {"chi2", questionnaire, "--rows", "SATISF", "--columns", "SEXE"}},
            {"statistics-run regression", &statrun::Run,
             {"regression", questionnaire, "--target", "REVENU", "--questions", "AGE,FOYER"}},
        };
        for (const auto& tool : tools) {
            // The trace names both tool and file, so a failure among the 21 runs (3 files × 7
            // tools) shows which pair broke.
            SCOPED_TRACE(std::string(tool.name) + " on " + questionnaire);
            const Outcome run = tools_test::RunTool(tool.run, tool.arguments);
            EXPECT_NE(run.exitCode, 0);
            // Nothing may reach the output stream, so no tool prints part of a result before
            // failing.
            EXPECT_EQ(run.out, "");
            // Exactly one newline in the error stream means one message, said once, on one line.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
            // The reason and the opening sentence are looked for separately, so either may sit
            // anywhere on that line.
            EXPECT_NE(run.err.find("Impossible d'ouvrir le questionnaire '" + questionnaire + "'"), std::string::npos)
                << run.err;
        }
    }
}

} // namespace
