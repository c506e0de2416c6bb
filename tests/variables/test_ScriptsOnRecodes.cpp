// Scripts that name a recoded question read the position of its modality, as the formulas of
// study fields do: interval and discrete recodes of numeric questions (of the questionnaire and
// computed ones), sub-totals of closed questions of one and of several answers, whose classes
// follow a computed question's new script. A discrete recode of a computed question whose script
// changed says how many answers it has no value for. An edited variable, as an edited recode,
// builds again the variables that read it. On the demo the counts come from SQL over the
// raw answers.
#include "SqlTestSupport.h"
#include "VariablesTestSupport.h"

#include "app/MatriceCodes.h"
#include "formula/EvaluerFormule.h"
#include "recodes/EnregistrerRecodage.h"
#include "recodes/EnregistrerRecodages.h"
#include "recodes/RecodageDiscrete.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/RecodageModalite.h"
#include "support/DemoSurveyFolder.h"
#include "support/NumberText.h"
#include "variables/CalculerScript.h"
#include "variables/EnregistrerRecodageEtVariables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using variables_test::Query;

constexpr double NR = -999999.99;

// Six interviews. By hand, per interview:
//   AGE     17  25  40  70  NR  NI
//   FOYER    1   2   3   5   2  NR   (FOYER counts its non-responses)
//   SEXE     1   2   2   1  NI   1
//   LOISIRS {Sport, Cinéma} {Lecture} {} {Cinéma, Sport} {Sport, Lecture} NI
constexpr const char* kSurvey = R"(
questionnaire "Recodages" language=fr
language 1036 fr "Français"
question 1 AGE numeric
question 2 FOYER numeric noanswer
question 3 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 4 LOISIRS closed answers=2
  modality 10 fr "Sport"
  modality 20 fr "Lecture"
  modality 30 fr "Cinéma"
records
Cle1,1;1,2;1,3;1,4;1,4;2
1,17,1,1,10,30
2,25,2,2,20,
3,40,3,2,,
4,70,5,1,30,10
5,-999999.99,2,-2,10,20
6,-888888.88,-999999.99,1,-2,
end
)";

struct ScriptCase {
    const char* script;
    std::vector<double> stored;
};

class ScriptsOnRecodesTest : public FixtureStudyTest {
protected:
    void SetUp() override {
        FixtureStudyTest::SetUp();
        EnregistrerQuestionsCalculees();
        EnregistrerRecodages();
    }
    void TearDown() override {
        CQuestionCalculee::EnregistrerFabrique(nullptr);
        FixtureStudyTest::TearDown();
    }

    void Save(CRecodage& recode, const char* source, const char* label) {
        CQuestionEtendue& question = Named(source);
        recode.sourceQuestionCode = question.code;
        recode.label = label;
        std::string error;
        ASSERT_TRUE(EnregistrerRecodageEtVariables(recode, context, &question, error)) << error;
    }

    void Intervals(const char* source, const char* label, std::initializer_list<double> bounds, bool below) {
        CRecodageIntervalle recode(&context);
        for (double bound : bounds)
            recode.AjouterValeur(bound);
        recode.SetEstMoins(below);
        Save(recode, source, label);
    }

    void Values(const char* source, const char* label, std::initializer_list<double> values) {
        CRecodageDiscrete recode(&context);
        for (double value : values)
            recode.AjouterValeur(value);
        Save(recode, source, label);
    }

    // The definition text: a node "code;level;caption|" per group and member.
    void SubTotals(const char* source, const char* label, const char* nodes) {
        CRecodageModalite recode(&context);
        recode.SetRegroupement(nodes);
        Save(recode, source, label);
    }

    // A "Par script" variable built as the creation dialog builds it, or built again with
    // another script when the survey has it.
    void BuildScript(const char* label, const char* script) {
        CQuestionEtendue* existing = context.TrouverQuestionParNom(label);
        PartiesVariable parts = existing != nullptr ? CConstructionVariable::PartiesDe(*existing) : PartiesVariable();
        parts.label = label;
        parts.kind = CVariableCalculee::kScript;
        parts.definition = script;
        Message error;
        ASSERT_NE(CConstructionVariable::Construire(context, existing, parts, error), nullptr)
            << StringTable::Format(error);
    }

    std::vector<double> Script(const std::string& script) {
        std::vector<double> values;
        ScriptError error;
        EXPECT_TRUE(CalculerScript(script, context, values, error)) << StringTable::Format(error.message);
        return values;
    }

