// A study field's condition reopened in "Définition d'une condition" and accepted without a
// change is stored as it was, byte for byte in the questionnaire's record: every kind on a
// numeric, a closed, a multiple and computed questions of each shape, and the conditions of a field
// given by a formula. The page shows the condition as it is stored, its bounds with the analyst's
// separator.
#include "app/ChampEtude.h"
#include "app/StringTable.h"
#include "gui/recodes/ChampEtudeDlg.h"
#include "gui/recodes/ConditionModaliteDlg.h"
#include "gui/recodes/ConditionNumeriqueDlg.h"
#include "gui/recodes/DefinitionConditionDlg.h"
#include "gui/recodes/EmplacementConditionDlg.h"
#include "recodes/ChampEtudeTestSupport.h"
#include "recodes/StockageChampsEtude.h"
#include "support/FixtureStudyTest.h"
#include "support/ShownNumbers.h"
#include "tools/screenshot/ModalAnswers.h"
#include "variables/ConstructionVariable.h"
#include "variables/EnregistrerQuestionsCalculees.h"
#include "variables/SqlTestSupport.h"
#include "variables/VariableCalculee.h"

#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Reply = UserInterface::Reply;
using variables_test::Query;
using variables_test::Rows;

// REVENU the income of the fault reported (bounds 2500,5 and 4000,75), SEXE one answer, ACHATS up
// to three. The computed questions are these three filtered by a field that keeps everyone: a
// computed question of each shape.
constexpr const char* kSurvey = R"(
questionnaire "Reouverture" language=fr
language 1036 fr "Français"
question 1 REVENU numeric
question 2 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 3 ACHATS closed answers=3
  modality 1 fr "Pain"
  modality 2 fr "Lait"
  modality 3 fr "Fruits"
records
Cle1,1;1,2;1,3;1,3;2,3;3
1,2500.5,1,1,2,
2,4000.75,2,2,,
3,3000,1,3,1,
4,-999999.99,2,,,
end
)";

enum class Page { Numeric, Modality };

struct ConditionCase {
    std::string question;
    std::int16_t kind;
    std::vector<std::int32_t> modalities;
    double a;
    double b;
    Page page;
};

std::ostream& operator<<(std::ostream& out, const ConditionCase& c) {
    return out << c.question << " kind " << c.kind;
}

// Every kind of each question: ten on a numeric question, five on a closed one (the three a
// question of one answer does not offer included: stored so, they stay so). The modalities are
// chosen out of their list order, which is kept.
std::vector<ConditionCase> Cases() {
    std::vector<ConditionCase> cases;
    for (const char* numeric : {"REVENU", "REVENU filtré"})
        for (std::int16_t kind = 0; kind < CConditionNumeriqueDlg::kNombreTypes; ++kind)
            cases.push_back({numeric, kind, {}, 2500.5, 4000.75, Page::Numeric});
    for (const char* closed : {"SEXE", "SEXE filtré", "ACHATS", "ACHATS filtré"})
        for (std::int16_t kind = 0; kind < CConditionModaliteDlg::kNombreTypes; ++kind)
            cases.push_back({closed, kind, {1, 0}, 0.0, 0.0, Page::Modality});
    return cases;
}

class ReopenedConditionTest : public FixtureStudyTest {
protected:
    void SetUp() override {
        FixtureStudyTest::SetUp();
        EnregistrerQuestionsCalculees();
        OpenFixture(kSurvey, "reouverture");
        CContexteEtude::RegisterContext(&context);
        const std::int32_t everyone = Store(Field("Tous"));
        for (const char* source : {"REVENU", "SEXE", "ACHATS"})
            Filter(source, everyone);
    }
    void TearDown() override {
        CContexteEtude::RegisterContext(nullptr);
        CQuestionCalculee::EnregistrerFabrique(nullptr);
        FixtureStudyTest::TearDown();
    }

    void Filter(const std::string& source, std::int32_t field) {
        PartiesVariable parts;
        parts.label = source + " filtré";
        parts.kind = CVariableCalculee::kQuestionFiltree;
        parts.source1 = &Named(source);
        parts.definition = std::to_string(field);
        Message error;
        ASSERT_NE(CConstructionVariable::Construire(context, nullptr, parts, error), nullptr)
            << StringTable::Format(error);
    }

