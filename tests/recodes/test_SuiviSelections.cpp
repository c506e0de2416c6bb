// A recode edited carries the study fields and weightings that select its modalities by position:
// a moved modality stays selected, a removed one is dropped, and what they count is what they
// counted before. Stored in the questionnaire with the recode, and read back from it.
#include "app/ChampEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/ModaliteEtendue.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "recodes/AppliquerChampEtude.h"
#include "recodes/CalculRedressement.h"
#include "recodes/CorrespondanceModalites.h"
#include "recodes/EditionRedressement.h"
#include "recodes/EnregistrerRecodage.h"
#include "recodes/EnregistrerRecodages.h"
#include "recodes/ModaliteGroupe.h"
#include "recodes/ObjectifRedressement.h"
#include "recodes/RecodageDiscrete.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/RecodageModalite.h"
#include "recodes/StockageChampsEtude.h"
#include "recodes/SuiviSelections.h"
#include "RegionsFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace regions_test;

namespace {

class SuiviSelectionsTest : public RegionsFixture {
protected:
    // The edited grouping stored as the sub-totals dialog stores it, with where each group came
    // from.
    SelectionsSuivies Edit(std::int32_t key, const std::vector<Group>& groups, std::vector<int> origins) {
        auto recode = Grouping(groups);
        recode->id = key;
        const CorrespondanceModalites correspondance(3, std::move(origins));
        SelectionsSuivies followed;
        std::string error;
        EXPECT_TRUE(EnregistrerRecodage(*recode, context, &Named("REGION"), error, &correspondance, &followed))
            << error;
        return followed;
    }

    static std::vector<std::string> Names(const SelectionsSuivies& followed) {
        std::vector<std::string> names;
        for (const CChampEtude& field : followed.champs)
            names.push_back(field.name);
        for (const CRedressement& weighting : followed.redressements)
            names.push_back(weighting.name);
        for (const auto& recode : followed.recodages)
            names.push_back(recode->label);
        return names;
    }

    // A node of REG3B: a sub-total (code 0) or one of REG3's groups by its code there (1, 2, 3).
    struct Node {
        std::int32_t code;
        std::int16_t level;
        const char* caption;
    };

    // REG3B, built on REG3 (key `reg3`), stored; answers its key.
    std::int32_t StoreBuiltOnRegions(std::int32_t reg3, const std::vector<Node>& nodes) {
        auto recode = std::make_unique<CRecodageModalite>(&context);
        recode->label = "REG3B";
        recode->sourceQuestionCode = Named("REGION").code;
        recode->sourceRecodeCode = reg3;
        for (const Node& node : nodes) {
            auto added = std::make_unique<CModaliteGroupe>(&context, node.code, node.caption, node.level);
            added->SetLocalisedShortCaption(context.currentLanguage, node.caption);
            recode->AjouterNoeud(std::move(added));
        }
        recode->Reinitialiser();
        std::string error;
        EXPECT_TRUE(EnregistrerRecodage(*recode, context, nullptr, error)) << error;
        return recode->id;
    }

    std::string StoredRecode(std::int32_t key) {
        const Rows rows = Query(context.questionnairePath, "SELECT Regroupement FROM \"MFW Recode\" WHERE "
                                                           "CodeRecodage = " + std::to_string(key));
        return rows.size() == 1 ? rows[0][0] : "<none>";
    }