    // A copy of the demo questionnaire, opened; answers its path.
    std::string OpenDemoCopy() {
        folder = std::filesystem::path(::testing::TempDir()) / ("demo_" + TestName());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path copy = folder / "demo.qes";
        std::filesystem::copy_file(DemoSurveyFolder::QuestionnairePath(qesbuild::DemoSurvey::kInterviews), copy);
        auto recorder = std::make_unique<RecordingUserInterface>();
        ui = recorder.get();
        context.SetUserInterface(std::move(recorder));
        context.questionnairePath = copy.string();
        EXPECT_TRUE(context.OuvrirEtude()) << context.GetLastError();
        return copy.string();
    }

    // How many interviews hold the modality at this position (from 0) of the question.
    int Holding(const char* name, int position) {
        int index = -1;
        CMatriceCodes answers;
        EXPECT_TRUE(context.TrouverIndexQuestion(&Named(name), index) && context.LireCodesQuestion(index, answers));
        int held = 0;
        for (int row = 0; row < answers.GetNbLignes(); ++row)
            held += answers.GetAt(row, 0) == position ? 1 : 0;
        return held;
    }

    // Each interview's value of the formula ("" where it has none).
    std::vector<std::string> Formula(const std::string& formula) {
        std::vector<std::string> results;
        FormulaError error;
        EXPECT_TRUE(EvaluerFormule(formula, error, context, results)) << error.code;
        return results;
    }
};

TEST_F(ScriptsOnRecodesTest, AScriptReadsTheModalityOfARecodedQuestion) {
    OpenFixture(kSurvey, "recodages");
    // Classes below 18, [18, 35[ and [35, 65[: 70 falls in none.
    Intervals("AGE", "AGEI", {18, 35, 65}, true);
    // Values 1, 2 and 3, then FOYER's non-response as a modality of its own (the fourth).
    Values("FOYER", "FOYERD", {1, 2, 3});
    // Femmes (Femme) before Hommes (Homme); a not-asked SEXE is in no group.
    SubTotals("SEXE", "SEXEG", "0;0;Femmes|2;1;Femme|0;0;Hommes|1;1;Homme|");
    // Actif (Sport), then Culture (Lecture, Cinéma): one group per answer.
    SubTotals("LOISIRS", "LOISIRSG", "0;0;Actif|10;1;Sport|0;0;Culture|20;1;Lecture|30;1;Cinéma|");
    // A computed numeric question (1.7, 2.5, 4, 7, NR, NR) in classes [2, 4[ and [4, 8[.
    BuildScript("SCORE", "??AGE?? / 10");
    Intervals("SCORE", "SCOREI", {2, 4, 8}, false);

    const std::vector<ScriptCase> cases{
        {"??AGEI??", {1, 2, 3, NR, NR, NR}},
        {"??AGEI?? = 2", {0, 1, 0, 0, 0, 0}},
        {"??AGEI?? * 10", {10, 20, 30, NR, NR, NR}},
        {"??FOYERD??", {1, 2, 3, NR, 2, 4}},
        {"??FOYERD?? = 2", {0, 1, 0, 0, 1, 0}},
        {"??SEXEG??", {2, 1, 1, 2, NR, 2}},
        {"TAILLE(??LOISIRSG??)", {2, 1, 0, 2, 2, 0}},
        {"2 <= ??LOISIRSG??", {1, 1, 0, 1, 1, 0}},
        {"??LOISIRSG?? = 2", {0, 1, 0, 0, 0, 0}},
        {"??SCOREI??", {NR, 1, 2, 2, NR, NR}},
        {"??SCOREI?? = 2", {0, 0, 1, 1, 0, 0}},
    };
    for (const ScriptCase& item : cases) {
        SCOPED_TRACE(item.script);
        EXPECT_EQ(Script(item.script), item.stored);
    }
    // The formulas of study fields read the same positions, and no value where a script stores NR.
    for (const char* name : {"AGEI", "FOYERD", "SEXEG", "SCOREI"}) {
        SCOPED_TRACE(name);
        const std::string reference = std::string("??") + name + "??";
        std::vector<std::string> expected;
        for (double value : Script(reference))
            expected.push_back(value == NR ? "" : test_support::GeneralText(value));
        EXPECT_EQ(Formula(reference), expected);
    }
}

// SCORE's classes follow its script when it changes: once SCORE is AGE / 5 (3.4, 5, 8, 14, NR,
// NR), 3.4 falls in [2, 4[, 5 in [4, 8[, and 8 and 14 in no class.
TEST_F(ScriptsOnRecodesTest, ARecodeOfAnEditedVariableReadsItsNewAnswers) {
    OpenFixture(kSurvey, "recodages");
    BuildScript("SCORE", "??AGE?? / 10");
    Intervals("SCORE", "SCOREI", {2, 4, 8}, false);
    EXPECT_EQ(Script("??SCOREI??"), (std::vector<double>{NR, 1, 2, 2, NR, NR}));
    BuildScript("SCORE", "??AGE?? / 5");
    EXPECT_EQ(Script("??SCOREI??"), (std::vector<double>{1, 2, NR, NR, NR, NR}));
}

