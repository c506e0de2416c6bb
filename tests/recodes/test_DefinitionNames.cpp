// A name stands for one study field or one weighting. A questionnaire written before names were
// kept apart may hold two definitions of one name, or a definition named after the entry of
// "none": such a name is refused, naming what it could stand for, never resolved to the first.
// Nothing new is stored under such a name, and the fields made in bulk take names no field holds.
#include "ChampEtudeTestSupport.h"
#include "app/DBQuestionnaire.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "recodes/AppliquerChampEtude.h"
#include "recodes/DefinitionNames.h"
#include "recodes/EditionRedressement.h"
#include "recodes/EnregistrerRecodages.h"
#include "recodes/ObjectifRedressement.h"
#include "recodes/StockageChampsEtude.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace champ_etude_test;

namespace {

using Kind = DefinitionNames::Kind;
using Outcome = DefinitionNames::Lookup::Outcome;

class DefinitionNamesTest : public HouseholdsFixture {
protected:
    void SetUp() override {
        EnregistrerRecodages();
        HouseholdsFixture::SetUp();
    }

    // A field of one condition on a closed question: the modality at `index`.
    CChampEtude OneModality(const std::string& name, const std::string& question, std::int32_t index) {
        CChampEtude field;
        field.name = name;
        field.connectors = {1, 1, 1};
        field.conditions[0].SetQuestion(&Named(question));
        field.conditions[0].kind = 0;
        field.conditions[0].SetModalites({index});
        return field;
    }

    // Men and women wanted half and half, written as an earlier version did.
    std::int32_t StoreWeightingAsBefore(const std::string& name) {
        CRedressement scheme;
        scheme.name = name;
        scheme.NTotal = 6;
        scheme.AttacherRacine(std::make_unique<CObjectifRedressement>());
        auto sexe = NouvelObjectif(Named("SEXE"), false);
        sexe->SetObjectif(0, 3.0);
        sexe->SetObjectif(1, 3.0);
        scheme.GetRacine()->AjouterObjectif(std::move(sexe));
        scheme.definition = scheme.EcrireValeurs(context, false);
        CDBQuestionnaire file(context);
        EXPECT_TRUE(file.SaveWeighting(scheme)) << file.GetLastError();
        context.MettreAJourRedressement(scheme);
        return scheme.id;
    }

