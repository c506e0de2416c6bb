// A computed variable's number is given once in a questionnaire: a variable made after another was
// deleted, even after the questionnaire was closed and opened again, takes a number of its own,
// so that what referred to the deleted one (a study field, its answer fields) never comes to name
// the newcomer. A file that does not keep the highest number given counts every number its
// definitions still mention. The keys the database gives recodes, study fields and weightings
// are never given again either.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SqlTestSupport.h"
#include "VariablesTestSupport.h"
#include "app/ChampEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/ProgramTable.h"
#include "app/Recodage.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "app/TblCalcule.h"
#include "app/TblChamp.h"
#include "app/TblCompteur.h"
#include "app/TblProfil.h"
#include "app/TblProfilNumerique.h"
#include "app/TblRecode.h"
#include "app/TblRedressement.h"
#include "platform/db/Database.h"
#include "recodes/EnregistrerRecodage.h"
#include "recodes/EnregistrerRecodages.h"
#include "recodes/StockageChampsEtude.h"

using namespace variables_test;

namespace {

// Numeric condition ">=" of a study field.
constexpr std::int16_t kAtLeast = 7;

class VariableNumbersTest : public VariablesFixture {
protected:
    void SetUp() override {
        EnregistrerRecodages();
        VariablesFixture::SetUp();
    }

    std::string Path() const { return context.questionnairePath; }
    void Reopen() { ASSERT_TRUE(context.OuvrirEtude()) << context.GetLastError(); }

    // What the tree's deletion does to the file: the variable's record goes.
    void DeleteVariable(const CQuestionEtendue& question) {
        CDBQuestionnaire store(context);
        ASSERT_TRUE(store.SupprimerVariable(*question.GetQuestionCalculee())) << store.GetLastError();
    }

    std::int32_t StoreAtLeastField(const std::string& name, CQuestionEtendue* question, double bound) {
        CChampEtude field;
        field.name = name;
        field.conditions[0].SetQuestion(question);
        field.conditions[0].kind = kAtLeast;
        field.conditions[0].a = bound;
        std::string error;
        EXPECT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
        return field.id;
    }

    // A record written straight into a program table, made as the program makes it when missing.
    void Plant(const ProgramTableLayout& layout, const std::string& columns, const std::string& values) {
        {
            db::Database database(Path(), db::Database::Access::ReadWrite);
            ASSERT_TRUE(ProgramTable::Create(database, layout, {}));
        }
        Execute(Path(), "INSERT INTO \"" + layout.name + "\" (" + columns + ") VALUES (" + values + ")");
    }