// AGEV is ten times AGEI's class and AGEW one more than AGEV. AGEI cut again at 30 and 50 puts
// 17 and 25 in the first class and 40 in the second (70 in none): both variables are built again
// at once, in that order, from the new classes, as a reopening would find them.
TEST_F(ScriptsOnRecodesTest, AnEditedRecodeBuildsAgainTheVariablesThatReadIt) {
    OpenFixture(kSurvey, "recodages");
    Intervals("AGE", "AGEI", {18, 35, 65}, true);
    BuildScript("AGEV", "??AGEI?? * 10");
    BuildScript("AGEW", "??AGEV?? + 1");
    ASSERT_EQ(Script("??AGEW??"), (std::vector<double>{11, 21, 31, NR, NR, NR}));

    CRecodageIntervalle edited(&context);
    edited.id = Named("AGEI").recodeId;
    for (const double bound : {30, 50})
        edited.AjouterValeur(bound);
    edited.SetEstMoins(true);
    Save(edited, "AGE", "AGEI");
    EXPECT_EQ(Script("??AGEV??"), (std::vector<double>{10, 10, 20, NR, NR, NR}));
    EXPECT_EQ(Script("??AGEW??"), (std::vector<double>{11, 11, 21, NR, NR, NR}));
    EXPECT_TRUE(ui->shown.empty()) << ui->ShownTexts().front();
    context.FermerEtude();
    ASSERT_TRUE(context.OuvrirEtude()) << context.GetLastError();
    EXPECT_EQ(Script("??AGEW??"), (std::vector<double>{11, 11, 21, NR, NR, NR}));
}

// AGEI renamed AGEC: AGEV's script names AGEI, which no question bears any more, so AGEV cannot be
// built again; it is named and keeps its answers, and AGEW, built on it, is left as it is.
TEST_F(ScriptsOnRecodesTest, AVariableThatCannotBeBuiltAgainAfterARecodeEditIsNamed) {
    OpenFixture(kSurvey, "recodages");
    Intervals("AGE", "AGEI", {18, 35, 65}, true);
    BuildScript("AGEV", "??AGEI?? * 10");
    BuildScript("AGEW", "??AGEV?? + 1");
    std::unique_ptr<CRecodage> renamed = CRecodage::Cloner(Named("AGEI").GetRecodage());
    Save(*renamed, "AGE", "AGEC");
    ASSERT_EQ(ui->ShownTexts(), std::vector<std::string>{"Ne peut pas recalculer question 'AGEV'..."});
    EXPECT_EQ(ui->shown.front().icon, UserInterface::Icon::Warning);
    EXPECT_EQ(Script("??AGEV??"), (std::vector<double>{10, 20, 30, NR, NR, NR}));
    EXPECT_EQ(Script("??AGEW??"), (std::vector<double>{11, 21, 31, NR, NR, NR}));
}

// AGEV edited from ten to a hundred times AGE: AGEW, built on it, and AGEX, built on AGEW, are built
// again at once, in that order, as a reopening finds them; AGEV renamed AGEC leaves AGEW's script
// naming no question: AGEW is named, keeps its answers, and AGEX is left as it is.
TEST_F(ScriptsOnRecodesTest, AnEditedVariableBuildsAgainTheVariablesThatReadIt) {
    OpenFixture(kSurvey, "recodages");
    BuildScript("AGEV", "??AGE?? * 10");
    BuildScript("AGEW", "??AGEV?? + 1");
    BuildScript("AGEX", "??AGEW?? * 2");
    ASSERT_EQ(Script("??AGEX??"), (std::vector<double>{342, 502, 802, 1402, NR, NR}));

    PartiesVariable parts = CConstructionVariable::PartiesDe(Named("AGEV"));
    parts.definition = "??AGE?? * 100";
    Message error;
    ASSERT_NE(CConstructionVariable::ConstruireEtPropager(context, &Named("AGEV"), parts, error), nullptr)
        << StringTable::Format(error);
    EXPECT_EQ(Script("??AGEW??"), (std::vector<double>{1701, 2501, 4001, 7001, NR, NR}));
    EXPECT_EQ(Script("??AGEX??"), (std::vector<double>{3402, 5002, 8002, 14002, NR, NR}));
    EXPECT_TRUE(ui->shown.empty()) << ui->ShownTexts().front();
    context.FermerEtude();
    ASSERT_TRUE(context.OuvrirEtude()) << context.GetLastError();
    EXPECT_EQ(Script("??AGEX??"), (std::vector<double>{3402, 5002, 8002, 14002, NR, NR}));

    parts = CConstructionVariable::PartiesDe(Named("AGEV"));
    parts.label = "AGEC";
    ASSERT_NE(CConstructionVariable::ConstruireEtPropager(context, &Named("AGEV"), parts, error), nullptr)
        << StringTable::Format(error);
    ASSERT_EQ(ui->ShownTexts(), std::vector<std::string>{"Ne peut pas recalculer question 'AGEW'..."});
    EXPECT_EQ(Script("??AGEW??"), (std::vector<double>{1701, 2501, 4001, 7001, NR, NR}));
    EXPECT_EQ(Script("??AGEX??"), (std::vector<double>{3402, 5002, 8002, 14002, NR, NR}));
}