    static CChampEtude Field(const std::string& name) {
        CChampEtude field;
        field.name = name;
        field.connectors = {1, 1, 1};
        return field;
    }

    std::int32_t Store(CChampEtude field) {
        std::string error;
        EXPECT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
        return field.id;
    }

    // The field's record as the questionnaire holds it, every column as its text.
    Rows Record(std::int32_t id) {
        return Query(context.questionnairePath,
                     "SELECT * FROM \"MFW ChampEtude\" WHERE CodeChamp = " + std::to_string(id));
    }

    // Reopens the field, opens the condition of the slot, lets `look` see the page and accepts
    // it as shown; then OK, saving the field.
    void ReopenAndAccept(std::int32_t id, int slot,
                         const std::function<void(CDefinitionConditionDlg&)>& look) {
        CChampEtudeDlg dialog(context, id);
        dialog.show();
        {
            ModalAnswers answers({[&look](QDialog& shown) {
                auto* definition = qobject_cast<CDefinitionConditionDlg*>(&shown);
                ASSERT_NE(definition, nullptr);
                look(*definition);
                definition->accept();
            }});
            dialog.Emplacement(slot).DefinirButton().click();
            EXPECT_EQ(answers.Answered(), 1u);
            EXPECT_EQ(answers.Unexpected(), 0);
        }
        ui->ScriptThreeWayReplies({Reply::Yes});
        dialog.OkButton().click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
};

class ReopenedCondition : public ReopenedConditionTest,
                          public ::testing::WithParamInterface<ConditionCase> {};

std::vector<int> SelectedRows(const QListWidget& list) {
    std::vector<int> rows;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

TEST_P(ReopenedCondition, IsShownAsStoredAndStoredUnchangedByOk) {
    const ConditionCase& c = GetParam();
    const test_support::ShownNumbersOfTheRun program;
    CChampEtude field = Field("Condition");
    CChampCondition& condition = field.conditions[0];
    condition.SetQuestion(&Named(c.question));
    condition.kind = c.kind;
    condition.SetModalites(c.modalities);
    condition.a = c.a;
    condition.b = c.b;
    const std::int32_t id = Store(field);
    const Rows stored = Record(id);
    ASSERT_EQ(stored.size(), 1u);

    ReopenAndAccept(id, 0, [&c](CDefinitionConditionDlg& d) {
        EXPECT_EQ(d.GetTree().currentItem()->text(0).toStdString(), c.question);
        if (c.page == Page::Numeric) {
            ASSERT_EQ(d.PageAffichee(), &d.PageNumerique());
            EXPECT_TRUE(d.PageNumerique().TypeButton(c.kind).isChecked());
            EXPECT_EQ(d.PageNumerique().BorneA().text().toStdString(), test_support::Shown("2500.5"));
            EXPECT_EQ(d.PageNumerique().BorneB().text().toStdString(), test_support::Shown("4000.75"));
        } else {
            ASSERT_EQ(d.PageAffichee(), &d.PageModalite());
            EXPECT_TRUE(d.PageModalite().TypeButton(c.kind).isChecked());
            EXPECT_EQ(SelectedRows(d.PageModalite().Modalites()), (std::vector<int>{0, 1}));
        }
        EXPECT_EQ(d.GetCondition().kind, c.kind);
    });
    EXPECT_EQ(Record(id), stored);
}

// "REVENU filtré" kind 8 is named REVENUfiltr_8.
std::string CaseName(const ::testing::TestParamInfo<ConditionCase>& tested) {
    std::string name;
    for (const char c : tested.param.question)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            name += c;
    return name + "_" + std::to_string(tested.param.kind);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ReopenedCondition, ::testing::ValuesIn(Cases()), CaseName);

// The fault as reported: "Si 'REVENU' >= 2500,5 et <= 4000,75" read back after OK, not
// "est une non réponse".
TEST_F(ReopenedConditionTest, TheIncomeBetweenItsBoundsKeepsItsDescription) {
    const test_support::ShownNumbersOfTheRun program;
    CChampEtude field = Field("Rev");
    field.conditions[0].SetQuestion(&Named("REVENU"));
    field.conditions[0].kind = 8;
    field.conditions[0].a = 2500.5;
    field.conditions[0].b = 4000.75;
    const std::int32_t id = Store(field);
    ReopenAndAccept(id, 0, [](CDefinitionConditionDlg& d) {
        EXPECT_TRUE(d.PageNumerique().BorneA().isEnabled());
        EXPECT_TRUE(d.PageNumerique().BorneB().isEnabled());
    });
    CChampEtudeDlg again(context, id);
    EXPECT_EQ(again.Emplacement(0).Description().text().toStdString(),
              test_support::Shown("Si 'REVENU' >= 2500.5 et <= 4000.75 "));
}

// A field given by a formula keeps its formula and the conditions it also holds (an older file
// may have stored some): they are shown disabled, under a word that the formula decides, cannot
// be defined, and a save of the field writes them as they were.
TEST_F(ReopenedConditionTest, AFormulaFieldKeepsItsFormulaAndItsConditions) {
    const test_support::ShownNumbersOfTheRun program;
    CChampEtude field = Field("Formule");
    field.complexCondition = true;
    field.complexConditionText = "??REVENU?? >= 2500.5 ET ??SEXE?? IN {2}";
    field.conditions[1].SetQuestion(&Named("REVENU"));
    field.conditions[1].kind = 9;
    field.conditions[1].a = 2500.5;
    field.conditions[1].b = 4000.75;
    const std::int32_t id = Store(field);
    const Rows stored = Record(id);
    {
        CChampEtudeDlg dialog(context, id);
        dialog.show();
        EXPECT_TRUE(dialog.FormuleDecideLabel().isVisibleTo(&dialog));
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_FALSE(dialog.Emplacement(slot).DefinirButton().isEnabled()) << slot;
            EXPECT_FALSE(dialog.Emplacement(slot).Description().isEnabled()) << slot;
        }
        for (int pair = 0; pair < 3; ++pair)
            EXPECT_FALSE(dialog.ConnecteurButton(pair, true).isEnabled()) << pair;
        EXPECT_EQ(dialog.Emplacement(1).Description().text().toStdString(),
                  test_support::Shown("Si 'REVENU' < 2500.5 ou > 4000.75 "));
        ModalAnswers answers({});
        dialog.Emplacement(1).DefinirButton().click();
        QApplication::processEvents();
        EXPECT_EQ(answers.Unexpected(), 0);
        // Saved for its description, the field writes its conditions as they were.
        QTest::keyClicks(&dialog.DescriptionEdit(), "Revue");
        ui->ScriptThreeWayReplies({Reply::Yes});
        dialog.OkButton().click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    const Rows columns = Query(context.questionnairePath, "PRAGMA table_info(\"MFW ChampEtude\")");
    Rows expected = stored;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c][1] == "Description")
            expected[0][c] = "Revue";
    EXPECT_EQ(Record(id), expected);
}

