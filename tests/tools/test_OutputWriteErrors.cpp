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

TEST(OutputWriteErrors, EveryToolFailsWithAMessageWhenItsOutputCannotBeWritten) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    tools_test::TempFolder folder;
    qesbuild::DemoSurvey::Write(folder.path());
    const std::string demo = folder.Sub("demo.qes");
    const std::string source = MORVANE_SOURCE_DIR;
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

// Runs the program with its standard output a pipe nobody reads any more (the reader closed it
// at once, as `| head -c 0` would) and its error stream into the file; SIGPIPE is left to its
// default action, as a shell leaves it.
Exit RunIntoAClosedPipe(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& errorFile) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        ::close(ends[0]);
        ::dup2(ends[1], STDOUT_FILENO);
        const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(error, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(ends[0]);
    ::close(ends[1]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return {};
    if (WIFEXITED(status))
        return {true, WEXITSTATUS(status)};
    return {false, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

TEST(OutputWriteErrors, EveryToolIntoAClosedPipeFailsWithAMessageRatherThanDyingOfSigpipe) {
    tools_test::TempFolder folder;
    qesbuild::DemoSurvey::Write(folder.path());
    const std::string demo = folder.Sub("demo.qes");
    const std::string source = MORVANE_SOURCE_DIR;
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

} // namespace