// The demo's ages in the classes 18, 35, 50, 65 and 100, and its households of one, two and three
// persons, counted by SQL on the raw answers of "VEL Reponse1" ("2;1" AGE, "6;1" FOYER).
TEST_F(ScriptsOnRecodesTest, OnTheDemoAScriptCountsTheClassesOfTheAgesAndTheHouseholds) {
    const std::string copy = OpenDemoCopy();
    Intervals("AGE", "AGEI", {18, 35, 50, 65, 100}, false);
    Values("FOYER", "FOYERD", {1, 2, 3});

    const auto column = [&](const std::string& sql) {
        std::vector<double> values;
        for (const auto& row : Query(copy, sql + " FROM \"VEL Reponse1\" ORDER BY Cle1"))
            values.push_back(test_support::ReadNumber(row.at(0)));
        return values;
    };
    const std::vector<double> classes = column("SELECT CASE WHEN \"2;1\" < 18 THEN -999999.99 WHEN \"2;1\" < 35 THEN 1 "
                                               "WHEN \"2;1\" < 50 THEN 2 WHEN \"2;1\" < 65 THEN 3 "
                                               "WHEN \"2;1\" < 100 THEN 4 ELSE -999999.99 END");
    ASSERT_EQ(classes.size(), 2000u);
    EXPECT_EQ(Script("??AGEI??"), classes);
    const std::vector<double> second = column("SELECT coalesce(\"2;1\" >= 35 AND \"2;1\" < 50, 0)");
    EXPECT_EQ(Script("??AGEI?? = 2"), second);
    EXPECT_EQ(Query(copy, "SELECT count(*) FROM \"VEL Reponse1\" WHERE \"2;1\" >= 35 AND \"2;1\" < 50"),
              (variables_test::Rows{{"506"}}));

    const std::vector<double> households = column("SELECT CASE WHEN \"6;1\" IN (1, 2, 3) THEN \"6;1\" "
                                                  "ELSE -999999.99 END");
    EXPECT_EQ(Script("??FOYERD??"), households);
    EXPECT_EQ(Script("??FOYERD?? = 2"), column("SELECT coalesce(\"6;1\" = 2, 0)"));
}

// M37 is 1 for the second age group and WVD its discrete values 0 and 1; M37 then becomes the age
// group's position (1 to 5). Every age group but the first, counted by SQL ("3;1" TRANCHE), is an
// answer WVD has no value for: counted as not asked, and said so once. The classes WVD had before
// the edit are not read again.
TEST_F(ScriptsOnRecodesTest, OnTheDemoADiscreteRecodeOfAnEditedVariableSaysHowManyAnswersItHasNoValueFor) {
    const std::string copy = OpenDemoCopy();
    BuildScript("M37", "??TRANCHE?? = 2");
    Values("M37", "WVD", {0, 1});
    const auto count = [&](const char* where) {
        return std::stoi(Query(copy, std::string("SELECT count(*) FROM \"VEL Reponse1\" WHERE ") + where).at(0).at(0));
    };
    const int first = count("\"3;1\" = 1");
    const int second = count("\"3;1\" = 2");
    const int later = count("\"3;1\" IN (2, 3, 4, 5)");
    ASSERT_EQ(first + later, 2000);
    // Positions 0 and 1 for the values 0 and 1, 2 for "Non interrogé".
    EXPECT_EQ(Holding("WVD", 0), 2000 - second);
    EXPECT_EQ(Holding("WVD", 1), second);
    EXPECT_TRUE(ui->shown.empty()) << ::testing::PrintToString(ui->ShownTexts());

    BuildScript("M37", "??TRANCHE??");
    EXPECT_EQ(Holding("WVD", 0), 0);
    EXPECT_EQ(Holding("WVD", 1), first);
    EXPECT_EQ(Holding("WVD", 2), later);
    ASSERT_EQ(ui->shown.size(), 1u) << ::testing::PrintToString(ui->ShownTexts());
    EXPECT_EQ(ui->shown[0].message, Message(StringTable::kValeursHorsRecodage, {"M37", std::to_string(later), "WVD"}));
    EXPECT_EQ(ui->shown[0].icon, UserInterface::Icon::Warning);
}

} // namespace
