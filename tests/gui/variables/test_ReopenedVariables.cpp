// A computed question reopened by "Edition/Modifier..." ("Créer une variable" on its kind's page)
// and accepted without a change keeps its definition, byte for byte in its record of
// "MFW Variable", and asks nothing of what is built on it; renamed, it names what is built on it
// first. One case per kind whose page the program has, each stored as the program stores it.
#include "app/ChampEtude.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "gui/variables/CalInfosGeneralesPage.h"
#include "gui/variables/CreerVariableDlg.h"
#include "gui/variables/PanneauVariable.h"
#include "openanswers/EnregistrerOuvertes.h"
#include "recodes/EditionRedressement.h"
#include "recodes/ObjectifRedressement.h"
#include "recodes/StockageChampsEtude.h"
#include "support/FixtureStudyTest.h"
#include "tabulation/Profil.h"
#include "variables/ConstructionVariable.h"
#include "variables/DefinitionTexts.h"
#include "variables/EnregistrerQuestionsCalculees.h"
#include "variables/QuestionUsers.h"
#include "variables/ReponsesCalculees.h"
#include "variables/SqlTestSupport.h"
#include "variables/VariableCalculee.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using variables_test::Query;
using variables_test::Rows;

// Six interviews of two interviewers, with a closed, a numeric and an open question.
constexpr const char* kSurvey = R"(
questionnaire "Variables reouvertes" language=fr
language 1036 fr "Français"
interviewer 7 "Durand" "Anne"
interviewer 9 "Martin" "Paul"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 AGE numeric
question 3 REGION closed
  modality 1 fr "Nord"
  modality 2 fr "Sud"
question 4 AVIS open
records
Cle1,CodeEnqueteur,Completed,1;1,2;1,3;1,4;1
1,7,true,1,25,1,"bien"
2,9,false,2,40,2,"pas bien"
3,7,true,2,31,1,
4,9,true,1,60,2,"bien"
5,7,true,2,18,1,
6,9,true,2,52,2,
end
)";

class ReopenedVariableTest : public FixtureStudyTest {
protected:
    void SetUp() override {
        FixtureStudyTest::SetUp();
        EnregistrerQuestionsCalculees();
        EnregistrerOuvertes();
        OpenFixture(kSurvey, "reouvertes");
        CContexteEtude::RegisterContext(&context);
    }
    void TearDown() override {
        CContexteEtude::RegisterContext(nullptr);
        CQuestionCalculee::EnregistrerFabrique(nullptr);
        FixtureStudyTest::TearDown();
    }

public:
    // What the cases build their parts from.
    CContexteEtude& Context() { return context; }
    CQuestionEtendue& Question(const char* name) { return Named(name); }

    std::int32_t StoreField(const std::string& name, const std::string& formula) {
        CChampEtude field;
        field.name = name;
        field.complexCondition = true;
        field.complexConditionText = formula;
        std::string error;
        EXPECT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
        return field.id;
    }

    // Men and women wanted half and half.
    std::int32_t StoreWeighting() {
        auto root = std::make_unique<CObjectifRedressement>();
        auto target = std::make_unique<CObjectifRedressement>(&Named("SEXE"));
        target->SetObjectif(0, 3.0);
        target->SetObjectif(1, 3.0);
        root->AjouterObjectif(std::move(target));
        CRedressement scheme;
        scheme.name = "Moitié";
        scheme.NTotal = 6.0;
        scheme.AttacherRacine(std::move(root));
        std::string error;
        EXPECT_TRUE(EnregistrerRedressement(scheme, context, error)) << error;
        return scheme.id;
    }

protected:
    CQuestionEtendue* Build(const PartiesVariable& parts, const std::optional<CReponsesCalculees>& answers) {
        Message error;
        CQuestionEtendue* built =
            answers ? CConstructionVariable::ConstruireAvecReponses(context, parts, *answers, error)
                    : CConstructionVariable::Construire(context, nullptr, parts, error);
        EXPECT_NE(built, nullptr) << StringTable::Format(error);
        return built;
    }

    // A study field on the variable, by its name: what an edit of the variable names first.
    void StoreFieldOnTheVariable(const CQuestionEtendue& variable) {
        StoreField("Sur la variable", "??Variable?? = 1");
        ASSERT_EQ(QuestionUsers::Utilisateurs(context, variable),
                  (std::vector<QuestionUser>{{QuestionUser::Kind::ChampEtude, "Sur la variable"}}));
    }

    // How many times the analyst was asked whether to save an edit of a question something is
    // built on.
    long AskedAboutUsers() const {
        return std::count_if(ui->asked.begin(), ui->asked.end(), [](const Message& question) {
            return question.id == StringTable::kModifierQuestionUtilisee;
        });
    }

