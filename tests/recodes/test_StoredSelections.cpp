// What a field selects as a file written by another program, or damaged, stores it: a selection
// that is not a list of positions, a position its question has not, a recode whose definition is
// empty or does not read. The field is refused by name, never applied to other modalities or to
// no one, and a field saved again without a new choice keeps the text it was read with.
#include "RegionsFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace regions_test;

namespace {

class StoredSelectionsTest : public RegionsFixture {
protected:
    void Damage(const std::string& sql) { variables_test::Execute(context.questionnairePath, sql); }
};

// The complaint: Modalites1 = 'abc;' made the field Femme keep the men.
TEST_F(StoredSelectionsTest, ASelectionThatDoesNotReadRefusesItsField) {
    const std::int32_t field = StoreFieldOn("SEXE", "Femme", {1});
    // Interviews 2, 4, 6, 8 and 10, by hand from the fixture's table.
    ASSERT_EQ(Kept(context, field), (std::vector<int>{2, 4, 6, 8, 10}));
    struct Case {
        const char* stored;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"abc;", "Sa sélection enregistrée (« abc; ») ne se lit pas comme une liste de modalités."},
        {"1x;", "Sa sélection enregistrée (« 1x; ») ne se lit pas comme une liste de modalités."},
        {"1.5;", "Sa sélection enregistrée (« 1.5; ») ne se lit pas comme une liste de modalités."},
        {"1;abc;", "Sa sélection enregistrée (« 1;abc; ») ne se lit pas comme une liste de modalités."},
        {"9;", "Elle sélectionne la modalité de position 10, que la question n'a pas (elle en a 3)."},
        {"", "Elle ne sélectionne aucune modalité."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Damage("UPDATE \"MFW ChampEtude\" SET Modalites1 = '" + std::string(c.stored) +
               "' WHERE CodeChamp = " + std::to_string(field));
        const auto reopened = Reopened();
        EXPECT_EQ(Refusal(*reopened, field),
                  std::string("Le champ d'étude 'Femme' ne peut pas être appliqué : sa condition 1 sur la question "
                              "'SEXE' ne peut pas être évaluée. ") + c.reason);
        CChampEtude read;
        ASSERT_TRUE(reopened->DonnerChampEtude(field, read));
        read.description = "Relu";
        std::string error;
        ASSERT_TRUE(EnregistrerChampEtude(read, *reopened, error)) << error;
        EXPECT_EQ(StoredModalities(field), c.stored);
    }
}

// The complaint: an empty or garbled definition of REG3 made the field on its Nord group keep no
// one. Whatever is left of such a recode is not what its fields were defined on.
TEST_F(StoredSelectionsTest, ARecodeWhoseDefinitionDoesNotReadRefusesTheFieldsOnIt) {
    const std::int32_t key = StoreRegions();
    const std::int32_t nord = StoreField("Nord", {0});
    const std::int32_t intervals = StoreIncomeClasses()->id;
    const std::int32_t high = StoreFieldOn("Tranches", "Hauts revenus", {2});
    ASSERT_EQ(Refusal(*Reopened(), nord), "");
    ASSERT_EQ(Refusal(*Reopened(), high), "");

    struct Case {
        std::int32_t recode;
        const char* definition;
        std::int32_t field;
        const char* name;
        const char* question;
    };
    const std::vector<Case> cases = {
        {key, "", nord, "Nord", "REG3"},
        {key, "abc|", nord, "Nord", "REG3"},
        {key, "0;0;Nord (NE+NO)|x;1;Nord-Est|2;1;Nord-Ouest|", nord, "Nord", "REG3"},
        {intervals, "", high, "Hauts revenus", "Tranches"},
        {intervals, "abc@", high, "Hauts revenus", "Tranches"},
        {intervals, "2500.5@x@12345.25@", high, "Hauts revenus", "Tranches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        Damage("UPDATE \"MFW Recode\" SET Regroupement = '" + std::string(c.definition) +
               "' WHERE CodeRecodage = " + std::to_string(c.recode));
        EXPECT_EQ(Refusal(*Reopened(), c.field), std::string("Le champ d'étude '") + c.name +
                                                     "' ne peut pas être appliqué : sa condition 1 sur la question '" +
                                                     c.question + "' ne peut pas être évaluée. La définition "
                                                     "enregistrée de son recodage est vide ou illisible.");
    }
}

} // namespace
