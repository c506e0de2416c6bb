// qesrun's dictionary and segments on a demo questionnaire whose lexical caches cannot be kept:
// the tables are computed in memory, printed as tests/golden/qesrun-open-*.tsv holds them, and the
// error stream says once, in French, that the caches were not kept; the exit status is 0. Once
// with something else at the cache folder's name; once, in a process of the unprivileged user
// "nobody" (setpriv) when run as root, with a questionnaire in a folder that user cannot write.
#include "ToolsTestSupport.h"
#include "app/StringTable.h"
#include "support/ShellCommand.h"
#include "tools/qesbuild/DemoSurvey.h"
#include "tools/qesrun/Command.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using qesrun::Command;
using tools_test::TempFolder;

constexpr const char* kFolderVariable = "MORVANE_UNWRITABLE_CACHES";
const std::filesystem::path kGolden = std::filesystem::path(MORVANE_SOURCE_DIR) / "tests" / "golden";

std::string NotKept(const std::string& questionnaire) {
    const std::string folder = questionnaire.substr(0, questionnaire.size() - 3) + "dat";
    return StringTable::Format(Message(StringTable::kOuverteCacheImpossible, {"Avis sur le service", folder})) + "\n";
}

// One line, after the tool's name and the kind of message, that says the message.
void ExpectOneLineSaying(const std::string& err, const std::string& message) {
    EXPECT_EQ(err.rfind("qesrun: ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    ASSERT_GE(err.size(), message.size()) << err;
    EXPECT_EQ(err.substr(err.size() - message.size()), message) << err;
}

// qesrun on the demo of the folder for each open-answer golden request (copied beside it).
void ExpectGoldenTablesAndOneWarning(const std::filesystem::path& folder) {
    const std::string demo = (folder / "demo.qes").string();
    for (const char* name : {"qesrun-open-dictionary", "qesrun-open-segments"}) {
        SCOPED_TRACE(name);
        std::ostringstream out;
        std::ostringstream err;
        const int status = Command::Run({demo, (folder / (std::string(name) + ".req")).string()}, out, err);
        EXPECT_EQ(status, Command::kTablesPrinted) << err.str();
        EXPECT_EQ(out.str(), tools_test::ReadBytes(kGolden / (std::string(name) + ".tsv")));
        ExpectOneLineSaying(err.str(), NotKept(demo));
    }
}

void CopyRequests(const std::filesystem::path& folder) {
    for (const char* name : {"qesrun-open-dictionary.req", "qesrun-open-segments.req"})
        std::filesystem::copy_file(kGolden / name, folder / name);
}

} // namespace

TEST(QesrunUnwritableCaches, AFileAtTheCacheFoldersName) {
    TempFolder folder;
    qesbuild::DemoSurvey::Write(folder.path());
    CopyRequests(folder.path());
    std::filesystem::remove_all(folder.path() / "demo.dat");
    std::ofstream(folder.path() / "demo.dat") << "pas un dossier";
    ExpectGoldenTablesAndOneWarning(folder.path());
    EXPECT_EQ(tools_test::ReadBytes(folder.path() / "demo.dat"), "pas un dossier");
}

// The checks, in a process of a user who cannot write the folder named by the variable; skipped
// when it is not set.
TEST(QesrunUnwritableCaches, ChecksOfAUserWhoCannotWriteTheFolder) {
    const char* named = std::getenv(kFolderVariable);
    if (named == nullptr)
        GTEST_SKIP() << "run by QesrunUnwritableCaches.AReadOnlyFolder";
    ExpectGoldenTablesAndOneWarning(named);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(named) / "demo.dat"));
}

TEST(QesrunUnwritableCaches, AReadOnlyFolder) {
    if (std::getenv(kFolderVariable) != nullptr)
        GTEST_SKIP();
    const bool root = ::geteuid() == 0;
    if (root && ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "setpriv is needed to check as an unprivileged user";
    TempFolder folder;
    qesbuild::DemoSurvey::Write(folder.path());
    std::filesystem::remove_all(folder.path() / "demo.dat");
    CopyRequests(folder.path());
    ASSERT_EQ(::chmod(folder.Sub("demo.qes").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string checks = self + " --gtest_filter=QesrunUnwritableCaches.ChecksOfAUserWhoCannotWriteTheFolder";
    const std::string as = root ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    int status = 0;
    const std::string output =
        RunShell("env " + std::string(kFolderVariable) + "='" + folder.path().string() + "' " + as + checks, status);
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
