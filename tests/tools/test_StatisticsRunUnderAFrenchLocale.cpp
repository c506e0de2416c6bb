// statistics-run's answer while the process runs under a French locale: the numbers and the
// verdict it prints kept "." (it printed "3,27190554" and "53,9 %", which a reader of the output
// takes for two fields or a wrong number). The test sets the locale itself, so that it shows the
// fault in any run of the suite.
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatisticsRunSupport.h"
#include "ToolsTestSupport.h"
#include "support/LocaleGuard.h"

namespace {

using statistics_run_test::Fixture;
using statistics_run_test::Line;
using statistics_run_test::StatisticsRun;

TEST(StatisticsRunUnderAFrenchLocale, EveryNumberPrintedKeepsItsDecimalPoint) {
    tools_test::TempFolder folder;
    const std::string counts = folder.Sub("chi2.csv");
    tools_test::WriteText(counts, "a,b1,b2,b3\na1,2,2,1\na2,1,3.5,0\na3,1,0.5,1\n");
    // Each run with one line of its answer and its reference: the decathlon's first eigenvalue
    // (FactoMineR), the weighted chi-square fixture's value (PSPP and R) and its verdict's risk,
    // 53.94064 % (R), rounded to one decimal.
    const struct {
        std::vector<std::string> arguments;
        const char* label;
        double expected;
        const char* text;
    } runs[] = {
        {{"pca", Fixture("decathlon.csv"), "--columns", "1-10", "--axes", "1"}, "Axe 1", 3.271906, "\t3.27190"},
        {{"chi2", counts}, "Valeur du Khi 2", 3.111111111, "vous avez 53.9 % de chances"},
    };

    const test_support::LocaleGuard french("fr_FR.UTF-8");
    ASSERT_TRUE(french.Active()) << "the fr_FR.UTF-8 locale is not installed (make deps generates it)";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 53.9);
    ASSERT_STREQ(printed, "53,9") << "the French locale is not in force";

    const std::regex comma("[0-9],[0-9]");
    for (const auto& run : runs) {
        SCOPED_TRACE(run.arguments.front());
        const statistics_run_test::RunResult result = StatisticsRun(run.arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_FALSE(std::regex_search(result.out, comma)) << result.out;
        EXPECT_NEAR(Line(result.out, run.label).at(0), run.expected, 1e-6);
        EXPECT_NE(result.out.find(run.text), std::string::npos) << result.out;
    }
}

} // namespace