    static std::vector<int> Union(std::vector<int> left, const std::vector<int>& right) {
        left.insert(left.end(), right.begin(), right.end());
        std::sort(left.begin(), left.end());
        return left;
    }
};

// The complaint: "Monter" on the Nord group made the field read {'Sous total 1'} and count 374.
// The groups in a new order, then one removed: the fields follow their groups and keep counting
// the interviews they counted; a field whose group went selects nothing.
TEST_F(SuiviSelectionsTest, FieldsFollowTheirGroupsMovedAndRemoved) {
    const std::int32_t key = StoreRegions();
    const std::int32_t nord = StoreField("Nord", {0});
    const std::int32_t horsSudOuest = StoreField("Hors Sud-Ouest", {2}, 1);
    const std::int32_t sudEst = StoreField("Sud-Est", {1});
    const std::int32_t deux = StoreField("Sud-Ouest puis Nord", {2, 0});
    ASSERT_EQ(Kept(context, nord), kNord);

    // Sud-Ouest up to the top.
    const SelectionsSuivies moved = Edit(key, {{"Sud-Ouest", {4}}, {"Nord (NE+NO)", {1, 2}}, {"Sud-Est", {3}}}, {2, 0, 1});
    EXPECT_EQ(Names(moved), (std::vector<std::string>{"Nord", "Hors Sud-Ouest", "Sud-Est", "Sud-Ouest puis Nord"}));
    EXPECT_EQ(StoredModalities(nord), "1;");
    EXPECT_EQ(StoredModalities(horsSudOuest), "0;");
    EXPECT_EQ(StoredModalities(sudEst), "2;");
    EXPECT_EQ(StoredModalities(deux), "0;1;"); // the field's own order kept
    {
        const auto reopened = Reopened();
        EXPECT_EQ(Kept(*reopened, nord), kNord);
        EXPECT_EQ(Kept(*reopened, horsSudOuest), AllBut(kSudOuest));
        EXPECT_EQ(Kept(*reopened, sudEst), kSudEst);
    }

    // Sud-Est removed: its field selects nothing, and is refused rather than applied on no one;
    // the field that selected Sud-Est beside another group keeps that one.
    const std::int32_t sudEstOuNord = StoreField("Sud-Est ou Nord", {2, 1});
    const SelectionsSuivies removed = Edit(key, {{"Sud-Ouest", {4}}, {"Nord (NE+NO)", {1, 2}}}, {0, 1, -1});
    EXPECT_EQ(Names(removed), (std::vector<std::string>{"Sud-Est", "Sud-Est ou Nord"}));
    EXPECT_EQ(removed.champsSansSelection, std::set<std::int32_t>{sudEst});
    EXPECT_EQ(StoredModalities(nord), "1;");
    EXPECT_EQ(StoredModalities(sudEst), "");
    EXPECT_EQ(StoredModalities(sudEstOuNord), "1;");
    const auto reopened = Reopened();
    EXPECT_EQ(Kept(*reopened, nord), kNord);
    EXPECT_EQ(Kept(*reopened, sudEstOuNord), kNord);
    EXPECT_EQ(Refusal(*reopened, sudEst),
              "Le champ d'étude 'Sud-Est' ne peut pas être appliqué : sa condition 1 sur la question 'REG3' ne "
              "peut pas être évaluée. Elle ne sélectionne aucune modalité.");
}

// A recode whose modalities keep their places changes no field or weighting: their records stay
// byte for byte. A group renamed tells nothing; one added after the others leaves the weighting
// on the recode a modality without desired value: it is named, its targets to be defined again.
TEST_F(SuiviSelectionsTest, GroupsThatKeepTheirPlacesChangeNothing) {
    const std::int32_t key = StoreRegions();
    const std::int32_t nord = StoreField("Nord", {0, 2});
    const std::string reg3 = std::to_string(Named("REGION").code) + "@@" + std::to_string(key);
    const std::int32_t weighting = StoreWeighting("Régions", "0@@0~0@@0|0|1|#" + reg3 + "|1|2|20@30@50@#");
    const Rows field = Query(context.questionnairePath, "SELECT * FROM \"MFW ChampEtude\"");
    const std::string definition = StoredDefinition(weighting);
    EXPECT_TRUE(Edit(key, {{"Le Nord", {1, 2}}, {"Sud-Est", {3}}, {"Sud-Ouest", {4}}}, {0, 1, 2}).Vide());
    const SelectionsSuivies followed = Edit(
        key, {{"Le Nord", {1, 2}}, {"Sud-Est", {3}}, {"Sud-Ouest", {4}}, {"Nouveau", {}}}, {0, 1, 2, -1});
    EXPECT_EQ(Names(followed), std::vector<std::string>{"Régions"});
    EXPECT_EQ(followed.redressementsARedefinir, std::set<std::int32_t>{weighting});
    EXPECT_EQ(Query(context.questionnairePath, "SELECT * FROM \"MFW ChampEtude\""), field);
    EXPECT_EQ(StoredDefinition(weighting), definition);
    EXPECT_EQ(Kept(*Reopened(), nord), AllBut(kSudEst));
}

// A weighting's targets on REG3 take their desired values (and, split by its modalities, the
// targets nested in each) to their groups' new places; a removed group's go, a new group has no
// value of its own and gets a population node. The texts are written out by hand.
TEST_F(SuiviSelectionsTest, WeightingTargetsFollowTheirGroups) {
    const std::int32_t key = StoreRegions();
    const std::string reg3 = std::to_string(Named("REGION").code) + "@@" + std::to_string(key);
    const std::string root = "0@@0~0@@0|0|1|#";
    const std::string sexe = "3@@0|3|2|60@40@#";
    const std::string node = "0@@0|2|1|#";
    const std::int32_t plain = StoreWeighting("Simple", root + reg3 + "|1|2|20@30@50@#");
    const std::int32_t split = StoreWeighting("Eclaté", root + reg3 + "|1|0|20@30@50@#" + node + sexe + node + node);
    // A weighting on another question is left alone.
    const std::int32_t other = StoreWeighting("Sexe", root + "3@@0|1|2|60@40@#");

    const SelectionsSuivies moved =
        Edit(key, {{"Sud-Ouest", {4}}, {"Nord (NE+NO)", {1, 2}}, {"Sud-Est", {3}}}, {2, 0, 1});
    EXPECT_EQ(Names(moved), (std::vector<std::string>{"Simple", "Eclaté"}));
    EXPECT_TRUE(moved.redressementsARedefinir.empty());
    EXPECT_EQ(StoredDefinition(plain), root + reg3 + "|1|2|50@20@30@#");
    EXPECT_EQ(StoredDefinition(split), root + reg3 + "|1|0|50@20@30@#" + node + node + sexe + node);
    EXPECT_EQ(StoredDefinition(other), root + "3@@0|1|2|60@40@#");
    {
        // Raked, Nord keeps its 20 %: its five interviews weigh 20 % of the ten.
        const auto reopened = Reopened();
        CVecteurDouble weights;
        std::string error;
        ASSERT_TRUE(CalculerRedressement(plain, 0, weights, error, *reopened)) << error;
        double nord = 0.0;
        for (const int interview : kNord)
            nord += weights.GetAt(interview - 1);
        EXPECT_NEAR(nord, 2.0, 1e-6); // 20 % of 10
    }

    // A new group between the two others: no value of its own, a population node under the split.
    const SelectionsSuivies inserted = Edit(
        key, {{"Sud-Ouest", {4}}, {"Nouveau", {3}}, {"Nord (NE+NO)", {1, 2}}}, {0, -1, 1});
    EXPECT_EQ(Names(inserted), (std::vector<std::string>{"Simple", "Eclaté"}));
    // Sud-Est went and a group came: both weightings' targets are to be defined again; the values
    // stored still follow their groups, and the run decides what it makes of them.
    EXPECT_EQ(inserted.redressementsARedefinir, (std::set<std::int32_t>{plain, split}));
    EXPECT_EQ(StoredDefinition(plain), root + reg3 + "|1|2|50@@20@#");
    EXPECT_EQ(StoredDefinition(split), root + reg3 + "|1|0|50@@20@#" + node + node + node + sexe);
    // Read back, the new group wants nothing yet: the weighting no longer says what it wants of
    // every group, and is refused until its targets are defined again.
    const auto reopened = Reopened();
    CRedressement read;
    ASSERT_TRUE(reopened->DonnerRedressement(plain, read));
    ASSERT_NE(read.GetRacine(), nullptr);
    const CObjectifRedressement* target = read.GetRacine()->DonnerObjectif(0);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->DonnerValeurDesiree(0), 50.0);
    EXPECT_FALSE(target->HasDesiredValue(1));
    EXPECT_EQ(target->DonnerValeurDesiree(2), 20.0);
    CVecteurDouble weights;
    std::string error;
    EXPECT_FALSE(CalculerRedressement(plain, 0, weights, error, *reopened));
    EXPECT_EQ(error, "Le redressement 'Simple' ne peut pas être calculé : la question 'REG3' n'a pas de valeur désirée "
                     "pour sa modalité 'Nouveau'. Ses objectifs doivent être définis à nouveau.");
}

