#pragma once

// Ten interviews over four regions, a sub-total recode of them and the study fields and weightings
// that select its groups: what the tests of recode edits, in the core and through the dialogs,
// start from.
#include "app/ChampEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/Redressement.h"
#include "app/VecteurDouble.h"
#include "recodes/AppliquerChampEtude.h"
#include "recodes/EnregistrerRecodage.h"
#include "recodes/EnregistrerRecodages.h"
#include "recodes/ModaliteGroupe.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/RecodageModalite.h"
#include "recodes/StockageChampsEtude.h"
#include "support/FixtureStudyTest.h"
#include "support/RegionGrouping.h"
#include "variables/SqlTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace regions_test {

using variables_test::Query;
using variables_test::Rows;

// Ten interviews over four regions, grouped by the recode REG3 into "Nord (NE+NO)" (interviews
// 1, 2, 5, 8, 9), "Sud-Est" (3, 6, 10) and "Sud-Ouest" (4, 7). REVENU is cut into intervals.
//
//   interview  REGION  REVENU       SEXE
//   1          NE      1500         H
//   2          NO      2500.5       F
//   3          SE      3000         H
//   4          SO      12345.25     F
//   5          NE      12345.2      H
//   6          SE      800          F
//   7          SO      4000         H
//   8          NO      3000.125     F
//   9          NE      NR           H
//   10         SE      2600         F
constexpr const char* kSurvey = R"(
questionnaire "Regions" language=fr
language 1036 fr "Français"
question 1 REVENU numeric
question 2 REGION closed
  modality 1 fr "Nord-Est"
  modality 2 fr "Nord-Ouest"
  modality 3 fr "Sud-Est"
  modality 4 fr "Sud-Ouest"
question 3 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
records
Cle1,1;1,2;1,3;1
1,1500,1,1
2,2500.5,2,2
3,3000,3,1
4,12345.25,4,2
5,12345.2,1,1
6,800,3,2
7,4000,4,1
8,3000.125,2,2
9,-999999.99,1,1
10,2600,3,2
end
)";

// The interviews of each group, by hand from the table above.
const std::vector<int> kNord = {1, 2, 5, 8, 9};
const std::vector<int> kSudEst = {3, 6, 10};
const std::vector<int> kSudOuest = {4, 7};

// A group of the recode: its caption and the region codes it holds.
using Group = test_support::RegionGroup;

class RegionsFixture : public FixtureStudyTest {
protected:
    void SetUp() override {
        FixtureStudyTest::SetUp();
        EnregistrerRecodages();
        OpenFixture(kSurvey, "regions");
    }

    std::unique_ptr<CRecodageModalite> Grouping(const std::vector<Group>& groups) {
        return test_support::RegionGrouping(context, groups);
    }

    // Stores REG3 with its groups, as first made ("Nord (NE+NO)", "Sud-Est", "Sud-Ouest" unless
    // told); answers its key.
    std::int32_t StoreRegions(const std::vector<Group>& groups = {{"Nord (NE+NO)", {1, 2}}, {"Sud-Est", {3}},
                                                                  {"Sud-Ouest", {4}}}) {
        auto recode = Grouping(groups);
        std::string error;
        EXPECT_TRUE(EnregistrerRecodage(*recode, context, nullptr, error)) << error;
        return recode->id;
    }

    // A field of one condition on REG3: kind 0 (or 1) on the positions.
    std::int32_t StoreField(const std::string& name, std::vector<std::int32_t> positions, std::int16_t kind = 0) {
        return StoreFieldOn("REG3", name, std::move(positions), kind);
    }

    // A field of one condition on the question named: kind 0 (or another) on the positions.
    std::int32_t StoreFieldOn(const std::string& question, const std::string& name,
                              std::vector<std::int32_t> positions, std::int16_t kind = 0) {
        CChampEtude field;
        field.name = name;
        field.connectors = {1, 1, 1};
        field.conditions[0].SetQuestion(context.TrouverQuestionParNom(question));
        field.conditions[0].kind = kind;
        field.conditions[0].SetModalites(positions);
        std::string error;
        EXPECT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
        return field.id;
    }

    // REVENU cut at 2500.5, 3000.125 and 12345.25 with a class above the last bound, stored under
    // the label: its classes are [2500.5, 3000.125[, [3000.125, 12345.25[, 12345.25 or more, then
    // "Non interrogé".
    std::unique_ptr<CRecodageIntervalle> StoreIncomeClasses(const std::string& label = "Tranches") {
        auto recode = std::make_unique<CRecodageIntervalle>(&context);
        recode->label = label;
        recode->sourceQuestionCode = Named("REVENU").code;
        recode->SetEstPlus(true);
        for (const double bound : {2500.5, 3000.125, 12345.25})
            recode->AjouterValeur(bound);
        std::string error;
        EXPECT_TRUE(EnregistrerRecodage(*recode, context, nullptr, error)) << error;
        return recode;
    }

    std::int32_t StoreWeighting(const std::string& name, const std::string& definition) {
        CRedressement weighting;
        weighting.name = name;
        weighting.definition = definition;
        CDBQuestionnaire file(context);
        EXPECT_TRUE(file.SaveWeighting(weighting)) << file.GetLastError();
        context.MettreAJourRedressement(weighting);
        return weighting.id;
    }

    std::string StoredModalities(std::int32_t field) {
        const Rows rows = Query(context.questionnairePath,
                                "SELECT Modalites1 FROM \"MFW ChampEtude\" WHERE CodeChamp = " + std::to_string(field));
        return rows.size() == 1 ? rows[0][0] : "<none>";
    }

    std::string StoredDefinition(std::int32_t weighting) {
        const Rows rows = Query(context.questionnairePath, "SELECT Valeurs FROM \"MFW Redressement\" WHERE "
                                                           "CodeRedressement = " + std::to_string(weighting));
        return rows.size() == 1 ? rows[0][0] : "<none>";
    }

    // The questionnaire opened again, as the analyst finds it next time.
    std::unique_ptr<CContexteEtude> Reopened() {
        auto reopened = std::make_unique<CContexteEtude>();
        reopened->SetUserInterface(std::make_unique<RecordingUserInterface>());
        reopened->questionnairePath = context.questionnairePath;
        EXPECT_TRUE(reopened->OuvrirEtude()) << reopened->GetLastError();
        return reopened;
    }

    // The interviews (numbered from 1) the field keeps.
    static std::vector<int> Kept(CContexteEtude& survey, std::int32_t field) {
        CVecteurDouble weights(survey.DonnerNbreInterviews());
        weights.Remplir(1.0);
        std::string error;
        EXPECT_TRUE(AppliquerChampEtude(field, 0, weights, survey, error)) << error;
        std::vector<int> kept;
        for (int i = 0; i < weights.GetSize(); ++i)
            if (weights.GetAt(i) != 0.0)
                kept.push_back(i + 1);
        return kept;
    }

    // Why the field cannot be applied; empty when it can.
    static std::string Refusal(CContexteEtude& survey, std::int32_t field) {
        CVecteurDouble weights(survey.DonnerNbreInterviews());
        weights.Remplir(1.0);
        std::string error;
        return AppliquerChampEtude(field, 0, weights, survey, error) ? std::string() : error;
    }

    static std::vector<int> AllBut(const std::vector<int>& left) {
        std::vector<int> kept;
        for (int i = 1; i <= 10; ++i)
            if (std::find(left.begin(), left.end(), i) == left.end())
                kept.push_back(i);
        return kept;
    }

};

} // namespace regions_test
