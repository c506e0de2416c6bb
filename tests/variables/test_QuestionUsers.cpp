// Before a computed or recoded question is deleted, the prompt names the study fields, recodes,
// weightings and computed questions that use it: afterwards they would refer to a question that
// is gone. Nothing using it leaves the prompt as it always was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VariablesTestSupport.h"
#include "app/ChampEtude.h"
#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/Recodage.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "recodes/EnregistrerRecodage.h"
#include "recodes/EnregistrerRecodages.h"
#include "recodes/StockageChampsEtude.h"
#include "variables/ConstructionVariable.h"
#include "variables/QuestionUsers.h"

using namespace variables_test;

namespace {

using Kind = QuestionUser::Kind;
using Users = std::vector<QuestionUser>;

constexpr std::int16_t kAtLeast = 7; // numeric condition ">="

// A survey with NOUV = AGE x 100, the computed question whose deletion is asked. Its helpers are
// open to the table of cases below.
class QuestionUsersTest : public VariablesFixture {
public:
    using FixtureStudyTest::Named;
    using VariablesFixture::BuildScript;

protected:
    void SetUp() override {
        EnregistrerRecodages();
        VariablesFixture::SetUp();
        nouv = BuildScript("NOUV", "??AGE?? * 100");
        ASSERT_NE(nouv, nullptr);
    }

public:
    void StoreField(CChampEtude field) {
        std::string error;
        ASSERT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
    }

    void StoreConditionField(const std::string& name, CQuestionEtendue& question) {
        CChampEtude field;
        field.name = name;
        field.conditions[0].SetQuestion(&question);
        field.conditions[0].kind = kAtLeast;
        field.conditions[0].a = 5000;
        StoreField(field);
    }

    void StoreFormulaField(const std::string& name, const std::string& formula) {
        CChampEtude field;
        field.name = name;
        field.complexCondition = true;
        field.complexConditionText = formula;
        StoreField(field);
    }

    // The analyst answers "Non": an edit asked about is asked about once, by the prompt naming the
    // users, and stops; one not asked about goes on.
    void ExpectAskedAboutUsers(bool asked, const std::function<bool()>& confirm) {
        ui->asked.clear();
        ui->ScriptReplies({false});
        EXPECT_EQ(confirm(), !asked);
        ASSERT_EQ(ui->asked.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(ui->asked[0].id, StringTable::kModifierQuestionUtilisee);
        }
    }

    // NOUV in three bands, below 3000, up to 5000 and above.
    CQuestionEtendue& StoreBands() {
        std::unique_ptr<CRecodage> recode = CRecodage::CreerRecodage(CRecodage::kIntervalle, &context);
        EXPECT_NE(recode, nullptr);
        recode->sourceQuestionCode = nouv->code;
        recode->label = "Tranches";
        recode->SetRegroupement("3000@5000@");
        std::string error;
        EXPECT_TRUE(EnregistrerRecodage(*recode, context, nouv, error)) << error;
        return Named("Tranches");
    }

    void StoreWeighting(const std::string& name, const std::string& definition) {
        CRedressement weighting;
        weighting.name = name;
        weighting.definition = definition;
        CDBQuestionnaire store(context);
        ASSERT_TRUE(store.SaveWeighting(weighting)) << store.GetLastError();
        context.MettreAJourRedressement(weighting);
    }

    // A computed question made from NOUV, kept in the survey alone (its answers are not needed).
    void AddFilteredQuestion(const std::string& label) {
        auto definition = std::make_unique<CVariableCalculee>();
        definition->code = context.NouveauCodeQuestion();
        definition->label = label;
        definition->kind = CVariableCalculee::kQuestionFiltree;
        definition->maxAnswers = 1;
        definition->source1 = nouv;
        ASSERT_NE(context.AjouterQuestionCalculee(CQuestionCalculee::CreerQuestion(std::move(definition), context)),
                  nullptr);
    }