    // The variable's record as the questionnaire holds it, every column as its text.
    Rows Record(const CQuestionEtendue& question) {
        return Query(context.questionnairePath, "SELECT * FROM \"MFW Variable\" WHERE CodeVariable = " +
                                                    std::to_string(question.GetQuestionCalculee()->code));
    }
};

struct VariableCase {
    const char* name;
    std::int16_t kind;
    // The parts the page of the kind gives, as the program stores them.
    std::function<PartiesVariable(ReopenedVariableTest&)> parts;
    // The answers an analysis window computed, for the kinds it makes.
    std::optional<CReponsesCalculees> answers = std::nullopt;
};

std::ostream& operator<<(std::ostream& out, const VariableCase& c) {
    return out << c.name;
}

PartiesVariable Parts(std::int16_t kind, std::string themes, std::string definition) {
    PartiesVariable parts;
    parts.label = "Variable";
    parts.kind = kind;
    parts.themes = std::move(themes);
    parts.definition = std::move(definition);
    return parts;
}

using K = CVariableCalculee;

const std::vector<VariableCase> kCases{
    {"Croisement", K::kCroisement,
     [](ReopenedVariableTest& test) {
         PartiesVariable parts = Parts(K::kCroisement, "Homme du Nord|Les autres|", "0;0@|0;1@1;0@1;1@|");
         parts.source1 = &test.Question("SEXE");
         parts.source2 = &test.Question("REGION");
         return parts;
     }},
    {"ChampsEtude", K::kChampsEtude,
     [](ReopenedVariableTest& test) {
         const std::int32_t young = test.StoreField("Jeunes", "??AGE?? < 30");
         const std::int32_t north = test.StoreField("Nord", "??REGION?? IN {1}");
         return Parts(K::kChampsEtude, "Jeunes|Du nord|Autres|",
                      std::to_string(young) + "|0@" + std::to_string(north) + "@|0@|");
     }},
    {"Script", K::kScript, [](ReopenedVariableTest&) { return Parts(K::kScript, "", "??AGE?? * 2"); }},
    // Written on a system whose editor ends its lines with a carriage return and a line feed.
    {"ScriptOnLines", K::kScript,
     [](ReopenedVariableTest&) { return Parts(K::kScript, "", "(??AGE?? *\r\n2)\r\n+ 1"); }},
    {"Superposition", K::kSuperposition,
     [](ReopenedVariableTest& test) {
         PartiesVariable parts = Parts(
             K::kSuperposition, "Un@1|Deux@2|",
             DefinitionTexts::EcrireQuestionsSuperposees({&test.Question("SEXE"), &test.Question("REGION")}));
         parts.superposition = 1;
         return parts;
     }},
    {"Profil", K::kProfil,
     [](ReopenedVariableTest& test) {
         CProfil profile;
         CQuestionEtendue& sex = test.Question("SEXE");
         std::vector<std::unique_ptr<CModaliteEtendue>> chosen;
         chosen.push_back(std::make_unique<CModaliteEtendue>(*sex.GetModaliteEtendue(1)));
         profile.Add(&sex, chosen);
         profile.Add(&test.Question("REGION"));
         return Parts(K::kProfil, "Femme|", profile.ToString(test.Context()));
     }},
    {"Redressement", K::kRedressement,
     [](ReopenedVariableTest& test) {
         return Parts(K::kRedressement, "", std::to_string(test.StoreWeighting()));
     }},
    {"Dictionnaire", K::kDictionnaire,
     [](ReopenedVariableTest& test) {
         PartiesVariable parts = Parts(K::kDictionnaire, "Contents|Mécontents|", "bien|\"pas bien\"|");
         parts.source1 = &test.Question("AVIS");
         return parts;
     }},
    {"Durees", K::kDureesSaisie,
     [](ReopenedVariableTest& test) {
         CProfil profile;
         profile.Add(&test.Question("SEXE"));
         profile.Add(&test.Question("AGE"));
         return Parts(K::kDureesSaisie, "", profile.ToString(test.Context()));
     }},
    {"Enqueteur", K::kInfosGenerales,
     [](ReopenedVariableTest&) { return Parts(K::kInfosGenerales, "", "0"); }},
    {"Duree", K::kInfosGenerales, [](ReopenedVariableTest&) { return Parts(K::kInfosGenerales, "", "3"); }},
    {"QuestionFiltree", K::kQuestionFiltree,
     [](ReopenedVariableTest& test) {
         PartiesVariable parts =
             Parts(K::kQuestionFiltree, "", std::to_string(test.StoreField("Jeunes", "??AGE?? < 30")));
         parts.source1 = &test.Question("AGE");
         return parts;
     }},
    // Made by a typology: two classes.
    {"Typologie", K::kMultivarie,
     [](ReopenedVariableTest&) { return Parts(K::kMultivarie, "Petits|Grands|", "1|2|"); },
     CReponsesCalculees{false, 1, {0, 1, 1, 0, 0, 1}, {}, std::nullopt, {}}},
    // Made by a factor analysis: coordinates, without a page.
    {"Coordonnees", K::kNumeriqueMultivarie,
     [](ReopenedVariableTest&) { return Parts(K::kNumeriqueMultivarie, "", ""); },
     CReponsesCalculees{true, 1, {}, {0.5, -1, 2, 0, 1, 3}, std::nullopt, {}}},
};

