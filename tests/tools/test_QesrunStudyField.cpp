// qesrun's request line `champ NAME` on the households of the fixture, with study fields stored
// in the questionnaire: a field given by a formula and the same field given by conditions print
// the same cross tables, counted by hand, at the interview level and at the persons' level; a
// field whose formula cannot be computed prints no table, says why on the error stream and ends
// with status 1, and so does a field whose condition cannot be applied. A field the program named
// after a caption that ends with a blank is named between quotes.
#include "ToolsTestSupport.h"
#include "app/DBQuestionnaire.h"
#include "app/Redressement.h"
#include "recodes/AppliquerChampEtude.h"
#include "recodes/ChampEtudeTestSupport.h"
#include "recodes/EnregistrerRecodage.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/StockageChampsEtude.h"
#include "support/ExecuteSql.h"
#include "support/UnappliableStudyFields.h"
#include "tools/qesrun/Command.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>

using namespace champ_etude_test;

namespace {

using qesrun::Command;
using tools_test::Outcome;

class QesrunStudyFieldTest : public HouseholdsFixture {
protected:
    void SetUp() override {
        HouseholdsFixture::SetUp();
        Store(FormulaField("Adultes", kAdultsNorthEast));
        Store(ConditionsField("Adultes par conditions"));
        Store(FormulaField("Incomplète", "??AGE?? >= "));
        Store(FormulaField("Par personne", "??AGEP?? >= 18"));
    }

    void Store(CChampEtude field) {
        std::string error;
        ASSERT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
    }

    Outcome Qesrun(const std::string& text) const {
        const std::string request = (folder / "request.req").string();
        std::ofstream(request) << text;
        return tools_test::RunTool(&Command::Run, {context.questionnairePath, request});
    }

    // The table printed under the field (whose name the default title block does not show).
    std::string TableUnder(const std::string& request, const std::string& field) const {
        const Outcome run = Qesrun(request + "champ " + field + "\n");
        EXPECT_EQ(run.exitCode, Command::kTablesPrinted) << run.err;
        return run.out;
    }
};

constexpr const char* kSexByRegion =
    "type tri-croise\nlignes SEXE 1 2 total\ncolonnes REGION 1 2 3 total\ncalculs 0\n";
constexpr const char* kLinkBySex =
    "type tri-croise\nlignes LIEN 1 2 total\ncolonnes SEXE 1 2 total\ncalculs 0\nniveau PERSONNES\n";

TEST_F(QesrunStudyFieldTest, AFormulaFieldAndTheSameConditionsPrintTheSameCrossTable) {
    const std::string byFormula = TableUnder(kSexByRegion, "Adultes");
    EXPECT_EQ(byFormula, TableUnder(kSexByRegion, "Adultes par conditions"));
    // Households 1 (Homme, Nord), 5 (Homme, Est) and 6 (Femme, Est).
    EXPECT_EQ(byFormula, "SEXE x REGION\n"
                         "Base : 3\n"
                         "Base : 3\tNord\tSud\tEst\tTotal\n"
                         "Homme\t1\t0\t1\t2\n"
                         "Femme\t0\t0\t1\t1\n"
                         "Total\t1\t0\t2\t3\n");
}

TEST_F(QesrunStudyFieldTest, AtThePersonsLevelThePersonsOfTheHouseholdsKeptCount) {
    const std::string byFormula = TableUnder(kLinkBySex, "Adultes");
    EXPECT_EQ(byFormula, TableUnder(kLinkBySex, "Adultes par conditions"));
    // The persons of households 1 (Parent, Enfant; Homme), 5 (Parent; Homme) and 6 (Parent,
    // Enfant; Femme); person (9, 1) has no household.
    EXPECT_EQ(byFormula, "LIEN x SEXE\n"
                         "Base : 5\n"
                         "Base : 5\tHomme\tFemme\tTotal\n"
                         "Parent\t2\t1\t3\n"
                         "Enfant\t1\t1\t2\n"
                         "Total\t3\t2\t5\n");
}

TEST_F(QesrunStudyFieldTest, AFormulaThatCannotBeComputedPrintsNoTableAndSaysWhy) {
    struct Case {
        const char* field;
        const char* reason;
    };
    for (const Case& c : {Case{"Incomplète", "erreur 109 à la position 9"},
                          Case{"Par personne", "erreur 200 à la position 1"}}) {
        SCOPED_TRACE(c.field);
        const Outcome run = Qesrun(std::string(kSexByRegion) + "champ " + c.field + "\n");
        EXPECT_EQ(run.exitCode, Command::kNoTable);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(std::string("La formule du champ d'étude '") + c.field + "'"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

// A field on a question that is gone, on a question of the persons, or on a damaged question
// (AGE, code 1): no table, whatever the condition it is joined to.
TEST_F(QesrunStudyFieldTest, AConditionThatCannotBeAppliedPrintsNoTableAndSaysWhy) {
    const auto fields = test_support::StoreUnappliableStudyFields(context, "AGE");
    test_support::ExecuteSql(context.questionnairePath, test_support::DamageSql("AGE"));
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        const Outcome run = Qesrun("type tri-simple\nlignes SEXE\nchamp " + field.name + "\n");
        EXPECT_EQ(run.exitCode, Command::kNoTable);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(field.said), std::string::npos) << run.err;
    }
}

// "Regrouper/en intervalles..." on AGE without a unit, bounds 18 and 60, then "Créer un champ
// d'étude par modalité": the fields are named after the captions, "De 18 à 60 " with its blank.
TEST_F(QesrunStudyFieldTest, AFieldNamedAfterAnIntervalIsNamedBetweenQuotes) {
    CRecodageIntervalle recode(&context);
    recode.AjouterValeur(18);
    recode.AjouterValeur(60);
    recode.SetEstMoins(true);
    recode.SetEstPlus(true);
    recode.sourceQuestionCode = Named("AGE").code;
    recode.label = "AGE en classes";
    std::string error;
    ASSERT_TRUE(EnregistrerRecodage(recode, context, &Named("AGE"), error)) << error;
    ASSERT_GT(CreerChampsEtudeParModalite(Named("AGE en classes"), context), 0);
    // Names an earlier version let differ only by blanks at their ends.
    StoreAsBefore(FormulaField(" Adultes", kAdultsNorthEast));
    Store(FormulaField("\"Adultes\"", "??AGE?? = 17"));
    Store(FormulaField("Dit \"oui\"", kAdultsNorthEast));
    StoreAsBefore(FormulaField("Dit \"oui\" ", "??AGE?? = 17"));

    // Households 1 (Homme, Nord), 3 and 6 (Femme; Sud, Est) are aged 18 to 59.
    const std::string aged18To59 = "SEXE x REGION\n"
                                   "Base : 3\n"
                                   "Base : 3\tNord\tSud\tEst\tTotal\n"
                                   "Homme\t1\t0\t0\t1\n"
                                   "Femme\t0\t1\t1\t2\n"
                                   "Total\t1\t1\t1\t3\n";
    // Households 1 (Homme, Nord), 5 (Homme, Est) and 6 (Femme, Est).
    const std::string adults = "SEXE x REGION\n"
                               "Base : 3\n"
                               "Base : 3\tNord\tSud\tEst\tTotal\n"
                               "Homme\t1\t0\t1\t2\n"
                               "Femme\t0\t0\t1\t1\n"
                               "Total\t1\t0\t2\t3\n";
    // Household 2 (Femme, Est), the one aged 17.
    const std::string minors = "SEXE x REGION\n"
                               "Base : 1\n"
                               "Base : 1\tNord\tSud\tEst\tTotal\n"
                               "Homme\t0\t0\t0\t0\n"
                               "Femme\t0\t0\t1\t1\n"
                               "Total\t0\t0\t1\t1\n";
    struct Case {
        const char* line;
        const std::string& table;
    };
    for (const Case& c : {Case{"\"De 18 à 60 \"", aged18To59}, Case{"\" Adultes\"", adults},
                          Case{"\"Dit \"\"oui\"\" \"", minors},
                          // As written before quotes were read: the text as it stands names the field.
                          Case{"Adultes", adults}, Case{"\"Adultes\"", minors}, Case{"Dit \"oui\"", adults},
                          // Typed between blanks no field holds, the name finds the field.
                          Case{"\"  Adultes par conditions \"", adults}}) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TableUnder(kSexByRegion, c.line), c.table);
    }
    // The name between quotes is the one said unknown.
    const Outcome run = Qesrun(std::string(kSexByRegion) + "champ \"De 18 à 61 \"\n");
    EXPECT_EQ(run.exitCode, Command::kRefused);
    EXPECT_NE(run.err.find("le champ d'étude 'De 18 à 61 ' n'existe pas."), std::string::npos) << run.err;
}