// A condition on a question this survey does not have (a recode since deleted) shows "Aucune"
// and, accepted so, still refers to it.
TEST_F(ReopenedConditionTest, AConditionOnAQuestionNotFoundKeepsItsReference) {
    CChampEtude field = Field("Perdue");
    field.conditions[0].SetQuestion(99, "", 7);
    field.conditions[0].kind = 1;
    field.conditions[0].SetModalites({2});
    const std::int32_t id = Store(field);
    const Rows stored = Record(id);
    ReopenAndAccept(id, 0, [](CDefinitionConditionDlg& d) {
        EXPECT_EQ(d.GetTree().currentItem()->text(0), "Aucune");
        EXPECT_EQ(d.PageAffichee(), nullptr);
    });
    EXPECT_EQ(Record(id), stored);
}

// A slot whose question is gone shows as such, with the code it stores (and its recode's), in the
// field's dialog and in "Définition d'une condition"; OK keeps it stored byte for byte.
TEST_F(ReopenedConditionTest, AConditionOnAQuestionGoneSaysSo) {
    struct Case {
        std::int32_t code;
        std::int32_t recode;
        const char* text;
    };
    for (const Case& c : {Case{8, 0, "Question supprimée (code 8)"},
                          Case{99, 7, "Question supprimée (code 99, recodage 7)"}}) {
        SCOPED_TRACE(c.text);
        CChampEtude field = Field(std::string("Perdue ") + c.text);
        field.conditions[0].SetQuestion(c.code, "", c.recode);
        field.conditions[0].SetModalites({1});
        field.conditions[1].SetQuestion(&Named("SEXE"));
        field.conditions[1].SetModalites({0});
        const std::int32_t id = Store(field);
        const Rows stored = Record(id);
        {
            CChampEtudeDlg dialog(context, id);
            EXPECT_EQ(dialog.Emplacement(0).Description().text().toStdString(), c.text);
        }
        ReopenAndAccept(id, 0, [&c](CDefinitionConditionDlg& d) {
            EXPECT_EQ(d.GetTree().currentItem()->text(0), "Aucune");
            EXPECT_EQ(d.QuestionSupprimee().text().toStdString(), c.text);
        });
        EXPECT_EQ(Record(id), stored);
    }
}

