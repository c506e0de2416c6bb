// statistics-run reads every cell of every mode with one reader of numbers: a cell that is not a
// finite number is refused with its file, line and column, and a result that cannot be computed
// is said so or printed empty, never as "nan", "inf" or the missing-value code.
#include "StatisticsRunSupport.h"
#include "ToolsTestSupport.h"
#include "app/StringTable.h"
#include "app/DamagedQuestionnaireSupport.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using statistics_run_test::Line;
using statistics_run_test::RunResult;
using statistics_run_test::StatisticsRun;

// Six rows, two explanatory columns and a target; the two cells of row c are given.
std::string RegressionTable(const std::string& x2OfRow3, const std::string& yOfRow3) {
    return "n,x1,x2,y\n"
           "a,1,2,3\n"
           "b,2,1,4\n"
           "c,3," + x2OfRow3 + "," + yOfRow3 + "\n"
           "d,4,3,8\n"
           "e,5,7,11\n"
           "f,6,2,9\n";
}

std::string CountTable(const std::string& cell) { return "n,a,b,c\nx,1,2,3\ny,3," + cell + ",2\n"; }

// No printed number is one that means nothing.
void ExpectNoMeaninglessNumber(const std::string& out) {
    for (const char* word : {"nan", "inf", "-999999.99"})
        EXPECT_EQ(out.find(word), std::string::npos) << word << " in\n" << out;
}

TEST(StatisticsRunNumbers, CellsThatAreNotFiniteNumbersAreRefusedWithTheirPlace) {
    tools_test::TempFolder folder;
    // The same bad texts in the three places the test modes read a number.
    const std::vector<std::string> badCells = {"12abc", "1e999", "-1e999", "nan", "NaN", "inf", "-inf",
                                               "Infinity", "0x10", "\"1,5\"", "1e", "--2", "+"};
    for (const std::string& bad : badCells) {
        SCOPED_TRACE(bad);
        const std::string shown = bad.front() == '"' ? bad.substr(1, bad.size() - 2) : bad;
        const struct {
            const char* mode;
            std::string table;
            std::vector<std::string> options;
            std::string place; // the line and column named
        } cases[] = {
            {"regression", RegressionTable("5", bad), {"--target", "3", "--columns", "1-2"},
             "à la ligne 4, la colonne 3 (y)"},
            {"regression", RegressionTable(bad, "12"), {"--target", "3", "--columns", "1-2"},
             "à la ligne 4, la colonne 2 (x2)"},
            {"chi2", CountTable(bad), {}, "à la ligne 3, la colonne 2 (b)"},
        };
        for (const auto& c : cases) {
            const std::string path = folder.Sub("cells.csv");
            tools_test::WriteText(path, c.table);
            std::vector<std::string> arguments = {c.mode, path};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const RunResult run = StatisticsRun(arguments);
            EXPECT_EQ(run.status, 1) << c.mode << ": " << run.err;
            EXPECT_EQ(run.out, "") << c.mode;
            EXPECT_EQ(run.err, "statistics-run: Dans le fichier '" + path + "', " + c.place +
                                   " ne contient pas un nombre : '" + shown + "'.\n")
                << c.mode;
        }
    }
}

