// statistics-run analyses a questionnaire's closed questions as the analysis windows do: an
// interview without an answer to a question counts in its "Non interrogé" modality. Twelve
// interviews, three closed questions, each with absent answers (an empty field, or -2 stored).
//
// The window's request is made here as the window makes it: every modality of each question, as
// the profile dialog adds a question, every interview active, the columns labelled by modality;
// its data table read by the table builder and run by the engines the windows run.
#include "StatisticsRunSupport.h"
#include "ToolsTestSupport.h"
#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "statistics/Acm.h"
#include "statistics/CentresMobilesQualitatif.h"
#include "statistics/ResultatsCorrespondances.h"
#include "statistics/TableauDisjonctif.h"
#include "support/RecordingUserInterface.h"
#include "tabulation/Profil.h"
#include "tools/cli/OpenQuestionnaire.h"
#include "tools/cli/RunScope.h"
#include "tools/cli/StreamUserInterface.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using statistics_run_test::Line;
using statistics_run_test::RunResult;
using statistics_run_test::StatisticsRun;

constexpr const char* kSurvey = R"(
questionnaire "Absents" language=fr
language 1036 fr "Français"
question 1 A closed
  modality 1 fr "A1"
  modality 2 fr "A2"
  modality 3 fr "A3"
question 2 B closed
  modality 1 fr "B1"
  modality 2 fr "B2"
question 3 C closed
  modality 1 fr "C1"
  modality 2 fr "C2"
  modality 3 fr "C3"
records
Cle1,1;1,2;1,3;1
1,1,1,1
2,1,2,
3,2,1,2
4,,2,3
5,3,1,1
6,2,-2,2
7,1,1,3
8,3,2,
9,2,2,1
10,-2,1,2
11,3,,3
12,1,2,1
end
)";

// FactoMineR 2.7, MCA of the three questions with the absent answer as a category of its own
// ("NI"), run for this test:
//   f <- function(x) factor(ifelse(is.na(x), "NI", as.character(x)))
//   A <- c(1,1,2,NA,3,2,1,3,2,NA,3,1); B <- c(1,2,1,2,1,NA,1,2,2,1,NA,2)
//   C <- c(1,NA,2,3,1,2,3,NA,1,2,3,1)
//   MCA(data.frame(A=f(A), B=f(B), C=f(C)), ncp=8, graph=FALSE)$eig
const std::vector<double> kFactoMineREigenvalues = {
    0.666406728991449038, 0.499292878007911167, 0.449475609000649368, 0.391467645407421405,
    0.282408195845931909, 0.248310578516338476, 0.112857519335740286, 0.016447511561225776};

// The typology in three groups from seed 0 puts the interviews in these groups (the window's
// engine's partition, checked below); its explained share, computed apart in R for this test from
// the indicator matrix Z of the three questions with the absent answer a category ("NI" above):
//   cj <- colSums(Z); N <- sum(Z); P <- Z / rowSums(Z); d <- function(p, q) sum((p - q)^2 / cj)
//   total <- sum(apply(P, 1, d, cj / N))
//   within <- sum over the groups k, v <- colSums(Z[g == k, ]), of sum(apply(P[g == k, ], 1, d, v / sum(v)))
//   100 * (total - within) / total                     # total 0.888..., within 0.62601851851851853
const std::vector<int> kExpectedGroups = {1, 1, 3, 2, 1, 3, 1, 3, 3, 2, 2, 1};
constexpr double kExpectedShare = 29.57291666666666075;

class StatisticsRunAbsentAnswers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<tools_test::TempFolder>();
        qesbuild::FixtureDescription fixture =
            qesbuild::DescriptionParser::Parse(kSurvey, "absents.txt", folder->path());
        qesbuild::WriteFixture(fixture, Questionnaire());
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::string Questionnaire() { return folder->Sub("absents.qes"); }

    // The data table the MCA and typology windows read for the three questions.
    static TableauDisjonctif WindowTable() {
        cli::RunScope scope;
        CContexteEtude context;
        std::ostringstream said;
        auto shown = std::make_unique<cli::StreamUserInterface>(said, "test");
        cli::StreamUserInterface& ui = *shown;
        context.SetUserInterface(std::move(shown));
        context.questionnairePath = Questionnaire();
        TableauDisjonctif table;
        EXPECT_TRUE(cli::OpenQuestionnaire(context, Questionnaire(), ui)) << said.str();
        CProfil profile;
        for (const char* name : {"A", "B", "C"}) {
            CQuestionEtendue* question = context.TrouverQuestionParNom(name);
            EXPECT_NE(question, nullptr) << name;
            if (question == nullptr)
                return table;
            std::vector<std::unique_ptr<CModaliteEtendue>> modalities;
            question->DonnerModalites(modalities, false);
            profile.Add(question, modalities);
        }
        std::vector<std::int32_t> interviews;
        for (std::int32_t i = 0; i < context.DonnerNbreInterviews(); ++i)
            interviews.push_back(i);
        CDataAccess access(context, true);
        EXPECT_TRUE(ConstruireTableauDisjonctif(access, table, interviews, {}, profile, CProfil(), false, 0))
            << access.GetErrorText();
        return table;
    }

    static std::unique_ptr<tools_test::TempFolder> folder;
};