// A weighting on REG3 of 10 interviews wanting 4 in Nord (NE+NO), 4 in Sud-Est and 2 in
// Sud-Ouest: by hand, Nord's five interviews weigh 0.8, Sud-Est's three 4/3, Sud-Ouest's two 1.
class WeightingOnRegionsTest : public SuiviSelectionsTest {
protected:
    void SetUp() override {
        SuiviSelectionsTest::SetUp();
        key = StoreRegions();
        CRedressement weighting;
        weighting.name = "PREG";
        weighting.NTotal = 10;
        weighting.definition = "0@@0~0@@0|0|1|#" + std::to_string(Named("REGION").code) + "@@" + std::to_string(key) +
                               "|1|2|4@4@2@#";
        std::string error;
        ASSERT_TRUE(EnregistrerRedressement(weighting, context, error)) << error;
        id = weighting.id;
        const std::vector<double> weights = Weights(context);
        ASSERT_EQ(weights.size(), 10u);
        for (const auto& [group, weight] : {std::pair{kNord, 0.8}, {kSudEst, 4.0 / 3}, {kSudOuest, 1.0}})
            for (const int interview : group)
                EXPECT_NEAR(weights[static_cast<std::size_t>(interview - 1)], weight, 1e-9) << interview;
    }

    // The weights of every interview, or none when the weighting is refused (its sentence then
    // in `refusal`).
    std::vector<double> Weights(CContexteEtude& survey) {
        CVecteurDouble weights(10);
        weights.Remplir(-1.0);
        refusal.clear();
        if (!CalculerRedressement(id, 0, weights, refusal, survey)) {
            for (int i = 0; i < weights.GetSize(); ++i)
                EXPECT_EQ(weights.GetAt(i), -1.0) << "untouched";
            return {};
        }
        return std::vector<double>(weights.Valeurs().begin(), weights.Valeurs().end());
    }

