// qesbuild, run as a shell runs it, on command lines it refuses: the reason and the usage in
// French, status 2, and nothing written.
#include "ToolsTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The usage text that follows every refusal reason on the error stream, the same for each case
// below, so any change to the usage qesbuild prints must be made here as well for the test to
// pass.
constexpr const char* kUsage =
    "utilisation : qesbuild DESCRIPTION.txt SORTIE.qes [--replace]\n"
    "              qesbuild demo DOSSIER [--replace]\n"
    "              qesbuild synthetic SORTIE.qes --interviews N --questions M --seed S "
    "[--open] [--replace]\n"
    "DESCRIPTION.txt est décrit dans docs/fixture-format.md ; demo écrit "
    "DOSSIER/demo.qes ;\n"
    "--replace remplace le questionnaire qui existe déjà sous ce nom.\n";

// Each case runs the real program and expects exit status 2, an empty standard output, and on the
// error stream the case's reason (or nothing) followed by the usage.
TEST(QesbuildCommandLine, ARefusedCommandLineIsSaidInFrenchWithTheUsage) {
    tools_test::TempFolder folder;
    const std::string out = folder.Sub("sortie.qes");
    const struct {
        std::vector<std::string> arguments;
        std::string reason; // the line before the usage, if any
    } cases[] = {
        {{}, ""},
        {{"demo"}, ""},
        {{"synthetic", out, "--interviews", "10"}, ""},
        {{"synthetic", out, "--interviews", "10", "--questions", "3", "--graine", "1"},
         "qesbuild: L'option '--graine' n'existe pas.\n"},
        {{"synthetic", out, "--interviews", "dix", "--questions", "3", "--seed", "1"},
         "qesbuild: --interviews, --questions et --seed attendent chacune un nombre entier.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments.back());
        const tools_test::Outcome run = tools_test::RunProgram("qesbuild", c.arguments, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.reason + kUsage);
        // Checked after every case: even the synthetic lines that name the output file must leave
        // it uncreated.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