TEST(StatisticsRunNumbers, MissingAndNegativeCellsWhereTheyCannotBeAreRefusedWithTheirPlace) {
    tools_test::TempFolder folder;
    const struct {
        const char* mode;
        std::string table;
        std::vector<std::string> options;
        std::string said;
    } cases[] = {
        {"regression", RegressionTable("NA", "12"), {"--target", "3", "--columns", "1-2"},
         "à la ligne 4, la colonne 2 (x2) n'a pas de valeur : une valeur explicative ne peut pas manquer."},
        {"chi2", CountTable(""), {},
         "à la ligne 3, la colonne 2 (b) n'a pas de valeur : un effectif ne peut pas manquer."},
        {"chi2", CountTable("-1"), {}, "à la ligne 3, la colonne 2 (b) contient un effectif négatif : '-1'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const std::string path = folder.Sub("cells.csv");
        tools_test::WriteText(path, c.table);
        std::vector<std::string> arguments = {c.mode, path};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const RunResult run = StatisticsRun(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "statistics-run: Dans le fichier '" + path + "', " + c.said + "\n");
    }
    // A missing target is no fault: the row is fitted as an illustrative one.
    const std::string path = folder.Sub("target.csv");
    tools_test::WriteText(path, RegressionTable("5", "NA"));
    const RunResult run = StatisticsRun({"regression", path, "--target", "3", "--columns", "1-2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Line(run.out, "c", "Résultats par interview").size(), 3u);
}

// Counts 1e300 times [[1, 2, 3], [3, 1, 2]]. By hand: n = 12, row margins 6 and 6, column
// margins 4, 3 and 5, expected counts 2, 1.5 and 2.5 on each row; chi-square = 2 x (1/2 + 1/6 +
// 1/10) = 23/15 on 2 degrees of freedom, and a chi-square is the scale times the chi-square of the
// shares: 1.5333...e300 (R's chisq.test gives X-squared = 1.5333e+300, df = 2: no continuity
// correction beyond 2 x 2). The products of the margins, 2.4e601, pass the largest double.
TEST(StatisticsRunNumbers, ChiSquareOfHugeCountsIsComputedOnSharesOfTheTotal) {
    tools_test::TempFolder folder;
    const std::string path = folder.Sub("huge.csv");
    tools_test::WriteText(path, "n,a,b,c\nx,1e300,2e300,3e300\ny,3e300,1e300,2e300\n");
    const RunResult run = StatisticsRun({"chi2", path, "--digits", "17"});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectNoMeaninglessNumber(run.out);
    const std::vector<double> chiSquare = Line(run.out, "Valeur du Khi 2");
    ASSERT_EQ(chiSquare.size(), 1u);
    EXPECT_NEAR(chiSquare[0] / 1e300, 23.0 / 15.0, 1e-12);
    EXPECT_EQ(Line(run.out, "Degrés de liberté"), std::vector<double>{2.0});
    const std::vector<double> expected = Line(run.out, "x", "Effectif à l'indépendance");
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_NEAR(expected[0] / 1e300, 2.0, 1e-12);
    EXPECT_NEAR(expected[1] / 1e300, 1.5, 1e-12);
    EXPECT_NEAR(expected[2] / 1e300, 2.5, 1e-12);
    // Contributions in per cent of the chi-square: (1 - 2)^2 / 2 = 1/2 of 23/15, signed by O - E.
    const std::vector<double> contributions = Line(run.out, "x", "Contribution au Khi 2");
    ASSERT_EQ(contributions.size(), 4u);
    EXPECT_NEAR(contributions[0], -0.5 / (23.0 / 15.0) * 100.0, 1e-9);

    // Counts whose total passes the largest double have no chi-square: refused, saying so.
    tools_test::WriteText(path, "n,a,b\nx,1e308,1e308\ny,1e308,1e308\n");
    const RunResult overflow = StatisticsRun({"chi2", path});
    EXPECT_EQ(overflow.status, 1);
    EXPECT_EQ(overflow.out, "");
    EXPECT_EQ(overflow.err, "statistics-run: Les effectifs du fichier '" + path +
                                "' sont trop grands : leur total ou leur khi 2 dépasse le plus grand nombre que "
                                "l'ordinateur représente.\n");
}

// Each refusal names the fault it is, not another one met further on.
TEST(StatisticsRunNumbers, RefusalsGiveTheirTrueReason) {
    tools_test::TempFolder folder;
    const std::string table = folder.Sub("table.csv");
    tools_test::WriteText(table, RegressionTable("5", "12"));
    const std::string huge = folder.Sub("huge.csv");
    tools_test::WriteText(huge, RegressionTable("1e308", "12"));
    const std::string tooLarge = StringTable::Text(StringTable::kValeursTropGrandes);
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"regression", table, "--target", "9", "--columns", "1-2"},
         "L'option --target nomme la colonne 9, mais le fichier '" + table +
             "' n'a que 3 colonnes après celle des noms de lignes."},
        {{"regression", table, "--target", "3", "--columns", "1-5"},
         "L'option --columns nomme la colonne 4, mais le fichier '" + table +
             "' n'a que 3 colonnes après celle des noms de lignes."},
        {{"hac", table, "--columns", "1-3", "--start", "1", "--groups", "2"},
         "La partition de départ n'a que 1 groupe(s) (--start) : elle ne peut pas donner 2 groupes (--groups)."},
        {{"hac", table, "--columns", "1-3", "--groups", "7"},
         "La classification ne peut pas donner 7 groupes : elle ne regroupe que 6 éléments."},
        // 1e308 squared passes the largest double: the cross products, the deviations.
        {{"regression", huge, "--target", "3", "--columns", "1-2"}, tooLarge},
        {{"kmeans", huge, "--columns", "1-3", "--groups", "2"}, tooLarge},
        {{"hac", huge, "--columns", "1-3"}, tooLarge},
        {{"pca", huge, "--columns", "1-3"}, tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const RunResult run = StatisticsRun(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "statistics-run: " + c.said + "\n");
    }
}

// The answers of a questionnaire are read by the same rule: an infinity, a "nan" or a text that
// is no number in a numeric answer stops every mode that reads the question, naming it, the value
// and the interview.
TEST(StatisticsRunNumbers, NumericAnswersThatAreNotFiniteNumbersAreRefused) {
    constexpr const char* kSurvey = R"(
questionnaire "Mesures" language=fr
language 1036 fr "Français"
question 1 TAILLE numeric
question 2 POIDS numeric
question 3 AGE numeric
records
Cle1,1;1,2;1,3;1
1,170,65,30
2,182,80,41
3,165,58,25
4,175,72,38
5,160,55,52
end
)";
    tools_test::TempFolder folder;
    const std::string qes = folder.Sub("mesures.qes");
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"9e999", "inf"}, {"'nan'", "nan"}, {"'-inf'", "-inf"}, {"'12abc'", "12abc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        std::filesystem::remove(qes);
        qesbuild::FixtureDescription fixture =
            qesbuild::DescriptionParser::Parse(kSurvey, "mesures.txt", folder.path());
        qesbuild::WriteFixture(fixture, qes);
        ASSERT_EQ(damaged_test::Damage(qes, std::string("UPDATE \"VEL Reponse1\" SET \"2;1\" = ") + c.stored +
                                                 " WHERE Cle1 = 4"),
                  "");
        const std::string said =
            StringTable::Format(Message(StringTable::kReponseNonNumerique, {"POIDS", c.shown, "4"})) + "\n";
        for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
                 {"pca", qes, "--questions", "TAILLE,POIDS,AGE"},
                 {"kmeans", qes, "--questions", "TAILLE,POIDS", "--groups", "2"},
                 {"regression", qes, "--target", "TAILLE", "--questions", "POIDS,AGE"},
                 {"regression", qes, "--target", "POIDS", "--questions", "TAILLE,AGE"},
             }) {
            SCOPED_TRACE(arguments[0] + " " + arguments[3]);
            const RunResult run = StatisticsRun(arguments);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        }
    }
}