class ReopenedVariable : public ReopenedVariableTest, public ::testing::WithParamInterface<VariableCase> {};

TEST_P(ReopenedVariable, IsStoredUnchangedByOk) {
    const VariableCase& c = GetParam();
    CQuestionEtendue* variable = Build(c.parts(*this), c.answers);
    ASSERT_NE(variable, nullptr);
    const Rows stored = Record(*variable);
    ASSERT_EQ(stored.size(), 1u);
    StoreFieldOnTheVariable(*variable);

    CCreerVariableDlg dialog(context, variable);
    dialog.show();
    EXPECT_EQ(dialog.PanneauVisible(), dialog.Panneau(c.kind));
    EXPECT_EQ(dialog.LibelleEdit().text(), "Variable");
    // A page that asks on OK (an "Autre" modality to add) is answered No: nothing is added.
    ui->ScriptReplies({false, false});
    dialog.OkButton().click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted)
        << (ui->shown.empty() ? "" : StringTable::Format(ui->shown.back().message));
    EXPECT_EQ(AskedAboutUsers(), 0);
    EXPECT_EQ(Record(*variable), stored);
}

// Renamed, the variable is no longer what the field's formula names: the analyst is asked, and
// "Non" keeps the record as it was.
TEST_P(ReopenedVariable, ARenameNamesWhatIsBuiltOnIt) {
    const VariableCase& c = GetParam();
    CQuestionEtendue* variable = Build(c.parts(*this), c.answers);
    ASSERT_NE(variable, nullptr);
    const Rows stored = Record(*variable);
    StoreFieldOnTheVariable(*variable);

    CCreerVariableDlg dialog(context, variable);
    dialog.show();
    dialog.LibelleEdit().setText("Variable renommée");
    ui->ScriptReplies({false, false});
    dialog.OkButton().click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(AskedAboutUsers(), 1);
    EXPECT_EQ(Record(*variable), stored);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, ReopenedVariable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<VariableCase>& tested) {
                             return std::string(tested.param.name);
                         });

// A copy over a loop labels its variables "%s (%d)" past the fifty characters a label is typed
// with: reopened, such a label shows whole and is kept.
TEST_F(ReopenedVariableTest, ALabelLongerThanATypedOneIsKept) {
    PartiesVariable parts = Parts(K::kScript, "", "??AGE?? * 2");
    parts.label = std::string(CCreerVariableDlg::kLongueurLibelle, 'L') + " (12)";
    CQuestionEtendue* variable = Build(parts, std::nullopt);
    ASSERT_NE(variable, nullptr);
    const Rows stored = Record(*variable);
    CCreerVariableDlg dialog(context, variable);
    dialog.show();
    EXPECT_EQ(dialog.LibelleEdit().text().toStdString(), parts.label);
    dialog.OkButton().click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Record(*variable), stored);
}

// An interview information the page has no radio for (5, which the program does not compute) is
// neither shown as the interviewer nor stored as it: kept as stored, its variable then refused
// for what it is.
TEST_F(ReopenedVariableTest, AnInformationWithoutARadioIsNotTakenForTheFirst) {
    CCalInfosGeneralesPage page(context);
    CVariableCalculee definition;
    definition.kind = K::kInfosGenerales;
    definition.definition = "5";
    page.Charger(definition);
    for (int position = 0; position < CCalInfosGeneralesPage::kNombreInfos; ++position)
        EXPECT_FALSE(page.Bouton(position).isChecked()) << position;
    PartiesVariable parts;
    page.DonnerParties(parts);
    EXPECT_EQ(parts.definition, "5");
    page.Bouton(3).click();
    page.DonnerParties(parts);
    EXPECT_EQ(parts.definition, "3");
}

} // namespace