// A questionnaire of an earlier version may hold two fields of one name, or a weighting named
// like the entry of no weighting: a request naming it prints nothing and names every definition it
// could stand for, rather than the first.
TEST_F(QesrunStudyFieldTest, ANameThatStandsForSeveralDefinitionsIsRefusedNamingThem) {
    for (const auto& [name, question, index] : {std::tuple<const char*, const char*, std::int32_t>{
                                                    "Sous total 1", "REGION", 0},
                                                {"Sous total 1", "SEXE", 1}}) {
        CChampEtude field;
        field.name = name;
        field.connectors = {1, 1, 1};
        field.conditions[0].SetQuestion(&Named(question));
        field.conditions[0].SetModalites({index});
        CDBQuestionnaire file(context);
        ASSERT_TRUE(file.SaveSubPopulation(field)) << file.GetLastError();
    }
    CRedressement none;
    none.name = "Aucun redressement";
    none.NTotal = 6;
    none.definition = "0@@0~0@@0|0|1|#" + std::to_string(Named("SEXE").code) + "@@0|1|2|3@3@#";
    {
        CDBQuestionnaire file(context);
        ASSERT_TRUE(file.SaveWeighting(none)) << file.GetLastError();
    }
    struct Case {
        const char* line;
        const char* said;
    };
    for (const Case& c :
         {Case{"champ Sous total 1",
               "Le nom 'Sous total 1' désigne à la fois le champ d'étude « Si 'REGION' = (au moins une) {'Nord' } » "
               "et le champ d'étude « Si 'SEXE' = (au moins une) {'Femme' } »."},
          Case{"champ \"Sous total 1\"", "Le nom 'Sous total 1' désigne à la fois"},
          Case{"redressement Aucun redressement",
               "Le nom 'Aucun redressement' désigne à la fois l'absence de redressement et le redressement sur "
               "SEXE."}}) {
        SCOPED_TRACE(c.line);
        const Outcome run = Qesrun(std::string(kSexByRegion) + c.line + "\n");
        EXPECT_EQ(run.exitCode, Command::kRefused);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

} // namespace
