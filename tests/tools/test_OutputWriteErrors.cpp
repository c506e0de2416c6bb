// The three command-line tools on an output that refuses every byte (/dev/full, as a full disk
// would, or a pipe whose reader has gone): none may report success for tables or results that
// were not written, nor end without saying so.
#include "ToolsTestSupport.h"
#include "tools/qesbuild/DemoSurvey.h"
#include "tools/qesformula/Command.h"
#include "tools/qesrun/Command.h"
#include "tools/statrun/StatisticsCommand.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kNotWritten = "Les résultats n'ont pas pu être écrits en entier sur la sortie";

using Tool = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

// Each test runs the tools on a demo questionnaire of its own.
class OutputWriteErrors : public ::testing::Test {
protected:
    void SetUp() override { qesbuild::DemoSurvey::Write(folder.path()); }

    tools_test::TempFolder folder;
    const std::string demo = folder.Sub("demo.qes");
    const std::string source = MORVANE_SOURCE_DIR;
};

TEST_F(OutputWriteErrors, EveryToolFailsWithAMessageWhenItsOutputCannotBeWritten) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    const struct {
        const char* name;
        Tool run;
        std::vector<std::string> arguments;
    } cases[] = {
        {"qesrun", &qesrun::Command::Run, {demo, source + "/tests/golden/qesrun-cross.req"}},
        {"qesformula", &qesformula::Command::Run, {demo, "??AGE??"}},
        {"statistics-run", &statrun::Run,
         {"pca", source + "/tests/fixtures/decathlon.csv", "--columns", "1-10", "--axes", "2"}},
    };
    for (const auto& c : cases) {
        std::ostringstream written;
        std::ostringstream err;
        ASSERT_EQ(c.run(c.arguments, written, err), 0) << c.name << ": " << err.str();
        ASSERT_FALSE(written.str().empty()) << c.name;

        std::ofstream full("/dev/full");
        std::ostringstream refused;
        EXPECT_EQ(c.run(c.arguments, full, refused), 1) << c.name;
        EXPECT_NE(refused.str().find(std::string(c.name) + ": " + kNotWritten), std::string::npos)
            << c.name << ": " << refused.str();
    }
}

struct Exit {
    bool exited = false; // false: ended by a signal
    int status = -1;     // the exit status, or the signal
};

// Runs the program with its standard output on the descriptor, which the caller closes (none,
// closed, when it is negative), and its error stream into the file; SIGPIPE is left to its
// default action, as a shell leaves it.
Exit RunWithOutput(int output, const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& errorFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(error, STDERR_FILENO);
        if (output < 0)
            ::close(STDOUT_FILENO);
        else
            ::dup2(output, STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return {};
    if (WIFEXITED(status))
        return {true, WEXITSTATUS(status)};
    return {false, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

// Runs the program with its standard output a pipe nobody reads any more (the reader closed it
// at once, as `| head -c 0` would): no process holds its reading end.
Exit RunIntoAClosedPipe(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& errorFile) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    ::close(ends[0]);
    const Exit exit = RunWithOutput(ends[1], program, arguments, errorFile);
    ::close(ends[1]);
    return exit;
}

// Runs the program with its standard output closed, as a shell's ">&-" leaves it.
Exit RunOntoAClosedOutput(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& errorFile) {
    return RunWithOutput(-1, program, arguments, errorFile);
}

// Runs the program with its standard output on a device that refuses every byte as a full disk
// does.
Exit RunOntoAFullDevice(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& errorFile) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0)
        return {};
    const Exit exit = RunWithOutput(full, program, arguments, errorFile);
    ::close(full);
    return exit;
}

TEST_F(OutputWriteErrors, EveryToolIntoAClosedPipeFailsWithAMessageRatherThanDyingOfSigpipe) {
    const std::string bin = std::string(MORVANE_BINARY_DIR) + "/bin/";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"qesrun", {demo, source + "/tests/golden/qesrun-cross.req"}},
        {"qesformula", {demo, "??AGE??"}},
        {"statistics-run", {"pca", source + "/tests/fixtures/decathlon.csv", "--columns", "1-10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errorFile = folder.Sub(std::string(c.name) + ".err");
        const Exit exit = RunIntoAClosedPipe(bin + c.name, c.arguments, errorFile);
        EXPECT_TRUE(exit.exited) << "ended by signal " << exit.status;
        EXPECT_EQ(exit.status, 1);
        const std::string said = tools_test::ReadBytes(errorFile);
        EXPECT_NE(said.find(std::string(c.name) + ": " + kNotWritten), std::string::npos) << said;
    }
}


// The same failure reads the same way whatever the size of what was printed: an output that
// passes the tool's buffer fails in the middle of the run, a short one only at its last flush.
// The reason is the system's, said in French (written here by hand), never the C library's
// English text, and never dropped.
TEST_F(OutputWriteErrors, TheReasonIsFrenchAndTheSameForASmallAndALargeOutput) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    const std::string bin = std::string(MORVANE_BINARY_DIR) + "/bin/";
    // Beyond this many bytes an output cannot be held until the end of the run.
    constexpr std::size_t kHeld = 1 << 16;
    const struct {
        const char* name;
        bool large;
        std::vector<std::string> arguments;
    } cases[] = {
        {"statistics-run", false, {"pca", source + "/tests/fixtures/decathlon.csv", "--columns", "1-10"}},
        {"statistics-run", true, {"mca", demo, "--questions", "SEXE,TRANCHE,CSP,REGION", "--axes", "6"}},
        {"qesrun", false, {demo, source + "/tests/golden/qesrun-cross.req"}},
        {"qesrun", true, {demo, folder.Sub("long.req")}},
        {"qesformula", false, {demo, "??AGE??"}},
    };
    tools_test::WriteText(folder.Sub("long.req"), "type reponses\nlignes SERVICE\n");
    const struct {
        const char* target;
        Exit (*run)(const std::string&, const std::vector<std::string>&, const std::string&);
        const char* reason;
    } targets[] = {
        {"/dev/full", &RunOntoAFullDevice, "le disque est plein"},
        {"a closed pipe", &RunIntoAClosedPipe, "le tube a été fermé par le programme qui le lisait"},
        {"a closed output", &RunOntoAClosedOutput, "la sortie ou le fichier n'est pas ouvert"},
    };
    for (const auto& c : cases) {
        const tools_test::Outcome whole = tools_test::RunProgram(c.name, c.arguments, folder);
        ASSERT_EQ(whole.exitCode, 0) << c.name << ": " << whole.err;
        ASSERT_EQ(whole.out.size() > kHeld, c.large) << c.name << ": " << whole.out.size() << " bytes";
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(c.name) + (c.large ? ", large, " : ", small, ") + target.target);
            const std::string errorFile = folder.Sub("refused.err");
            const Exit exit = target.run(bin + c.name, c.arguments, errorFile);
            EXPECT_TRUE(exit.exited) << "ended by signal " << exit.status;
            EXPECT_EQ(exit.status, 1);
            EXPECT_EQ(tools_test::ReadBytes(errorFile), std::string(c.name) + ": " + kNotWritten + " : " +
                                                            target.reason + ".\n");
        }
    }
}

} // namespace