    // A refusal that asks for the targets to be defined again, never weights from values the
    // analyst did not type.
    void ExpectTargetsToDefineAgain(CContexteEtude& survey) {
        EXPECT_TRUE(Weights(survey).empty());
        EXPECT_EQ(refusal.rfind("Le redressement 'PREG' ne peut pas être calculé : ", 0), 0u) << refusal;
        const std::string end = "Ses objectifs doivent être définis à nouveau.";
        EXPECT_TRUE(refusal.size() > end.size() && refusal.substr(refusal.size() - end.size()) == end) << refusal;
    }

    std::int32_t key = 0;
    std::int32_t id = 0;
    std::string refusal;
};

// Read as no weighting, every interview would weigh 1.
TEST_F(WeightingOnRegionsTest, ADeletedRecodeIsRefusedByItsCodesAndKeptAsStored) {
    const std::string stored = StoredDefinition(id);
    ASSERT_TRUE(Named("REG3").GetRecodage()->Supprimer());
    const auto reopened = Reopened();
    EXPECT_TRUE(Weights(*reopened).empty());
    EXPECT_EQ(refusal, "Le redressement 'PREG' ne peut pas être calculé : le regroupement d'un de ses objectifs "
                       "(question de code " + std::to_string(Named("REGION").code) + ", regroupement " +
                           std::to_string(key) +
                           ") n'est plus dans le questionnaire. Modifiez ou supprimez cet objectif.");
    CRedressement read;
    ASSERT_TRUE(reopened->DonnerRedressement(id, read));
    EXPECT_EQ(read.EcrireValeurs(*reopened, false), stored);
}

// Without Nord, the 4 and 2 typed for the others add up to 6 of the 10: rescaled, Sud-Est would
// weigh 6.67 over its three interviews.
TEST_F(WeightingOnRegionsTest, RemovingAGroupLeavesTheWeightingToDefineAgain) {
    Edit(key, {{"Sud-Est", {3}}, {"Sud-Ouest", {4}}}, {1, 2});
    ExpectTargetsToDefineAgain(context);
    ExpectTargetsToDefineAgain(*Reopened());
}

// Nord-Ouest taken out of Nord into a group of its own, which the weighting gives no value.
TEST_F(WeightingOnRegionsTest, InsertingAGroupLeavesTheWeightingToDefineAgain) {
    Edit(key, {{"Nord (NE+NO)", {1}}, {"Nord-Ouest", {2}}, {"Sud-Est", {3}}, {"Sud-Ouest", {4}}}, {0, -1, 1, 2});
    ExpectTargetsToDefineAgain(*Reopened());
}

