// The command-line tools, run as programs from a shell, print and export the same bytes under every
// locale: their output is read by other programs, so a French user's environment
// (LC_ALL=fr_FR.UTF-8) gives the "." of the C locale, never the program's decimal comma.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "support/ShellCommand.h"
#include "tools/qesbuild/DemoSurvey.h"

namespace {

struct Outputs {
    int status = -1;
    std::string printed;
    std::vector<std::string> files;
};

// The tool run through the shell under the locale, and the files it was asked to write.
Outputs RunUnder(const std::string& locale, const std::string& command, const std::vector<std::string>& files) {
    Outputs outputs;
    outputs.printed = RunShell("LC_ALL=" + locale + " LANG=" + locale + " " + command, outputs.status);
    for (const std::string& file : files)
        outputs.files.push_back(tools_test::ReadBytes(file));
    return outputs;
}

TEST(ToolsUnderEveryLocale, QesrunAndStatisticsRunPrintTheSameBytesWithADecimalPoint) {
    tools_test::TempFolder folder;
    qesbuild::DemoSurvey::Write(folder.path());
    const std::string bin = std::string(MORVANE_BINARY_DIR) + "/bin/";
    const std::string source = MORVANE_SOURCE_DIR;
    const std::string counts = folder.Sub("chi2.csv");
    tools_test::WriteText(counts, "a,b1,b2,b3\na1,2,2,1\na2,1,3.5,0\na3,1,0.5,1\n");
    const std::string rtf = folder.Sub("tables.rtf");
    const std::string text = folder.Sub("tables.txt");
    const struct {
        const char* name;
        std::string command;
        std::vector<std::string> files;
        const char* decimal; // a number with decimals it prints, with its point
    } cases[] = {
        // The golden table's test value of very satisfied people in Île-de-France.
        {"qesrun", bin + "qesrun " + folder.Sub("demo.qes") + " " + source + "/tests/golden/qesrun-cross-values.req" +
                       " --rtf " + rtf + " --txt " + text,
         {rtf, text}, "10.5 %"},
        // The decathlon's first eigenvalue (FactoMineR: 3.271906).
        {"statistics-run pca", bin + "statistics-run pca " + source + "/tests/fixtures/decathlon.csv --columns 1-10",
         {}, "3.27190"},
        {"statistics-run chi2", bin + "statistics-run chi2 " + counts, {}, "53.9 %"},
    };
    const std::regex comma("[0-9],[0-9]");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outputs classic = RunUnder("C.UTF-8", c.command, c.files);
        const Outputs french = RunUnder("fr_FR.UTF-8", c.command, c.files);
        ASSERT_EQ(classic.status, 0) << classic.printed;
        ASSERT_EQ(french.status, 0) << french.printed;
        EXPECT_EQ(french.printed, classic.printed);
        EXPECT_EQ(french.files, classic.files);
        EXPECT_NE(french.printed.find(c.decimal), std::string::npos) << french.printed;
        EXPECT_FALSE(std::regex_search(french.printed, comma)) << french.printed;
        for (const std::string& file : french.files)
            EXPECT_FALSE(std::regex_search(file, comma));
    }
}

} // namespace