    std::vector<std::string> AnswerFields(int table) {
        std::vector<std::string> names;
        for (const auto& row : Query(Path(), "SELECT name FROM pragma_table_info('VEL Reponse" +
                                                 std::to_string(table) + "') WHERE name LIKE '-%'"))
            names.push_back(row[0]);
        return names;
    }
};

// The case the analyst met: a first variable, then NOUV = AGE x 100, a field "NOUV >= 5000", NOUV
// deleted, the questionnaire opened again, NOUV3 made. NOUV3 takes a number of its own and answer
// fields of its own; the field still names the deleted question, which no question of the survey
// is any more.
TEST_F(VariableNumbersTest, AVariableMadeAfterADeletionAndAReopeningNeverTakesTheDeletedNumber) {
    ASSERT_NE(BuildScript("AUTRE", "??AGE??"), nullptr);
    CQuestionEtendue* nouv = BuildScript("NOUV", "??AGE?? * 100");
    ASSERT_NE(nouv, nullptr);
    const std::int32_t deleted = nouv->code;
    EXPECT_EQ(deleted, -2);
    const std::int32_t field = StoreAtLeastField("Si NOUV >= 5000", nouv, 5000);
    DeleteVariable(*nouv);
    Reopen();

    CQuestionEtendue* nouv3 = BuildScript("NOUV3", "??AGE?? + 1");
    ASSERT_NE(nouv3, nullptr);
    EXPECT_EQ(nouv3->code, -3);
    // The deleted question's answer field stays as it was; the newcomer writes a field of its own,
    // whose answers are its own (AGE + 1 over the six interviews of the fixture).
    const std::string table = "\"VEL Reponse" + std::to_string(nouv3->responseTable) + "\"";
    EXPECT_EQ(AnswerFields(nouv3->responseTable), (std::vector<std::string>{"-1;1", "-2;1", "-3;1"}));
    EXPECT_EQ(Query(Path(), "SELECT \"-3;1\", \"-2;1\" FROM " + table + " ORDER BY Cle1"),
              (Rows{{"26.0", "2500.0"}, {"41.0", "4000.0"}, {"32.0", "3100.0"},
                    {"61.0", "6000.0"}, {"19.0", "1800.0"}, {"53.0", "5200.0"}}));

    EXPECT_EQ(Query(Path(), "SELECT CodeQuestion1 FROM \"MFW ChampEtude\" WHERE CodeChamp = " + std::to_string(field)),
              (Rows{{"-2"}}));
    CChampEtude stored;
    ASSERT_TRUE(context.DonnerChampEtude(field, stored));
    EXPECT_EQ(stored.conditions[0].questionCode, deleted);
    EXPECT_EQ(stored.conditions[0].question, nullptr);
    EXPECT_EQ(context.TrouverQuestion(deleted, "", 0), nullptr);
}

// Deleting the variable of the highest number, or every variable, does not lower the next number
// once the questionnaire is opened again.
TEST_F(VariableNumbersTest, TheHighestNumberDeletedStaysGivenAfterReopening) {
    CQuestionEtendue* first = BuildScript("PREMIERE", "??AGE?? * 2");
    CQuestionEtendue* second = BuildScript("SECONDE", "??AGE?? * 3");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->code, -2);
    DeleteVariable(*second);
    Reopen();
    CQuestionEtendue* third = BuildScript("TROISIEME", "??AGE?? * 4");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->code, -3);

    DeleteVariable(*third);
    DeleteVariable(Named("PREMIERE"));
    Reopen();
    EXPECT_EQ(Query(Path(), "SELECT count(*) FROM \"MFW Variable\""), (Rows{{"0"}}));
    CQuestionEtendue* fourth = BuildScript("QUATRIEME", "??AGE?? * 5");
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->code, -4);
}