    CQuestionEtendue* nouv = nullptr;
};

struct UsersCase {
    const char* name;
    std::function<void(QuestionUsersTest&)> make;
    Users expected;
};

class QuestionUsersCases : public QuestionUsersTest, public ::testing::WithParamInterface<UsersCase> {};

const UsersCase kUsersCases[] = {
    {"NothingButAFieldOnAnotherQuestion",
     [](QuestionUsersTest& t) { t.StoreConditionField("Âgés", t.Named("AGE")); }, {}},
    {"AFieldCondition", [](QuestionUsersTest& t) { t.StoreConditionField("Si NOUV >= 5000", *t.nouv); },
     {{Kind::ChampEtude, "Si NOUV >= 5000"}}},
    {"AFieldFormula", [](QuestionUsersTest& t) { t.StoreFormulaField("Formule", "??NOUV?? >= 5000"); },
     {{Kind::ChampEtude, "Formule"}}},
    // A formula decides alone: a slot an older file kept under it does not count.
    {"ASlotKeptUnderAFormula",
     [](QuestionUsersTest& t) {
         CChampEtude field;
         field.name = "Formule sur AGE";
         field.complexCondition = true;
         field.complexConditionText = "??AGE?? > 30";
         field.conditions[0].SetQuestion(t.nouv);
         t.StoreField(field);
     },
     {}},
    {"ARecodeMadeFromIt", [](QuestionUsersTest& t) { t.StoreBands(); }, {{Kind::Recodage, "Tranches"}}},
    // The recoded question goes with the computed one: what uses it is named too.
    {"AFieldOnItsRecodedQuestion",
     [](QuestionUsersTest& t) { t.StoreConditionField("Tranche haute", t.StoreBands()); },
     {{Kind::ChampEtude, "Tranche haute"}, {Kind::Recodage, "Tranches"}}},
    {"AWeightingsInitialWeights", [](QuestionUsersTest& t) { t.StoreWeighting("Poids", "-1@@0~0@@0|0|1|#"); },
     {{Kind::Redressement, "Poids"}}},
    {"AScriptNamingIt", [](QuestionUsersTest& t) { t.BuildScript("DOUBLE", "??NOUV?? * 2"); },
     {{Kind::QuestionCalculee, "DOUBLE"}}},
    {"AComputedQuestionMadeFromIt", [](QuestionUsersTest& t) { t.AddFilteredQuestion("Filtrée"); },
     {{Kind::QuestionCalculee, "Filtrée"}}},
};

TEST_P(QuestionUsersCases, TheUsersOfAComputedQuestion) {
    GetParam().make(*this);
    EXPECT_EQ(QuestionUsers::Utilisateurs(context, *nouv), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Users, QuestionUsersCases, ::testing::ValuesIn(kUsersCases),
                         [](const ::testing::TestParamInfo<UsersCase>& tested) { return std::string(tested.param.name); });

// Nothing using the question keeps the prompt as it was; users come before the same question, by
// kind, each once.
TEST_F(QuestionUsersTest, ThePromptNamesTheUsersBeforeTheQuestion) {
    EXPECT_EQ(StringTable::Format(QuestionUsers::Confirmation(context, *nouv)),
              "Souhaitez-vous vraiment supprimer cette question ?");
    BuildScript("DOUBLE", "??NOUV?? * 2");
    StoreConditionField("Âgés", *nouv);
    StoreFormulaField("Formule", "??NOUV?? >= 5000 ET ??NOUV?? < 9000");
    EXPECT_EQ(StringTable::Format(QuestionUsers::Confirmation(context, *nouv)),
              "Cette question est utilisée par : champ d'étude 'Âgés', champ d'étude 'Formule', "
              "question calculée 'DOUBLE'.\nSouhaitez-vous vraiment supprimer cette question ?");
}

// Deleting a recoded question takes every question of its recode; what uses them is named (a
// field, a weighting's target), not what uses the question it is made from, nor the recode itself.
TEST_F(QuestionUsersTest, TheUsersOfARecodedQuestion) {
    CQuestionEtendue& bands = StoreBands();
    const std::string recode = std::to_string(bands.recodeId);
    StoreConditionField("Tranche haute", bands);
    StoreConditionField("Si NOUV >= 5000", *nouv);
    StoreWeighting("Par tranches", "0@@0~0@@0|0|1|#-1@@" + recode + "|1|2|20@30@50@#");
    BuildScript("DOUBLE", "??NOUV?? * 2");
    EXPECT_EQ(QuestionUsers::QuestionsRetirees(context, bands), std::vector<const CQuestionEtendue*>{&bands});
    EXPECT_EQ(QuestionUsers::Utilisateurs(context, bands),
              (Users{{Kind::ChampEtude, "Tranche haute"}, {Kind::Redressement, "Par tranches"}}));
    EXPECT_EQ(QuestionUsers::QuestionsRetirees(context, *nouv),
              (std::vector<const CQuestionEtendue*>{nouv, &bands}));
    EXPECT_TRUE(QuestionUsers::Utilisateurs(context, Named("AGE")).empty());
}

// ---- Before an edit is saved -------------------------------------------------------------------

// The same users as for a deletion, then whether to save; nothing is asked for a question that
// nothing is built on.
TEST_F(QuestionUsersTest, AnEditNamesWhatIsBuiltOnTheQuestion) {
    EXPECT_EQ(QuestionUsers::ConfirmationModification(context, *nouv), std::nullopt);
    StoreConditionField("Âgés", *nouv);
    StoreBands();
    EXPECT_EQ(StringTable::Format(QuestionUsers::ConfirmationModification(context, *nouv).value()),
              "Cette question est utilisée par : champ d'étude 'Âgés', recodage 'Tranches'.\n"
              "Souhaitez-vous enregistrer la modification ?");
    EXPECT_EQ(QuestionUsers::ConfirmationModification(context, Named("Tranches")), std::nullopt);
}

// ---- Before a question takes a name ------------------------------------------------------------

// Formula fields and scripts that write the name, whether it stands for a question now or not: a
// reference to the question or to one of its modalities; not a longer name, nor a condition (which
// names its question by code).
TEST_F(QuestionUsersTest, TheDefinitionsThatWriteANameAreFound) {
    StoreFormulaField("Formule", "??NOUV?? >= 5000");
    StoreFormulaField("Modalité", "??AGE?? > 3 ET ??NOUV:2?? ");
    StoreFormulaField("Voisin", "??NOUVEAU?? > 1");
    StoreConditionField("Conditions", *nouv);
    BuildScript("DOUBLE", "??NOUV?? * 2");
    BuildScript("ÂGE2", "??AGE?? * 2");
    EXPECT_EQ(QuestionUsers::UtilisateursDuNom(context, {"NOUV"}),
              (Users{{Kind::ChampEtude, "Formule"}, {Kind::ChampEtude, "Modalité"}, {Kind::QuestionCalculee, "DOUBLE"}}));
    EXPECT_EQ(QuestionUsers::UtilisateursDuNom(context, {"NOUVEAU", "ABSENT"}), (Users{{Kind::ChampEtude, "Voisin"}}));
    EXPECT_TRUE(QuestionUsers::UtilisateursDuNom(context, {"ABSENT"}).empty());

    // A question that takes the name is asked about; the question that bears it already is not.
    EXPECT_EQ(StringTable::Format(QuestionUsers::ConfirmationNom(context, {"NOUV"}, nullptr).value()),
              "Le nom 'NOUV' figure déjà dans : champ d'étude 'Formule', champ d'étude 'Modalité', question "
              "calculée 'DOUBLE'.\nCes définitions porteront désormais sur cette question. Souhaitez-vous continuer ?");
    EXPECT_EQ(QuestionUsers::ConfirmationNom(context, {"NOUV"}, nouv), std::nullopt);
    EXPECT_EQ(QuestionUsers::ConfirmationNom(context, {"ABSENT"}, nullptr), std::nullopt);
}

// A recode names its question after its label: a formula that writes that label is asked about
// before the recode is made; "Non" stops it, and a recode that keeps its name is not asked about.
TEST_F(QuestionUsersTest, ARecodeTakingANameAFormulaWritesIsAskedAbout) {
    StoreFormulaField("Haute tranche", "??Tranches:2?? ");
    std::unique_ptr<CRecodage> recode = CRecodage::CreerRecodage(CRecodage::kIntervalle, &context);
    ASSERT_NE(recode, nullptr);
    recode->sourceQuestionCode = nouv->code;
    ui->ScriptReplies({false});
    EXPECT_FALSE(QuestionUsers::ConfirmerRecodage(context, "Tranches", *recode, nullptr));
    ASSERT_EQ(ui->asked.size(), 1u);
    EXPECT_EQ(StringTable::Format(ui->asked[0]),
              "Le nom 'Tranches' figure déjà dans : champ d'étude 'Haute tranche'.\nCes définitions porteront "
              "désormais sur cette question. Souhaitez-vous continuer ?");
    EXPECT_TRUE(QuestionUsers::ConfirmerRecodage(context, "Classes", *recode, nullptr));
    EXPECT_EQ(ui->asked.size(), 1u);
    // Made, then edited under its own label: the field stands for it already; nothing it is built
    // on uses it but the field, which is named as its user.
    CQuestionEtendue& bands = StoreBands();
    const std::unique_ptr<CRecodage> edited = CRecodage::Cloner(bands.GetRecodage());
    edited->SetRegroupement("3000@6000@");
    ui->asked.clear();
    ui->ScriptReplies({true});
    EXPECT_TRUE(QuestionUsers::ConfirmerRecodage(context, "Tranches", *edited, &bands));
    ASSERT_EQ(ui->asked.size(), 1u);
    EXPECT_EQ(StringTable::Format(ui->asked[0]),
              "Cette question est utilisée par : champ d'étude 'Haute tranche'.\nSouhaitez-vous enregistrer la "
              "modification ?");
}

// One change of a definition, and whether what is built on it is asked about.
template <class Definition> struct Edit {
    const char* change;
    std::function<void(Definition&)> apply;
    bool asked;
};

// What is built on a recode is asked about only when the edit would store another record: each
// part of the record changed alone is asked about ("Non" stops the edit); the recode as stored,
// and an edit that gives the same record, are not. A stored text that did not read whole is
// asked about whatever the edit: the record written would not be the one the file holds.
TEST_F(QuestionUsersTest, ARecodeEditIsAskedAboutWhenItChangesTheStoredRecord) {
    StoreFormulaField("Haute tranche", "??Tranches:2?? ");
    CQuestionEtendue& bands = StoreBands();
    const Edit<CRecodage> kEdits[] = {
        {"aucune", [](CRecodage&) {}, false},
        {"les mêmes bornes relues", [](CRecodage& r) { r.SetRegroupement("3000@5000@"); }, false},
        {"libellé", [](CRecodage& r) { r.label = "Tranches de NOUV"; }, true},
        {"bornes", [](CRecodage& r) { r.SetRegroupement("3000@6000@"); }, true},
        {"unité", [](CRecodage& r) { r.SetUnite("€"); }, true},
        {"classe au-dessous", [](CRecodage& r) { r.SetEstMoins(true); }, true},
        {"classe au-dessus", [](CRecodage& r) { r.SetEstPlus(true); }, true},
        {"entiers", [](CRecodage& r) { r.SetEstEntier(true); }, true},
        {"dates", [](CRecodage& r) { r.SetDateType(1); }, true},
        {"bornes fermées à droite", [](CRecodage& r) { r.SetSousType(1); }, true},
        {"autre question", [this](CRecodage& r) { r.sourceQuestionCode = Named("AGE").code; }, true},
    };
    for (const auto& edit : kEdits) {
        SCOPED_TRACE(edit.change);
        const std::unique_ptr<CRecodage> edited = CRecodage::Cloner(bands.GetRecodage());
        edit.apply(*edited);
        ExpectAskedAboutUsers(edit.asked,
                              [&] { return QuestionUsers::ConfirmerRecodage(context, edited->label, *edited, &bands); });
    }

    std::unique_ptr<CRecodage> unreadable = CRecodage::Cloner(bands.GetRecodage());
    unreadable->SetRegroupement("3000@cinq mille@");
    ASSERT_FALSE(unreadable->EstDefinitionLisible());
    EXPECT_FALSE(unreadable->MemeEnregistrement(*CRecodage::Cloner(unreadable.get())));
}

// A computed question's edit is asked about only when it would store another definition: each
// part changed alone is asked about; the parts as stored are not, nor an option its kind does not
// keep (the superposition's, for a script).
TEST_F(QuestionUsersTest, AVariableEditIsAskedAboutWhenItChangesTheStoredDefinition) {
    StoreFormulaField("Grands", "??NOUV?? >= 5000");
    const Edit<PartiesVariable> kEdits[] = {
        {"aucune", [](PartiesVariable&) {}, false},
        {"option de superposition", [](PartiesVariable& p) { p.superposition = 1; }, false},
        {"libellé", [](PartiesVariable& p) { p.label = "NOUV2"; }, true},
        {"script", [](PartiesVariable& p) { p.definition = "??AGE?? * 10"; }, true},
        {"libellés des modalités", [](PartiesVariable& p) { p.themes = "Un|"; }, true},
        {"type", [](PartiesVariable& p) { p.kind = CVariableCalculee::kCroisement; }, true},
        {"question source", [this](PartiesVariable& p) { p.source1 = &Named("SEXE"); }, true},
        {"seconde question source", [this](PartiesVariable& p) { p.source2 = &Named("SEXE"); }, true},
    };
    for (const auto& edit : kEdits) {
        SCOPED_TRACE(edit.change);
        PartiesVariable parts = CConstructionVariable::PartiesDe(*nouv);
        edit.apply(parts);
        ExpectAskedAboutUsers(edit.asked, [&] { return QuestionUsers::ConfirmerVariable(context, parts, nouv); });
    }
}

} // namespace
