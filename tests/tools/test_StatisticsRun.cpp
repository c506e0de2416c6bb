#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatisticsRunSupport.h"
#include "ToolsTestSupport.h"
#include "support/NumberText.h"
#include "tools/statrun/StatisticsCommand.h"

namespace {

using statistics_run_test::Fixture;
using statistics_run_test::RunResult;
using statistics_run_test::Line;
using statistics_run_test::StatisticsRun;

// The reference values of tests/fixtures/README-reference-data.md, to the digits printed.
TEST(StatisticsRun, CorrespondenceAnalysisOfACsvTable) {
    const RunResult run = StatisticsRun({"ca", Fixture("children.csv"), "--columns", "1-5", "--extra-columns", "6-8",
                                   "--rows", "1-14", "--axes", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Valeurs propres\n"), std::string::npos);
    const std::vector<double> first = Line(run.out, "Axe 1");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NEAR(first[0], 0.035401539, 1e-8);
    EXPECT_NEAR(first[1], 57.04286, 1e-4);
    const std::vector<double> comfort = Line(run.out, "comfort");
    ASSERT_EQ(comfort.size(), 2u);
    EXPECT_NEAR(std::fabs(comfort[1]), 0.703168, 1e-5);
    const std::vector<double> thirty = Line(run.out, "thirty");
    ASSERT_EQ(thirty.size(), 2u);
    EXPECT_NEAR(std::fabs(thirty[0]), 0.105413, 1e-5);
}

TEST(StatisticsRun, PrincipalComponentAnalysisOfACsvTable) {
    const RunResult run = StatisticsRun({"pca", Fixture("decathlon.csv"), "--columns", "1-10", "--axes", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(Line(run.out, "Axe 1").at(0), 3.271906, 1e-6);
    EXPECT_NEAR(std::fabs(Line(run.out, "100m").at(0)), 0.774720, 1e-5);
}

// 17 digits give back the doubles the engine computed; the default 9 rounds them.
TEST(StatisticsRun, DigitsPrinted) {
    const std::vector<std::string> pca = {"pca", Fixture("decathlon.csv"), "--columns", "1-10", "--axes", "1"};
    std::vector<std::string> exact = pca;
    exact.insert(exact.end(), {"--digits", "17"});
    const double rounded = Line(StatisticsRun(pca).out, "Axe 1").at(0);
    const double full = Line(StatisticsRun(exact).out, "Axe 1").at(0);
    EXPECT_EQ(rounded, test_support::ReadNumber(test_support::GeneralText(full, 9)));
    EXPECT_NE(rounded, full);
    EXPECT_NEAR(full, 3.271906, 1e-6);
}

TEST(StatisticsRun, UsageAndDataErrors) {
    EXPECT_EQ(StatisticsRun({"lda", Fixture("children.csv")}).status, 2);
    EXPECT_EQ(StatisticsRun({"ca", Fixture("children.csv"), "--rows", "1-14"}).status, 2) << "no columns";
    EXPECT_EQ(StatisticsRun({"pca", Fixture("children.csv"), "--columns", "1-5", "--axes", "0"}).status, 2);
    for (const char* digits : {"0", "18", "beaucoup"})
        EXPECT_EQ(StatisticsRun({"pca", Fixture("children.csv"), "--columns", "1-5", "--digits", digits}).status, 2)
            << digits;
    // Illustrative rows over illustrative columns are NA in the file: taken as active, the CA
    // refuses them and names the cell.
    const RunResult refused = StatisticsRun({"ca", Fixture("children.csv"), "--columns", "1-8"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("ligne 15 et de la colonne 6"), std::string::npos) << refused.err;
}

// A whole-number option outside its bounds is a usage error that names the option, its bounds and
// the value given, before the synopsis. The stability runs are bounded as the typology window's
// field bounds them: each costs a whole typology.
TEST(StatisticsRun, CountOptionsOutsideTheirBoundsAreRefusedNamingThem) {
    const std::string table = Fixture("typology-reference.csv");
    const std::vector<std::string> kmeans = {"kmeans", table, "--columns", "1-3", "--groups", "3"};
    const std::vector<std::string> hac = {"hac", table, "--columns", "1-3"};
    const std::vector<std::string> pca = {"pca", table, "--columns", "1-3"};
    const std::vector<std::string> regression = {"regression", table, "--target", "1", "--columns", "2-3"};
    const struct {
        const std::vector<std::string>& command;
        const char* option;
        const char* value;
        const char* bounds;
    } cases[] = {
        {kmeans, "--stability", "32768", "de 0 à 32767"},
        {kmeans, "--stability", "-1", "de 0 à 32767"},
        {kmeans, "--stability", "1e8", "de 0 à 32767"},
        {kmeans, "--groups", "0", "de 1 à 2147483647"},
        {kmeans, "--seed", "-3", "de 0 à 2147483647"},
        {kmeans, "--seed", "2147483648", "de 0 à 2147483647"},
        {hac, "--start", "-1", "de 0 à 2147483647"},
        {hac, "--groups", "0", "de 1 à 2147483647"},
        {pca, "--axes", "0", "de 1 à 2147483647"},
        {pca, "--digits", "18", "de 1 à 17"},
        {pca, "--digits", "beaucoup", "de 1 à 17"},
        {regression, "--digits", "0", "de 1 à 17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command[0] + " " + c.option + " " + c.value);
        std::vector<std::string> arguments = c.command;
        arguments.insert(arguments.end(), {c.option, c.value});
        const RunResult run = StatisticsRun(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const std::string reason = std::string("statistics-run: L'option ") + c.option + " attend un nombre entier " +
                                   c.bounds + ", et non '" + c.value + "'.\n";
        EXPECT_EQ(run.err.substr(0, reason.size()), reason);
        EXPECT_NE(run.err.find("utilisation : statistics-run"), std::string::npos) << run.err;
    }
}

// What is not a table of numbers is refused with the place of the fault, never analysed as zeros
// or as the digits in front of a word.
TEST(StatisticsRun, TablesThatAreNotTablesOfNumbersAreRefusedWithTheirLineAndColumn) {
    tools_test::TempFolder folder;
    const std::string decathlon = tools_test::ReadBytes(Fixture("decathlon.csv"));
    const std::string header = decathlon.substr(0, decathlon.find('\n') + 1);
    const std::size_t secondLine = decathlon.find('\n', header.size()) + 1;
    const std::string firstRow = decathlon.substr(header.size(), secondLine - header.size());
    std::string missingField = decathlon;
    missingField.erase(missingField.find(",7.4,"), 4); // CLAY (line 3) loses his long jump
    std::string letters = decathlon;
    letters.replace(letters.find(",14.83,"), 7, ",12abc,"); // SEBRLE's shot put (line 2)
    std::string huge = decathlon;
    huge.replace(huge.find(",14.83,"), 7, "," + std::string(1'000'000, 'x') + ",");
    const struct {
        const char* name;
        std::string content; // the file's bytes; the folder itself when empty
        std::vector<std::string> options;
        std::string named;
    } cases[] = {
        {"a folder", "", {"--columns", "1-10"}, "' ne peut pas être lu : c'est un dossier."},
        // Without a .qes extension the input is a table: a folder given with a questionnaire's
        // options is named as what it is, not answered with the synopsis alone.
        {"a folder given questions", "", {"--questions", "SEXE,REGION"}, "' ne peut pas être lu : c'est un dossier."},
        {"an empty file", "\n", {"--columns", "1-10"}, "' est vide : sa première ligne doit nommer les colonnes."},
        {"a header alone", header, {"--columns", "1-10"}, "' n'a aucune ligne après celle des noms de colonnes."},
        {"one row", header + firstRow, {"--columns", "1-10"}, "au moins deux lignes actives"},
        {"one active row", decathlon, {"--columns", "1-10", "--rows", "1-1"}, "au moins deux lignes actives"},
        {"a missing field", missingField, {"--columns", "1-10"},
         "', la ligne 3 a 13 champs alors que la première ligne en a 14."},
        {"a number followed by letters", letters, {"--columns", "1-10"},
         "', à la ligne 2, la colonne 3 (Shot.put) ne contient pas un nombre : '12abc'."},
        // A cell is quoted back cut to its first hundred characters, never whole.
        {"a cell of a million letters", huge, {"--columns", "1-10"},
         "', à la ligne 2, la colonne 3 (Shot.put) ne contient pas un nombre : '" + std::string(100, 'x') +
             "\u2026'.\n"},
        {"a text column analysed", decathlon, {"--columns", "1-10", "--extra-columns", "13-13"},
         "', à la ligne 2, la colonne 13 (Competition) ne contient pas un nombre : 'Decastar'."},
        {"a column past the table", decathlon, {"--columns", "1-10", "--extra-columns", "14-14"},
         "L'option --extra-columns nomme la colonne 14, mais le fichier '"},
        {"a row past the table", decathlon, {"--columns", "1-10", "--rows", "40-42"},
         "L'option --rows nomme la ligne 42, mais le fichier '"},
        {"a quote left open", header + "\"SEBRLE,11.04\n", {"--columns", "1-10"},
         "', à la ligne 2, un guillemet n'est pas refermé."},
    };
    int file = 0;
    for (const auto& c : cases) {
        std::string path = folder.path().string();
        if (!c.content.empty()) {
            path = folder.Sub(std::to_string(file++) + ".csv");
            tools_test::WriteText(path, c.content == "\n" ? std::string() : c.content);
        }
        std::vector<std::string> arguments = {"pca", path};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const RunResult run = StatisticsRun(arguments);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_TRUE(run.out.empty()) << c.name << ": " << run.out;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.name << ": " << run.err;
    }
    // The same table with its missing cell written as NA or left empty reads as a missing value,
    // which the analysis then names (it is not a number of the table).
    std::string empty = decathlon;
    empty.replace(empty.find(",7.4,"), 5, ",,");
    tools_test::WriteText(folder.Sub("empty-cell.csv"), empty);
    const RunResult missing = StatisticsRun({"pca", folder.Sub("empty-cell.csv"), "--columns", "1-10"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.find("ne contient pas un nombre"), std::string::npos) << missing.err;
}

// A table is read as qesrun reads its requests and qesbuild its records: Windows-1252 (the text
// of older spreadsheets) and UTF-8 with its mark give one analysis, names printed in UTF-8; text
// of two bytes a character and NUL bytes are refused with the others' sentences, never read as
// rows of one field or echoed raw.
TEST(StatisticsRun, TablesAreReadInTheEncodingsTheOtherToolsRead) {
    using namespace std::string_literals;
    tools_test::TempFolder folder;
    const std::string utf8 = "nom,x,y\nNoël,1,2\nAnne,3,5\nLuc,2,2\nÉlise,4,1\n";
    const auto run = [&](const std::string& name, const std::string& bytes) {
        tools_test::WriteText(folder.Sub(name), bytes);
        return StatisticsRun({"pca", folder.Sub(name), "--columns", "1-2"});
    };
    const RunResult reference = run("utf8.csv", utf8);
    ASSERT_EQ(reference.status, 0) << reference.err;
    ASSERT_NE(reference.out.find("\nNoël\t"), std::string::npos) << reference.out;
    const struct {
        const char* name;
        std::string bytes;
    } read[] = {
        {"mark.csv", "\xEF\xBB\xBF" + utf8},
        {"windows-1252.csv", "nom,x,y\r\nNo\xEBl,1,2\r\nAnne,3,5\r\nLuc,2,2\r\n\xC9lise,4,1\r\n"},
    };
    for (const auto& c : read) {
        SCOPED_TRACE(c.name);
        const RunResult same = run(c.name, c.bytes);
        EXPECT_EQ(same.status, 0) << same.err;
        EXPECT_EQ(same.out, reference.out);
    }
    std::string utf16 = "\xFF\xFE";
    for (const char c : "nom,x,y\nA,1,2\nB,3,5\nC,2,2\n"s)
        utf16 += std::string{c, '\0'};
    const std::string encoding =
        "le fichier est écrit dans un autre encodage (UTF-16 ?) ; enregistrez-le en UTF-8 ou en Windows-1252.\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string said; // after "statistics-run: Dans le fichier 'FILE'"
    } refused[] = {
        {"utf16.csv", utf16, " : " + encoding},
        {"utf16-no-mark.csv", utf16.substr(2), " : " + encoding},
        {"nul.csv", "nom,x,y\nA,1,2\nB\0C,3,5\nD,2,2\n"s,
         ", à la ligne 3 : la ligne contient un octet nul, qui n'a pas sa place dans un texte.\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const RunResult run1 = run(c.name, c.bytes);
        EXPECT_EQ(run1.status, 1);
        EXPECT_EQ(run1.out, "");
        EXPECT_EQ(run1.err, "statistics-run: Dans le fichier '" + folder.Sub(c.name) + "'" + c.said);
    }
}

// The classification of the reference's nine rows (tests/fixtures/README-reference-data.md):
// R's merges and levels, to the 9 digits printed, and the three groups they leave.
TEST(StatisticsRun, ClassificationOfACsvTable) {
    const RunResult run = StatisticsRun({"hac", Fixture("classification-reference.csv"), "--columns", "1-2", "--groups", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Fusion 1\ta\tb\t99.9355"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Fusion 5\tc\td\t96.2241"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Fusion 7\tc\tg\t59.4342"), std::string::npos) << run.out;
    const double groupOf[] = {1, 1, 2, 2, 1, 2, 3, 3, 3};
    const char* const rows[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Line(run.out, rows[i]), std::vector<double>{groupOf[i]}) << rows[i];
}

// The typology with the stability runs finds R's partition of the reference rows; too many groups
// give the start message.
TEST(StatisticsRun, TypologyOfACsvTable) {
    const RunResult run = StatisticsRun(
        {"kmeans", Fixture("typology-reference.csv"), "--columns", "1-3", "--groups", "3", "--stability", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<double> total = Line(run.out, "Total");
    ASSERT_EQ(total.size(), 4u) << run.out;
    EXPECT_EQ(total[0], 12);
    EXPECT_NEAR(total[3], 99.4078048221, 1e-7);
    EXPECT_EQ(Line(run.out, "r1")[0], Line(run.out, "r4")[0]);
    EXPECT_NE(Line(run.out, "r4")[0], Line(run.out, "r5")[0]);
    const RunResult tooMany =
        StatisticsRun({"kmeans", Fixture("typology-reference.csv"), "--columns", "1-3", "--groups", "13"});
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_NE(tooMany.err.find("Impossible de sélectionner les individus de départ"), std::string::npos);
    for (const char* groups : {"0", "trois"})
        EXPECT_EQ(StatisticsRun({"kmeans", Fixture("typology-reference.csv"), "--columns", "1-3", "--groups", groups}).status, 2)
            << groups;
    EXPECT_EQ(StatisticsRun({"kmeans", Fixture("typology-reference.csv"), "--columns", "1-3"}).status, 2) << "no groups";
}

} // namespace