// A file that does not keep the highest number: every number a definition or an answer field still
// mentions counts as given. Each case plants a mention above every number given before it, and
// the next variable goes past it.
TEST_F(VariableNumbersTest, ANumberAFileStillMentionsIsNeverGivenAgain) {
    struct Case {
        const char* where;
        std::int32_t number;
        std::function<void(std::int32_t)> plant;
    };
    const auto code = [](std::int32_t number) { return std::to_string(-number); };
    const Case cases[] = {
        {"a study field's condition", 10,
         [&](std::int32_t n) {
             CChampEtude field;
             field.name = "Ancien champ";
             field.conditions[0].SetQuestion(-n, "", 0);
             std::string error;
             ASSERT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
         }},
        {"an answer field of the response table", 20,
         [&](std::int32_t n) { Execute(Path(), "ALTER TABLE \"VEL Reponse1\" ADD COLUMN \"" + code(n) + ";1\" DOUBLE"); }},
        {"a weighting's initial-weight question", 30,
         [&](std::int32_t n) {
             Plant(CTblRedressement::Layout(), "Libelle, Valeurs", "'Ancien', '" + code(n) + "@@0~0@@0|0|1|#'");
         }},
        {"a weighting's target", 40,
         [&](std::int32_t n) {
             Plant(CTblRedressement::Layout(), "Libelle, Valeurs",
                   "'Cible', '0@@0~0@@0|0|1|#" + code(n) + "@@0|1|2|50@50@#'");
         }},
        {"a numeric list", 50,
         [&](std::int32_t n) {
             Plant(CTblProfilNumerique::Layout(), "Libelle, QuestionsActives", "'Liste', '2@@0|0|" + code(n) + "@0|'");
         }},
        {"a profile list", 60,
         [&](std::int32_t n) {
             Plant(CTblProfil::Layout(), "Libelle, ModalitesIllustratives",
                   "'Profil', '" + code(n) + "@@0@1:1:0:0:0;|'");
         }},
        {"a recode", 70,
         [&](std::int32_t n) {
             Plant(CTblRecode::Layout(), "Libelle, CodeQuestion, CodeRecodageQuestion, Type, Regroupement",
                   "'Tranches', " + code(n) + ", 0, 2, '10@'");
         }},
        {"a variable's source question", 80,
         [&](std::int32_t n) {
             Plant(CTblCalcule::Layout(), "CodeVariable, Libelle, TypeVariable, CodeQuestion1, NbMaxReponse",
                   "2, 'Filtrée', 13, " + code(n) + ", 1");
         }},
        {"a superposition's question list", 90,
         [&](std::int32_t n) {
             Plant(CTblCalcule::Layout(), "CodeVariable, Libelle, TypeVariable, Themes, Expression, NbMaxReponse",
                   "3, 'Superposée', 6, 'Alpha@1|', '3@@0|" + code(n) + "@@0|', 1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        c.plant(c.number);
        Reopen();
        CQuestionEtendue* built = BuildScript(std::string("APRES ") + c.where, "??AGE??");
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->code, -(c.number + 1));
    }
}

// Stored values that name no variable a questionnaire can have (a damaged count, a code beyond the
// chapter of computed questions, which is -100000) are passed over: the numbering starts again
// from what the file otherwise gives, never beyond the last whole number.
TEST_F(VariableNumbersTest, StoredValuesThatNameNoVariableArePassedOver) {
    Plant(CTblCompteur::Layout(), "Nom, Valeur", "'Variable', 2147483647");
    Plant(CTblChamp::Layout(), "Libelle, CodeQuestion1, CodeQuestion2, CodeQuestion3",
          "'Abîmé', -2147483648, -100000, 'treize'");
    Plant(CTblProfilNumerique::Layout(), "Libelle, QuestionsActives", "'Liste', '-99999999999@@0|-100001@0|'");
    Reopen();
    CQuestionEtendue* built = BuildScript("PREMIERE", "??AGE??");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->code, -1);
}

// The keys of recodes, study fields and weightings are the database's, which never gives one
// twice, the highest deleted included, after reopening too. A field made on a recoded question
// keeps naming the deleted recode, never the one made after it.
TEST_F(VariableNumbersTest, TheKeysOfRecodesFieldsAndWeightingsAreNeverGivenAgain) {
    const auto storeRecode = [&](const std::string& label) {
        CQuestionEtendue& sexe = Named("SEXE");
        std::unique_ptr<CRecodage> recode = CRecodage::CreerRecodage(CRecodage::kModalite, &context);
        EXPECT_NE(recode, nullptr);
        recode->sourceQuestionCode = sexe.code;
        recode->label = label;
        recode->SetRegroupement("0;0;Tous|1;1;Homme|2;1;Femme|");
        std::string error;
        EXPECT_TRUE(EnregistrerRecodage(*recode, context, &sexe, error)) << error;
        return recode->id;
    };
    storeRecode("Sexe regroupé");
    const std::int32_t recode = storeRecode("Sexe deux");
    CQuestionEtendue& recoded = Named("Sexe deux");
    CChampEtude field;
    field.name = "Hommes du regroupement";
    field.conditions[0].SetQuestion(&recoded);
    field.conditions[0].SetModalites({1});
    std::string error;
    ASSERT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
    ASSERT_NE(recoded.GetRecodage(), nullptr);
    ASSERT_TRUE(recoded.GetRecodage()->Supprimer());

    CDBQuestionnaire store(context);
    CChampEtude deletedField;
    deletedField.name = "Supprimé";
    ASSERT_TRUE(store.SaveSubPopulation(deletedField)) << store.GetLastError();
    ASSERT_TRUE(store.DeleteSubPopulation(deletedField.id)) << store.GetLastError();
    CRedressement deletedWeighting;
    deletedWeighting.name = "Supprimé";
    ASSERT_TRUE(store.SaveWeighting(deletedWeighting)) << store.GetLastError();
    ASSERT_TRUE(store.DeleteWeighting(deletedWeighting.id)) << store.GetLastError();

    Reopen();
    EXPECT_GT(storeRecode("Sexe trois"), recode);
    CChampEtude newField;
    newField.name = "Nouveau";
    ASSERT_TRUE(store.SaveSubPopulation(newField)) << store.GetLastError();
    EXPECT_GT(newField.id, deletedField.id);
    CRedressement newWeighting;
    newWeighting.name = "Nouveau";
    ASSERT_TRUE(store.SaveWeighting(newWeighting)) << store.GetLastError();
    EXPECT_GT(newWeighting.id, deletedWeighting.id);

    CChampEtude stored;
    ASSERT_TRUE(context.DonnerChampEtude(field.id, stored));
    EXPECT_EQ(stored.conditions[0].recodeCode, recode);
    EXPECT_EQ(stored.conditions[0].question, nullptr);
}

} // namespace