// The analyst's choice of another question still brings a kind that question does not offer back
// to the first; the question it was stored with keeps it.
TEST_F(ReopenedConditionTest, AQuestionChosenInsteadTakesTheFirstKindItOffers) {
    CChampCondition condition;
    condition.SetQuestion(&Named("REVENU"));
    condition.kind = 8;
    CDefinitionConditionDlg dialog(context, condition);
    dialog.show();
    dialog.SelectionnerQuestion(&Named("SEXE"));
    EXPECT_EQ(dialog.GetCondition().kind, 0);
    EXPECT_TRUE(dialog.PageModalite().TypeButton(0).isChecked());

    CChampCondition stored;
    stored.SetQuestion(&Named("SEXE"));
    stored.kind = 3;
    CDefinitionConditionDlg reopened(context, stored);
    reopened.show();
    EXPECT_EQ(reopened.GetCondition().kind, 3);
    EXPECT_TRUE(reopened.PageModalite().TypeButton(3).isChecked());
    EXPECT_FALSE(reopened.PageModalite().TypeButton(3).isEnabled());
    reopened.SelectionnerQuestion(&Named("ACHATS"));
    EXPECT_EQ(reopened.GetCondition().kind, 3);
    EXPECT_TRUE(reopened.PageModalite().TypeButton(3).isEnabled());
}

// A condition on one iteration of a loop refers to its question by its loop keys: reopened and
// accepted, it keeps them.
class ReopenedLoopConditionTest : public champ_etude_test::HouseholdsFixture {
protected:
    void SetUp() override {
        HouseholdsFixture::SetUp();
        CContexteEtude::RegisterContext(&context);
    }
    void TearDown() override {
        CContexteEtude::RegisterContext(nullptr);
        HouseholdsFixture::TearDown();
    }
};

TEST_F(ReopenedLoopConditionTest, AConditionOnAnIterationKeepsItsKeys) {
    const test_support::ShownNumbersOfTheRun program;
    CChampEtude field;
    field.name = "Deuxième personne";
    field.conditions[0].SetQuestion(&Named("AGEP (2)"));
    field.conditions[0].kind = 9;
    field.conditions[0].a = 17.5;
    field.conditions[0].b = 65.25;
    std::string error;
    ASSERT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
    ASSERT_FALSE(field.conditions[0].keys.empty());
    const auto record = [this, &field] {
        return Query(context.questionnairePath,
                     "SELECT * FROM \"MFW ChampEtude\" WHERE CodeChamp = " + std::to_string(field.id));
    };
    const Rows stored = record();
    {
        CChampEtudeDlg dialog(context, field.id);
        dialog.show();
        ModalAnswers answers({[](QDialog& shown) {
            auto& definition = static_cast<CDefinitionConditionDlg&>(shown);
            EXPECT_EQ(definition.GetTree().currentItem()->text(0), "AGEP (2)");
            EXPECT_EQ(definition.PageNumerique().BorneB().text().toStdString(), test_support::Shown("65.25"));
            definition.accept();
        }});
        dialog.Emplacement(0).DefinirButton().click();
        EXPECT_EQ(answers.Answered(), 1u);
        ui->ScriptThreeWayReplies({Reply::Yes});
        dialog.OkButton().click();
    }
    EXPECT_EQ(record(), stored);
}

} // namespace