    std::vector<std::string> FieldNames() {
        std::vector<std::unique_ptr<CIdName>> list;
        EXPECT_TRUE(context.DonnerListeChampsEtude(list));
        std::vector<std::string> names;
        for (std::size_t i = 1; i < list.size(); ++i)
            names.push_back(list[i]->name);
        return names;
    }
};

TEST_F(DefinitionNamesTest, ANameFindsItsOneDefinitionOrIsRefusedNamingEachItCouldBe) {
    const std::int32_t adults = StoreAsBefore(FormulaField("Adultes", kAdultsNorthEast));
    StoreAsBefore(OneModality("Sous total 1", "REGION", 0));
    StoreAsBefore(OneModality("Sous total 1", "SEXE", 1));
    StoreAsBefore(OneModality("Toutes les interviews", "SEXE", 0));
    StoreAsBefore(FormulaField("Formule", kAdultsNorthEast));
    StoreAsBefore(FormulaField("Formule", "??SEXE:2?? = 1 OU \"??\" = \"?\""));
    const std::int32_t half = StoreWeightingAsBefore("Moitié");
    StoreWeightingAsBefore("Aucun redressement");

    struct Case {
        Kind kind;
        std::string name;
        Outcome outcome;
        std::int32_t id; // when found
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {Kind::StudyField, "Adultes", Outcome::Found, adults, ""},
        {Kind::StudyField, "adultes", Outcome::Unknown, 0, ""},
        {Kind::StudyField, "Sous total 1", Outcome::Ambiguous, 0,
         "Le nom 'Sous total 1' désigne à la fois le champ d'étude « Si 'REGION' = (au moins une) {'Nord' } » "
         "et le champ d'étude « Si 'SEXE' = (au moins une) {'Femme' } ». Donnez à chacun de ces champs d'étude "
         "un nom qu'il soit seul à porter."},
        // The entry of all interviews, and a field an earlier version let take its name.
        {Kind::StudyField, "Toutes les interviews", Outcome::Ambiguous, 0,
         "Le nom 'Toutes les interviews' désigne à la fois l'ensemble des interviews et le champ d'étude « Si "
         "'SEXE' = (au moins une) {'Homme' } ». Donnez à chacun de ces champs d'étude un nom qu'il soit seul à "
         "porter."},
        {Kind::Weighting, "Moitié", Outcome::Found, half, ""},
        {Kind::Weighting, "Aucun redressement", Outcome::Ambiguous, 0,
         "Le nom 'Aucun redressement' désigne à la fois l'absence de redressement et le redressement sur SEXE. "
         "Donnez à chacun de ces redressements un nom qu'il soit seul à porter."},
        // A field's name is no weighting's.
        {Kind::Weighting, "Adultes", Outcome::Unknown, 0, ""},
        // Fields given by formulas are told apart by them, naming their questions as conditions do.
        {Kind::StudyField, "Formule", Outcome::Ambiguous, 0,
         "Le nom 'Formule' désigne à la fois le champ d'étude « 'AGE' >= 18 ET 'REGION' IN {1;3} » et le champ "
         "d'étude « 'SEXE:2' = 1 OU \"??\" = \"?\" ». Donnez à chacun de ces champs d'étude un nom qu'il soit "
         "seul à porter."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DefinitionNames::Lookup found = DefinitionNames::Find(context, c.kind, c.name);
        EXPECT_EQ(found.outcome, c.outcome);
        if (c.outcome == Outcome::Found) {
            EXPECT_EQ(found.entry.id, c.id);
        }
        if (c.outcome == Outcome::Ambiguous) {
            EXPECT_EQ(StringTable::Format(found.refusal), c.refusal);
        }
    }
}

TEST_F(DefinitionNamesTest, TheEntryOfNoneIsFoundWhileNoDefinitionHoldsItsCaption) {
    StoreAsBefore(FormulaField("Adultes", kAdultsNorthEast));
    for (const Kind kind : {Kind::StudyField, Kind::Weighting}) {
        const std::string caption = kind == Kind::StudyField ? "Toutes les interviews" : "Aucun redressement";
        const DefinitionNames::Lookup found = DefinitionNames::Find(context, kind, caption);
        EXPECT_EQ(found.outcome, Outcome::Found) << caption;
        EXPECT_EQ(found.entry.id, -1) << caption;
    }
}

TEST_F(DefinitionNamesTest, NothingIsStoredUnderANameThatStandsForNoneOrForAnother) {
    CChampEtude adults = FormulaField("Adultes", kAdultsNorthEast);
    std::string error;
    ASSERT_TRUE(EnregistrerChampEtude(adults, context, error)) << error;
    StoreAsBefore(OneModality("Nord", "REGION", 0));
    const std::int32_t twin = StoreAsBefore(OneModality("Nord", "REGION", 0));

    struct Case {
        std::string name;
        std::int32_t own; // 0: a new field
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"", 0, "Vous devez entrer un nom"},
        {"Toutes les interviews", 0,
         "Le nom 'Toutes les interviews' désigne toutes les interviews : donnez un autre nom à ce champ d'étude."},
        {"Adultes", 0, "Nom déjà utilisé..."},
        {"Adultes", adults.id, ""},
        // One of two fields of one name keeps it no longer once it is saved again.
        {"Nord", twin, "Nom déjà utilisé..."},
        {"Adultes bis", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refused = DefinitionNames::RefuseName(context, Kind::StudyField, c.name, c.own);
        EXPECT_EQ(refused ? StringTable::Format(*refused) : std::string(), c.refusal);
    }
    // The store refuses what the check refuses, and the list stays as it was.
    CChampEtude other = FormulaField("Adultes", "??AGE?? > 60");
    EXPECT_FALSE(EnregistrerChampEtude(other, context, error));
    EXPECT_EQ(error, "Nom déjà utilisé...");
    EXPECT_EQ(FieldNames(), (std::vector<std::string>{"Adultes", "Nord", "Nord"}));

    CRedressement none;
    none.name = "Aucun redressement";
    none.NTotal = 6;
    EXPECT_FALSE(EnregistrerRedressement(none, context, error));
    EXPECT_EQ(error,
              "Le nom 'Aucun redressement' désigne l'absence de redressement : donnez un autre nom à ce redressement.");
    EXPECT_EQ(none.id, 0);
}

// Names that differ only by blanks at their ends or by capitals look the same in a list: nothing
// new is stored under one, the refusal naming the name held; a name typed between blanks finds
// the name, while one a file holds with its blanks is still found as written.
TEST_F(DefinitionNamesTest, BlanksAtTheEndsAndCapitalsDoNotMakeAnotherName) {
    const std::int32_t pif = StoreAsBefore(OneModality("PIF", "REGION", 0));
    const std::int32_t eleves = StoreAsBefore(OneModality("Élèves œuvrant", "SEXE", 1));
    const std::int32_t trailing = StoreAsBefore(OneModality("De 60 à 100 ", "REGION", 2));
    const std::int32_t weighting = StoreWeightingAsBefore("Moitié");

    struct Case {
        Kind kind;
        std::string name;
        std::int32_t own;            // 0: a new definition
        std::string refusal;         // of the name for a definition of id `own`
        Outcome outcome;             // of the lookup
        std::int32_t found;          // when found
    };
    const auto heldAs = [](const std::string& held) {
        return "Nom déjà utilisé : '" + held +
               "'. Les majuscules et les blancs au début ou à la fin ne distinguent pas deux noms.";
    };
    const std::string heldPif = heldAs("PIF");
    const auto reserved = [](const std::string& name) {
        return "Le nom '" + name + "' désigne toutes les interviews : donnez un autre nom à ce champ d'étude.";
    };
    const std::vector<Case> cases = {
        {Kind::StudyField, "PIF", 0, "Nom déjà utilisé...", Outcome::Found, pif},
        {Kind::StudyField, "PIF ", 0, heldPif, Outcome::Found, pif},
        {Kind::StudyField, "  PIF\t", 0, heldPif, Outcome::Found, pif},
        {Kind::StudyField, "pif", 0, heldPif, Outcome::Unknown, 0},
        {Kind::StudyField, "Pif", pif, "", Outcome::Unknown, 0},
        {Kind::StudyField, "élèves Œuvrant", 0, heldAs("Élèves œuvrant"), Outcome::Unknown, 0},
        {Kind::StudyField, "Élèves œuvrant", eleves, "", Outcome::Found, eleves},
        {Kind::StudyField, "De 60 à 100 ", 0, "Nom déjà utilisé...", Outcome::Found, trailing},
        {Kind::StudyField, "De 60 à 100", 0, heldAs("De 60 à 100 "), Outcome::Found, trailing},
        {Kind::StudyField, "   ", 0, "Vous devez entrer un nom", Outcome::Unknown, 0},
        {Kind::StudyField, "toutes les interviews ", 0, reserved("toutes les interviews "), Outcome::Unknown, 0},
        {Kind::StudyField, " Toutes les interviews", 0, reserved(" Toutes les interviews"), Outcome::Found, -1},
        {Kind::Weighting, "MOITIÉ", 0, heldAs("Moitié"), Outcome::Unknown, 0},
        {Kind::Weighting, "Moitié ", 0, heldAs("Moitié"), Outcome::Found, weighting},
        {Kind::Weighting, "PIF", 0, "", Outcome::Unknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refused = DefinitionNames::RefuseName(context, c.kind, c.name, c.own);
        EXPECT_EQ(refused ? StringTable::Format(*refused) : std::string(), c.refusal);
        const DefinitionNames::Lookup found = DefinitionNames::Find(context, c.kind, c.name);
        EXPECT_EQ(found.outcome, c.outcome);
        if (c.outcome == Outcome::Found) {
            EXPECT_EQ(found.entry.id, c.found);
        }
    }
}

// A file that holds a name with its blanks beside the same name without them: the name as
// written finds each; typed between other blanks, it could be either and is refused.
TEST_F(DefinitionNamesTest, ANameHeldWithAndWithoutBlanksIsFoundAsWrittenOnly) {
    const std::int32_t bare = StoreAsBefore(OneModality("Nord", "REGION", 0));
    const std::int32_t blank = StoreAsBefore(OneModality("Nord ", "REGION", 0));
    EXPECT_EQ(DefinitionNames::Find(context, Kind::StudyField, "Nord").entry.id, bare);
    EXPECT_EQ(DefinitionNames::Find(context, Kind::StudyField, "Nord ").entry.id, blank);
    EXPECT_EQ(DefinitionNames::Find(context, Kind::StudyField, " Nord").outcome, Outcome::Ambiguous);
}

// "Créer un champ d'étude par modalité" twice on one question: the second time the captions are
// taken, so each field's name is its caption and its question's name, and the analyst is told.
TEST_F(DefinitionNamesTest, FieldsMadeByModalityTwiceTakeNamesOfTheirOwn) {
    ASSERT_EQ(CreerChampsEtudeParModalite(Named("REGION"), context), 3);
    EXPECT_EQ(ui->shown.back().message, Message(StringTable::kChampsEtudeCrees, {"3"}));
    ASSERT_EQ(CreerChampsEtudeParModalite(Named("REGION"), context), 3);
    EXPECT_EQ(StringTable::Format(ui->shown.back().message),
              "3 champs d'étude ont été créés. Ces noms étaient déjà pris et ont été changés : 'Nord' devient "
              "'Nord REGION', 'Sud' devient 'Sud REGION', 'Est' devient 'Est REGION'.");
    ASSERT_EQ(CreerChampsEtudeParModalite(Named("REGION"), context), 3);
    EXPECT_EQ(FieldNames(), (std::vector<std::string>{"Nord", "Sud", "Est", "Nord REGION", "Sud REGION",
                                                      "Est REGION", "Nord REGION 2", "Sud REGION 2",
                                                      "Est REGION 2"}));
    // Each name finds its field, which keeps the households of its region (by hand: Nord 1 and 4,
    // Est 2, 5 and 6).
    for (const auto& [name, kept] : {std::pair<std::string, std::vector<int>>{"Nord REGION 2", {1, 0, 0, 1, 0, 0}},
                                     {"Est REGION", {0, 1, 0, 0, 1, 1}}}) {
        const DefinitionNames::Lookup found = DefinitionNames::Find(context, Kind::StudyField, name);
        ASSERT_EQ(found.outcome, Outcome::Found) << name;
        EXPECT_EQ(Kept(found.entry.id), kept) << name;
    }
}

// The same on two questions whose modalities have the same captions: Homme and Femme of SEXE,
// then those of a field's name already.
TEST_F(DefinitionNamesTest, ACaptionAnotherFieldHoldsIsFollowedByItsQuestionsName) {
    CChampEtude women = FormulaField("Femme", "??SEXE:2??");
    std::string error;
    ASSERT_TRUE(EnregistrerChampEtude(women, context, error)) << error;
    ASSERT_EQ(CreerChampsEtudeParModalite(Named("SEXE"), context), 2);
    EXPECT_EQ(FieldNames(), (std::vector<std::string>{"Femme", "Homme", "Femme SEXE"}));
    EXPECT_EQ(StringTable::Format(ui->shown.back().message),
              "2 champs d'étude ont été créés. Ces noms étaient déjà pris et ont été changés : 'Femme' devient "
              "'Femme SEXE'.");
}

} // namespace