// REVENU in classes from 1000, 2600 and 4000 (and more) wanting 4, 3 and 3 of 10: by hand, the
// first class holds interviews 1 and 2 (weighing 2), the second 3, 8 and 10, the third 4, 5 and
// 7 (weighing 1); 6 (800) and 9 (no answer) are in none. A bound inserted at 3000 splits the
// second class into two that the weighting gives no value: rescaled, they would take their counts.
TEST_F(SuiviSelectionsTest, ABoundInsertedUnderAWeightingLeavesItToDefineAgain) {
    CRecodageIntervalle recode(&context);
    recode.label = "Revenus";
    recode.sourceQuestionCode = Named("REVENU").code;
    recode.SetEstPlus(true);
    for (const double bound : {1000.0, 2600.0, 4000.0})
        recode.AjouterValeur(bound);
    std::string error;
    ASSERT_TRUE(EnregistrerRecodage(recode, context, nullptr, error)) << error;
    CRedressement weighting;
    weighting.name = "Par revenu";
    weighting.NTotal = 10;
    weighting.definition = "0@@0~0@@0|0|1|#" + std::to_string(Named("REVENU").code) + "@@" +
                           std::to_string(recode.id) + "|1|2|4@3@3@#";
    ASSERT_TRUE(EnregistrerRedressement(weighting, context, error)) << error;
    CVecteurDouble weights(10);
    ASSERT_TRUE(CalculerRedressement(weighting.id, 0, weights, error, context)) << error;
    const double expected[10] = {2, 2, 1, 1, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(weights.GetAt(i), expected[i], 1e-9) << i + 1;

    CRecodageIntervalle edited(recode);
    edited.ViderValeurs();
    for (const double bound : {1000.0, 2600.0, 3000.0, 4000.0})
        edited.AjouterValeur(bound);
    SelectionsSuivies followed;
    ASSERT_TRUE(EnregistrerRecodage(edited, context, &Named("REVENU"), error, nullptr, &followed)) << error;
    const auto reopened = Reopened();
    weights.Remplir(-1.0);
    EXPECT_FALSE(CalculerRedressement(weighting.id, 0, weights, error, *reopened));
    EXPECT_EQ(error.rfind("Le redressement 'Par revenu' ne peut pas être calculé : la question 'Revenus' n'a pas de "
                          "valeur désirée pour sa modalité '",
                          0),
              0u)
        << error;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(weights.GetAt(i), -1.0);
}

// Intervals follow by their bounds: a bound added before the others moves every class one place,
// and the not-asked modality after them; the interviews a field counts stay the same. The
// recode's own matching is used, as the interval dialog does.
TEST_F(SuiviSelectionsTest, IntervalClassesFollowTheirBounds) {
    const std::unique_ptr<CRecodageIntervalle> stored = StoreIncomeClasses();
    const CRecodageIntervalle& recode = *stored;
    CChampEtude field;
    field.name = "Revenus moyens ou non interrogés";
    field.connectors = {1, 1, 1};
    field.conditions[0].SetQuestion(context.TrouverQuestionParNom("Tranches"));
    field.conditions[0].SetModalites({1, 3});
    std::string error;
    ASSERT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
    // By hand: 3000.125 <= REVENU < 12345.25 for interviews 7 (4000), 8 (3000.125) and 5
    // (12345.2); "Non interrogé" for 1 (1500), 6 (800), below every class, and 9 (no answer).
    const std::vector<int> expected = {1, 5, 6, 7, 8, 9};
    ASSERT_EQ(Kept(context, field.id), expected);

    CRecodageIntervalle edited(recode);
    edited.ViderValeurs();
    for (const double bound : {1000.0, 2500.5, 3000.125, 12345.25})
        edited.AjouterValeur(bound);
    SelectionsSuivies followed;
    ASSERT_TRUE(EnregistrerRecodage(edited, context, &Named("REVENU"), error, nullptr, &followed)) << error;
    EXPECT_EQ(Names(followed), std::vector<std::string>{field.name});
    EXPECT_EQ(StoredModalities(field.id), "2;4;");
    // 1500 now falls in [1000, 2500.5[: no longer "Non interrogé", and not selected.
    EXPECT_EQ(Kept(*Reopened(), field.id), (std::vector<int>{5, 6, 7, 8, 9}));

    // A bound typed over (1000 made 2000) leaves every class in its place: nothing follows.
    CRecodageIntervalle retyped(edited);
    retyped.ViderValeurs();
    for (const double bound : {2000.0, 2500.5, 3000.125, 12345.25})
        retyped.AjouterValeur(bound);
    EXPECT_TRUE(CorrespondanceModalites::EntreRecodages(edited, retyped, false).GardeLesPositions());
}

// REG3 and REG3B built on it: "Nord et Sud-Est" of REG3's Nord and Sud-Est, "Nord seul" of its
// Nord, then its Sud-Ouest as it stands; a field on each of REG3B's groups.
struct BuiltOnRegions {
    std::int32_t reg3 = 0;
    std::int32_t reg3b = 0;
    std::int32_t nordSudEst = 0;
    std::int32_t nordSeul = 0;
    std::int32_t sudOuest = 0;
};

class RecodesBuiltOnTest : public SuiviSelectionsTest {
protected:
    BuiltOnRegions Store() {
        BuiltOnRegions ids;
        ids.reg3 = StoreRegions(); // Nord (NE+NO) 1, Sud-Est 2, Sud-Ouest 3
        ids.reg3b = StoreBuiltOnRegions(ids.reg3, {{0, 0, "Nord et Sud-Est"},
                                                   {1, 1, "Nord (NE+NO)"},
                                                   {2, 1, "Sud-Est"},
                                                   {0, 0, "Nord seul"},
                                                   {1, 1, "Nord (NE+NO)"},
                                                   {3, 0, "Sud-Ouest"}});
        ids.nordSudEst = StoreFieldOn("REG3B", "Nord et Sud-Est", {0});
        ids.nordSeul = StoreFieldOn("REG3B", "Nord seul", {1});
        ids.sudOuest = StoreFieldOn("REG3B", "Sud-Ouest de REG3B", {2});
        EXPECT_EQ(Kept(context, ids.nordSudEst), Union(kNord, kSudEst));
        return ids;
    }
};

// The complaint: REG3B grouped REG3's groups by their places, and "Monter" on a group of REG3
// made REG3B count the Nord interviews under another caption. REG3B follows REG3's groups as a
// field does: each of its nodes names its group at its new place, and REG3B's groups count what
// they counted (by hand from the fixture's table).
TEST_F(RecodesBuiltOnTest, ARecodeBuiltOnTheRecodeFollowsItsGroupsMoved) {
    const BuiltOnRegions ids = Store();
    // Sud-Ouest up to the top of REG3.
    const SelectionsSuivies moved =
        Edit(ids.reg3, {{"Sud-Ouest", {4}}, {"Nord (NE+NO)", {1, 2}}, {"Sud-Est", {3}}}, {2, 0, 1});
    EXPECT_EQ(Names(moved), std::vector<std::string>{"REG3B"});
    EXPECT_EQ(StoredRecode(ids.reg3b), "0;0;Nord et Sud-Est|2;1;Nord (NE+NO)|3;1;Sud-Est|0;0;Nord seul|"
                                       "2;1;Nord (NE+NO)|1;0;Sud-Ouest|");
    const auto reopened = Reopened();
    EXPECT_EQ(Kept(*reopened, ids.nordSudEst), Union(kNord, kSudEst));
    EXPECT_EQ(Kept(*reopened, ids.nordSeul), kNord);
    EXPECT_EQ(Kept(*reopened, ids.sudOuest), kSudOuest);
    EXPECT_EQ(StringTable::Format(MessageSelectionsSuivies("REG3", moved)),
              "Le recodage 'REG3' a changé ses modalités. Ces définitions suivent les modalités qu'elles "
              "sélectionnaient (une modalité supprimée n'est plus sélectionnée) :\nrecodage 'REG3B'");
}

// Nord removed from REG3: REG3B loses it, "Nord seul" goes with it (it would count no one), and
// what selected REG3B's groups follows in turn: the field on "Nord seul" is refused, the one on
// Sud-Ouest takes its new place.
TEST_F(RecodesBuiltOnTest, ARecodeBuiltOnTheRecodeLosesAGroupRemoved) {
    const BuiltOnRegions ids = Store();
    const SelectionsSuivies removed = Edit(ids.reg3, {{"Sud-Est", {3}}, {"Sud-Ouest", {4}}}, {1, 2});
    EXPECT_EQ(Names(removed), (std::vector<std::string>{"Nord seul", "Sud-Ouest de REG3B", "REG3B"}));
    EXPECT_EQ(removed.champsSansSelection, std::set<std::int32_t>{ids.nordSeul});
    EXPECT_EQ(removed.sousTotauxVides, (std::map<std::int32_t, std::string>{{ids.reg3b, "Nord seul"}}));
    EXPECT_EQ(StoredRecode(ids.reg3b), "0;0;Nord et Sud-Est|1;1;Sud-Est|2;0;Sud-Ouest|");
    EXPECT_EQ(StoredModalities(ids.nordSudEst), "0;");
    EXPECT_EQ(StoredModalities(ids.sudOuest), "1;");
    const auto reopened = Reopened();
    EXPECT_EQ(Kept(*reopened, ids.nordSudEst), kSudEst);
    EXPECT_EQ(Kept(*reopened, ids.sudOuest), kSudOuest);
    EXPECT_NE(Refusal(*reopened, ids.nordSeul), "");
    EXPECT_EQ(StringTable::Format(MessageSelectionsSuivies("REG3", removed)),
              "Le recodage 'REG3' a changé ses modalités. Ces définitions suivent les modalités qu'elles "
              "sélectionnaient (une modalité supprimée n'est plus sélectionnée) :\n"
              "champ d'étude 'Nord seul' : une de ses conditions ne sélectionne plus aucune modalité ; il sera "
              "refusé tant qu'elle n'est pas définie à nouveau\n"
              "champ d'étude 'Sud-Ouest de REG3B'\n"
              "recodage 'REG3B' : son sous-total 'Nord seul' n'avait plus de modalité et en a été retiré");
}

// The complaint: in one edit of an interval recode, a bound inserted and another typed over made
// the field on a class that still exists select nothing. Each class follows its two bounds, as
// the dialog knows them, in whatever order the analyst inserted and typed.
TEST_F(SuiviSelectionsTest, IntervalClassesFollowTheirBoundsInsertedAndTypedOver) {
    const std::unique_ptr<CRecodageIntervalle> stored = StoreIncomeClasses();
    const CRecodageIntervalle& recode = *stored;
    const std::int32_t middle = StoreFieldOn("Tranches", "De 3000,125 à 12345,25", {1});
    const std::int32_t top = StoreFieldOn("Tranches", "Le haut", {2});
    const std::int32_t low = StoreFieldOn("Tranches", "Le bas", {0});

    // 1200 inserted first, 12345.25 typed over as 5000: the entries are 1200 (new), then the
    // three bounds of before.
    CRecodageIntervalle edited(recode);
    edited.ViderValeurs();
    for (const double bound : {1200.0, 2500.5, 3000.125, 5000.0})
        edited.AjouterValeur(bound);
    const CorrespondanceModalites map =
        CorrespondanceModalites::EntreEntrees(recode, edited, {CorrespondanceModalites::kAucune, 0, 1, 2}, false);
    SelectionsSuivies followed;
    std::string error;
    ASSERT_TRUE(EnregistrerRecodage(edited, context, &Named("REVENU"), error, &map, &followed)) << error;
    EXPECT_EQ(Names(followed), (std::vector<std::string>{"De 3000,125 à 12345,25", "Le haut", "Le bas"}));
    EXPECT_TRUE(followed.champsSansSelection.empty());
    EXPECT_EQ(StoredModalities(middle), "2;");
    EXPECT_EQ(StoredModalities(top), "3;");
    EXPECT_EQ(StoredModalities(low), "1;");
    // By hand: 3000.125 <= REVENU < 5000 for interviews 7 (4000) and 8 (3000.125); 5000 or more
    // for 4 (12345.25) and 5 (12345.2).
    const auto reopened = Reopened();
    EXPECT_EQ(Kept(*reopened, middle), (std::vector<int>{7, 8}));
    EXPECT_EQ(Kept(*reopened, top), (std::vector<int>{4, 5}));
}

// A recode of the kind with these bounds or values; intervals have both outer classes.
template <class Recode>
std::unique_ptr<CRecodage> WithEntries(const std::vector<double>& entries) {
    auto recode = std::make_unique<Recode>(nullptr);
    recode->SetEstMoins(true);
    recode->SetEstPlus(true);
    for (const double entry : entries)
        recode->AjouterValeur(entry);
    return recode;
}

// What became of each modality for entries inserted, typed over, moved past another and removed;
// the place before of each modality after, written out by hand from the classes.
TEST(CorrespondanceModalitesTest, EachClassFollowsItsTwoBoundsAndEachValueItsEntry) {
    constexpr int kNew = CorrespondanceModalites::kAucune;
    struct Case {
        const char* what;
        bool intervals;
        std::vector<double> before;
        std::vector<double> after;
        std::vector<int> entryOrigins;
        std::vector<int> modalityOrigins;
    };
    // Intervals with both outer classes: below, the inner classes, above, not asked.
    const std::vector<Case> cases = {
        {"typed over", true, {10, 20, 30}, {10, 25, 30}, {0, 1, 2}, {0, 1, 2, 3, 4}},
        {"inserted then typed over", true, {10, 20, 30}, {5, 10, 20, 35}, {kNew, 0, 1, 2}, {0, kNew, 1, 2, 3, 4}},
        {"typed over then inserted", true, {10, 20, 30}, {10, 15, 20, 35}, {0, kNew, 1, 2}, {0, kNew, kNew, 2, 3, 4}},
        {"typed over past another", true, {10, 20, 30}, {20, 30, 40}, {1, 2, 0}, {0, 2, kNew, 3, 4}},
        {"removed", true, {10, 20, 30}, {10, 30}, {0, 2}, {0, kNew, 3, 4}},
        {"values typed over and inserted", false, {1, 2, 4}, {0, 1, 3, 4}, {kNew, 0, 1, 2}, {kNew, 0, 1, 2, 3}},
        {"a value removed", false, {1, 2, 4}, {1, 4}, {0, 2}, {0, 2, 3}},
    };
    for (const Case& c : cases) {
        const auto make = c.intervals ? &WithEntries<CRecodageIntervalle> : &WithEntries<CRecodageDiscrete>;
        const std::unique_ptr<CRecodage> before = make(c.before);
        const std::unique_ptr<CRecodage> after = make(c.after);
        const CorrespondanceModalites map =
            CorrespondanceModalites::EntreEntrees(*before, *after, c.entryOrigins, false);
        std::vector<int> origins;
        for (int j = 0; j < map.NombreApres(); ++j)
            origins.push_back(map.Origine(j));
        EXPECT_EQ(origins, c.modalityOrigins) << c.what;
    }
}

// A recode that cannot be stored leaves the fields that would have followed it as they were: the
// recode and its followers land together or not at all.
TEST_F(SuiviSelectionsTest, NothingFollowsARecodeThatCannotBeStored) {
    const std::int32_t key = StoreRegions();
    const std::int32_t nord = StoreField("Nord", {0});
    const Rows recodes = Query(context.questionnairePath, "SELECT * FROM \"MFW Recode\"");
    // A trigger makes the field's update fail after the recode's was written.
    variables_test::Execute(context.questionnairePath,
                            "CREATE TRIGGER refus BEFORE UPDATE ON \"MFW ChampEtude\" "
                            "BEGIN SELECT RAISE(ABORT, 'refus'); END");
    auto recode = Grouping({{"Sud-Ouest", {4}}, {"Nord (NE+NO)", {1, 2}}, {"Sud-Est", {3}}});
    recode->id = key;
    const CorrespondanceModalites correspondance(3, {2, 0, 1});
    std::string error;
    EXPECT_FALSE(EnregistrerRecodage(*recode, context, &Named("REGION"), error, &correspondance));
    EXPECT_NE(error.find("refus"), std::string::npos) << error;
    EXPECT_EQ(Query(context.questionnairePath, "SELECT * FROM \"MFW Recode\""), recodes);
    EXPECT_EQ(StoredModalities(nord), "0;");
    CChampEtude kept;
    ASSERT_TRUE(context.DonnerChampEtude(nord, kept));
    EXPECT_EQ(kept.conditions[0].modalities, std::vector<std::int32_t>{0});
}

// What the analyst is told names the recode and each definition that followed.
TEST_F(SuiviSelectionsTest, TheMessageNamesWhatFollowed) {
    SelectionsSuivies followed;
    followed.champs.emplace_back().name = "Nord";
    followed.redressements.emplace_back().name = "Régions";
    EXPECT_EQ(StringTable::Format(MessageSelectionsSuivies("REG3", followed)),
              "Le recodage 'REG3' a changé ses modalités. Ces définitions suivent les modalités "
              "qu'elles sélectionnaient (une modalité supprimée n'est plus sélectionnée) :\n"
              "champ d'étude 'Nord'\nredressement 'Régions'");
}

} // namespace