// Ten identical rows: every eigenvalue is 0, and the share of inertia of each, 0 / 0, has no
// value: an empty cell.
TEST(StatisticsRunNumbers, ResultsThatCannotBeComputedPrintEmpty) {
    tools_test::TempFolder folder;
    std::string rows = "n,a,b,c\n";
    for (int i = 1; i <= 10; ++i)
        rows += "r" + std::to_string(i) + ",1,2,3\n";
    const std::string path = folder.Sub("same.csv");
    tools_test::WriteText(path, rows);
    const RunResult run = StatisticsRun({"pca", path, "--columns", "1-3"});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectNoMeaninglessNumber(run.out);
    const std::vector<double> axis = Line(run.out, "Axe 1");
    ASSERT_EQ(axis.size(), 3u);
    EXPECT_EQ(axis[0], 0.0);
    EXPECT_TRUE(std::isnan(axis[1]) && std::isnan(axis[2])) << run.out;
}

// An option that does not read as its form is a usage error in every mode, with the synopsis.
TEST(StatisticsRunNumbers, AMalformedRangeIsAUsageErrorInEveryMode) {
    tools_test::TempFolder folder;
    const std::string path = folder.Sub("table.csv");
    tools_test::WriteText(path, RegressionTable("5", "12"));
    const std::vector<std::vector<std::string>> commands = {
        {"pca", path, "--columns", "1-3"},
        {"ca", path, "--columns", "1-3"},
        {"kmeans", path, "--columns", "1-3", "--groups", "2"},
        {"hac", path, "--columns", "1-3"},
        {"regression", path, "--target", "3", "--columns", "1-2"},
    };
    for (std::vector<std::string> arguments : commands) {
        for (const char* rows : {"0-3", "x", "3-1", "2-"}) {
            SCOPED_TRACE(arguments[0] + " --rows " + rows);
            arguments.push_back("--rows");
            arguments.push_back(rows);
            const RunResult run = StatisticsRun(arguments);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err.rfind("utilisation : statistics-run ", 0), 0u) << run.err;
            arguments.resize(arguments.size() - 2);
        }
    }
}

} // namespace