std::unique_ptr<tools_test::TempFolder> StatisticsRunAbsentAnswers::folder;

// The tool's eigenvalues, first to last.
std::vector<double> Eigenvalues(const std::string& out, std::size_t count) {
    std::vector<double> values;
    for (std::size_t k = 1; k <= count; ++k)
        values.push_back(Line(out, "Axe " + std::to_string(k), "Valeurs propres").at(0));
    return values;
}

TEST_F(StatisticsRunAbsentAnswers, TheMultipleCorrespondenceCountsTheAbsentAnswerAsNonInterroge) {
    const RunResult run =
        StatisticsRun({"mca", Questionnaire(), "--questions", "A,B,C", "--axes", "2", "--digits", "17"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<double> tool = Eigenvalues(run.out, kFactoMineREigenvalues.size());
    for (std::size_t k = 0; k < kFactoMineREigenvalues.size(); ++k)
        EXPECT_NEAR(tool[k], kFactoMineREigenvalues[k], 1e-10) << "axe " << k + 1;
    // The others are 0 up to the solver's rounding, and carry no share: they print 0, whatever
    // the digits asked, as the windows count them.
    for (std::size_t k = kFactoMineREigenvalues.size() + 1; k <= 10; ++k) {
        const std::vector<double> axis = Line(run.out, "Axe " + std::to_string(k), "Valeurs propres");
        ASSERT_EQ(axis.size(), 3u) << "axe " << k;
        EXPECT_EQ(axis[0], 0.0) << "axe " << k;
        EXPECT_EQ(axis[1], 0.0) << "axe " << k;
        EXPECT_NEAR(axis[2], 100.0, 1e-9) << "axe " << k;
    }
    // One column per modality of each question, "Non interrogé" included.
    EXPECT_FALSE(Line(run.out, "A:Non interrogé", "Coordonnées des colonnes").empty()) << run.out;
    EXPECT_FALSE(Line(run.out, "B:Non interrogé", "Coordonnées des colonnes").empty()) << run.out;

    const TableauDisjonctif table = WindowTable();
    ASSERT_EQ(table.colonnesActives, 11);
    CAcm engine(table.lignesActives, table.lignesIllustratives, table.colonnesActives, table.colonnesIllustratives,
                table.cellules.data());
    ASSERT_TRUE(engine.Calculer());
    ResultatsCorrespondances window;
    ASSERT_TRUE(engine.DonnerResultats(2, window));
    for (std::size_t k = 0; k < kFactoMineREigenvalues.size(); ++k)
        EXPECT_NEAR(tool[k], window.valeursPropres[3 * k], 1e-12) << "axe " << k + 1;
}

// The typology's groups, sizes, inertias and explained share are the window's engine's on the
// same table, and its explained share the one computed apart for its partition.
TEST_F(StatisticsRunAbsentAnswers, TheTypologyGroupsAsTheWindowDoes) {
    const RunResult run = StatisticsRun(
        {"kmeans", Questionnaire(), "--questions", "A,B,C", "--data", "closed", "--groups", "3", "--digits", "17"});
    ASSERT_EQ(run.status, 0) << run.err;

    const TableauDisjonctif table = WindowTable();
    CCentresMobilesQualitatif engine(table.lignesActives, table.lignesIllustratives, table.colonnesActives,
                                     table.colonnesIllustratives, table.cellules.data());
    std::vector<double> byRow;
    std::vector<double> byGroup;
    ASSERT_TRUE(engine.Executer(3, byRow, byGroup, false, 0));
    for (int g = 0; g <= 3; ++g) {
        const std::string label = g < 3 ? "Groupe " + std::to_string(g + 1) : "Total";
        const std::vector<double> line = Line(run.out, label, "Résultats par groupe");
        ASSERT_EQ(line.size(), 4u) << label;
        for (std::size_t v = 0; v < 3; ++v)
            EXPECT_NEAR(line[v], byGroup[static_cast<std::size_t>(g) * 4 + v], 1e-9) << label << " " << v;
    }
    EXPECT_NEAR(Line(run.out, "Total", "Résultats par groupe").at(3), byGroup[3 * 4 + 3], 1e-9);
    std::vector<int> groups;
    for (int i = 1; i <= 12; ++i) {
        const std::vector<double> line = Line(run.out, "Intvw " + std::to_string(i), "Résultats par interview");
        ASSERT_EQ(line.size(), 2u) << i;
        EXPECT_EQ(line[0], byRow[static_cast<std::size_t>(i - 1) * 2]) << i;
        groups.push_back(static_cast<int>(line[0]));
    }
    EXPECT_EQ(groups, kExpectedGroups);
    EXPECT_NEAR(Line(run.out, "Total", "Résultats par groupe").at(3), kExpectedShare, 1e-9);
}

// Six interviews who all answer both questions: each question's "Non interrogé" column holds
// nobody. The window leaves such a column's cells empty and lists p - 1 eigenvalues of the p
// columns (the trivial one, 0, sorts last and is dropped): the tool prints the same.
//
// By hand: A and B cross as 2 1 / 1 2, phi = (2 x 2 - 1 x 1) / 3^2 = 1/3, and the multiple
// correspondence analysis of two two-modality questions has the eigenvalues (1 + phi) / 2 = 2/3
// and (1 - phi) / 2 = 1/3, the rest 0. A modality's coordinate on an axis is sqrt(eigenvalue)
// times its standard coordinate, here +-1: |A1| = sqrt(2/3) on the first axis, sqrt(1/3) on the
// second.
TEST(StatisticsRunEmptyModality, AColumnNobodyHoldsPrintsEmptyAndTheWindowsEigenvaluesAreListed) {
    tools_test::TempFolder folder;
    constexpr const char* kAnswered = R"(
questionnaire "Tous" language=fr
language 1036 fr "Français"
question 1 A closed
  modality 1 fr "A1"
  modality 2 fr "A2"
question 2 B closed
  modality 1 fr "B1"
  modality 2 fr "B2"
records
Cle1,1;1,2;1
1,1,1
2,1,1
3,1,2
4,2,1
5,2,2
6,2,2
end
)";
    qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(kAnswered, "tous.txt", folder.path());
    qesbuild::WriteFixture(fixture, folder.Sub("tous.qes"));
    const RunResult run = StatisticsRun({"mca", folder.Sub("tous.qes"), "--questions", "A,B", "--axes", "2"});
    ASSERT_EQ(run.status, 0) << run.err;

    // Columns A1, A2, A:Non interrogé, B1, B2, B:Non interrogé: five eigenvalues.
    const std::vector<double> expected = {2.0 / 3.0, 1.0 / 3.0, 0.0, 0.0, 0.0};
    for (std::size_t k = 1; k <= expected.size(); ++k) {
        const std::vector<double> line = Line(run.out, "Axe " + std::to_string(k), "Valeurs propres");
        ASSERT_EQ(line.size(), 3u) << k << "\n" << run.out;
        EXPECT_NEAR(line[0], expected[k - 1], 1e-9) << k;
    }
    EXPECT_TRUE(Line(run.out, "Axe 6", "Valeurs propres").empty()) << run.out;

    for (const char* empty : {"A:Non interrogé", "B:Non interrogé"}) {
        const std::vector<double> line = Line(run.out, empty, "Coordonnées des colonnes");
        ASSERT_EQ(line.size(), 2u) << empty << "\n" << run.out;
        EXPECT_TRUE(std::isnan(line[0]) && std::isnan(line[1])) << empty << ": a number where there is none";
    }
    const std::vector<double> a1 = Line(run.out, "A:A1", "Coordonnées des colonnes");
    ASSERT_EQ(a1.size(), 2u) << run.out;
    EXPECT_NEAR(std::abs(a1[0]), std::sqrt(2.0 / 3.0), 1e-9);
    EXPECT_NEAR(std::abs(a1[1]), std::sqrt(1.0 / 3.0), 1e-9);
}

} // namespace
