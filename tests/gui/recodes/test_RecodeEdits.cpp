// Recodes edited through their dialogs as the analyst edits them: sub-totals moved and deleted
// carry the study fields and weightings that select them, and the analyst is told which; bounds of
// intervals typed in the list are kept as typed, and the list is redrawn only once the edit ended.
#include "app/StringTable.h"
#include "gui/recodes/RegroupementDlg.h"
#include "gui/recodes/RegrouperIntervallesDlg.h"
#include "recodes/ModaliteGroupe.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/RecodageModalite.h"
#include "recodes/RegionsFixture.h"
#include "recodes/SuiviSelections.h"
#include "support/QtWarnings.h"
#include "support/ShownNumbers.h"
#include "variables/CalculerScript.h"
#include "variables/ConstructionVariable.h"
#include "variables/EnregistrerQuestionsCalculees.h"
#include "variables/VariableCalculee.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace regions_test;

namespace {

class RecodeEditsTest : public RegionsFixture {
protected:
    void SetUp() override {
        RegionsFixture::SetUp();
        CContexteEtude::RegisterContext(&context);
    }
    void TearDown() override {
        CContexteEtude::RegisterContext(nullptr);
        RegionsFixture::TearDown();
    }

    static QTreeWidgetItem* TopItem(const QTreeWidget& tree, const QString& caption) {
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            if (tree.topLevelItem(i)->text(0) == caption)
                return tree.topLevelItem(i);
        return nullptr;
    }

    // REGION grouped in three (REG3), stored: the question the recode makes.
    CQuestionEtendue& StoredRegions() {
        StoreRegions();
        CQuestionEtendue* recoded = context.TrouverQuestionParNom("REG3");
        EXPECT_NE(recoded, nullptr);
        return *recoded;
    }

    static std::vector<std::string> Texts(const QTreeWidget& tree, int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            texts.push_back(tree.topLevelItem(i)->text(column).toStdString());
        return texts;
    }
};

// The complaint: "Monter" on a group under "Edition/Modifier...", OK, and the field on the group
// read another group and counted 374. Here "Sud-Est" goes up above "Nord (NE+NO)" and "Sud-Ouest"
// is deleted: the field on Nord still counts its five interviews (1, 2, 5, 8, 9 by hand), the
// field on Sud-Ouest selects nothing and is refused rather than applied on no one, the
// weighting's values follow, and OK names all three, saying that the field and the weighting's
// targets are to be defined again.
TEST_F(RecodeEditsTest, GroupsMovedAndDeletedInTheDialogCarryTheirFields) {
    const std::int32_t key = StoreRegions();
    const std::int32_t nord = StoreField("Nord", {0});
    const std::int32_t sudOuest = StoreField("Sud-Ouest", {2});
    const std::string reg3 = std::to_string(Named("REGION").code) + "@@" + std::to_string(key);
    const std::int32_t weighting = StoreWeighting("Régions", "0@@0~0@@0|0|1|#" + reg3 + "|1|2|20@30@50@#");
    CQuestionEtendue* recoded = context.TrouverQuestionParNom("REG3");
    ASSERT_NE(recoded, nullptr);

    CRegroupementDlg dialog(context, *recoded, Named("REGION"));
    dialog.show();
    QTreeWidget& groups = dialog.GroupTree();
    groups.setCurrentItem(TopItem(groups, "Sud-Est"));
    dialog.UpButton().click();
    groups.setCurrentItem(TopItem(groups, "Sud-Ouest"));
    dialog.DeleteButton().click();
    ASSERT_EQ(Texts(groups, 0), (std::vector<std::string>{"Sud-Est", "Nord (NE+NO)"}));
    dialog.OkButton().click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << (ui->shown.empty() ? "" : ui->ShownTexts().back());

    EXPECT_EQ(StoredModalities(nord), "1;");
    EXPECT_EQ(StoredModalities(sudOuest), "");
    EXPECT_EQ(StoredDefinition(weighting), "0@@0~0@@0|0|1|#" + reg3 + "|1|2|30@20@#");
    ASSERT_FALSE(ui->shown.empty());
    EXPECT_EQ(ui->ShownTexts().back(),
              "Le recodage 'REG3' a changé ses modalités. Ces définitions suivent les modalités "
              "qu'elles sélectionnaient (une modalité supprimée n'est plus sélectionnée) :\n"
              "champ d'étude 'Nord'\n"
              "champ d'étude 'Sud-Ouest' : une de ses conditions ne sélectionne plus aucune modalité ; il sera "
              "refusé tant qu'elle n'est pas définie à nouveau\n"
              "redressement 'Régions' : une modalité de ses objectifs a été supprimée ou ajoutée ; ses objectifs "
              "doivent être définis à nouveau");
    const auto reopened = Reopened();
    EXPECT_EQ(Kept(*reopened, nord), kNord);
    EXPECT_EQ(Refusal(*reopened, sudOuest),
              "Le champ d'étude 'Sud-Ouest' ne peut pas être appliqué : sa condition 1 sur la question 'REG3' ne "
              "peut pas être évaluée. Elle ne sélectionne aucune modalité.");
}

// A grouping of REG3's groups, REG3B: "Monter" on a group of REG3 leaves REG3B's groups on the
// groups they were made of, and OK names it.
TEST_F(RecodeEditsTest, ARecodeBuiltOnTheGroupsFollowsThemAndIsNamed) {
    const std::int32_t key = StoreRegions();
    auto built = std::make_unique<CRecodageModalite>(&context);
    built->label = "REG3B";
    built->sourceQuestionCode = Named("REGION").code;
    built->sourceRecodeCode = key;
    CQuestionEtendue* recoded = context.TrouverQuestionParNom("REG3");
    ASSERT_NE(recoded, nullptr);
    // "Nord et Sud-Est" of REG3's first two groups, then its third as it stands.
    built->AjouterNoeud(std::make_unique<CModaliteGroupe>(&context, 0, "Nord et Sud-Est", 0));
    for (const int position : {0, 1, 2}) {
        auto node = std::make_unique<CModaliteGroupe>(&context, *recoded->GetModaliteEtendue(position));
        node->level = position < 2 ? 1 : 0;
        built->AjouterNoeud(std::move(node));
    }
    built->Reinitialiser();
    std::string error;
    ASSERT_TRUE(EnregistrerRecodage(*built, context, nullptr, error)) << error;
    const std::int32_t field = StoreFieldOn("REG3B", "Nord et Sud-Est", {0});

    CRegroupementDlg dialog(context, *recoded, Named("REGION"));
    dialog.show();
    QTreeWidget& groups = dialog.GroupTree();
    groups.setCurrentItem(TopItem(groups, "Sud-Ouest"));
    dialog.UpButton().click();
    dialog.UpButton().click();
    dialog.OkButton().click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << (ui->shown.empty() ? "" : ui->ShownTexts().back());
    ASSERT_FALSE(ui->shown.empty());
    EXPECT_EQ(ui->ShownTexts().back(),
              "Le recodage 'REG3' a changé ses modalités. Ces définitions suivent les modalités "
              "qu'elles sélectionnaient (une modalité supprimée n'est plus sélectionnée) :\n"
              "recodage 'REG3B'");
    // Nord (1, 2, 5, 8, 9) and Sud-Est (3, 6, 10), by hand from the fixture's table.
    EXPECT_EQ(Kept(*Reopened(), field), (std::vector<int>{1, 2, 3, 5, 6, 8, 9, 10}));
}

// A variable whose script reads REG3's first group: "Monter" on Sud-Est makes it the first group,
// and OK builds the variable again from it. It now holds Sud-Est's interviews, 3, 6 and 10 (by
// hand), where it held Nord's.
TEST_F(RecodeEditsTest, AnEditBuildsAgainTheVariablesThatReadTheRecode) {
    EnregistrerQuestionsCalculees();
    CQuestionEtendue& recoded = StoredRegions();
    PartiesVariable parts;
    parts.label = "PREMIER";
    parts.kind = CVariableCalculee::kScript;
    parts.definition = "??REG3?? = 1";
    Message refused;
    ASSERT_NE(CConstructionVariable::Construire(context, nullptr, parts, refused), nullptr)
        << StringTable::Format(refused);
    const auto held = [this] {
        std::vector<double> values;
        ScriptError error;
        EXPECT_TRUE(CalculerScript("??PREMIER??", context, values, error)) << StringTable::Format(error.message);
        std::vector<int> interviews;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == 1)
                interviews.push_back(static_cast<int>(i) + 1);
        return interviews;
    };
    ASSERT_EQ(held(), kNord);

    CRegroupementDlg dialog(context, recoded, Named("REGION"));
    dialog.show();
    QTreeWidget& groups = dialog.GroupTree();
    groups.setCurrentItem(TopItem(groups, "Sud-Est"));
    dialog.UpButton().click();
    dialog.OkButton().click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << (ui->shown.empty() ? "" : ui->ShownTexts().back());
    EXPECT_EQ(held(), kSudEst);
    EXPECT_TRUE(ui->shown.empty()) << ui->ShownTexts().front();
    CQuestionCalculee::EnregistrerFabrique(nullptr);
}

// Reopened and accepted as it is, the grouping asks and tells nothing and changes no field.
TEST_F(RecodeEditsTest, AGroupingAcceptedUnchangedTellsNothing) {
    CQuestionEtendue& recoded = StoredRegions();
    const std::int32_t nord = StoreField("Nord", {0});
    CRegroupementDlg dialog(context, recoded, Named("REGION"));
    dialog.show();
    dialog.OkButton().click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(ui->asked.empty()) << StringTable::Format(ui->asked.front());
    EXPECT_TRUE(ui->shown.empty()) << ui->ShownTexts().front();
    EXPECT_EQ(StoredModalities(nord), "0;");
}

// An edit of a recode that a field is built on names it before anything is saved: "Non" leaves
// the recode and the field as they were.
TEST_F(RecodeEditsTest, AnEditNamesWhatIsBuiltOnTheRecodeBeforeItIsSaved) {
    CQuestionEtendue& recoded = StoredRegions();
    const std::int32_t nord = StoreField("Nord", {0});
    CRegroupementDlg dialog(context, recoded, Named("REGION"));
    dialog.show();
    QTreeWidget& groups = dialog.GroupTree();
    groups.setCurrentItem(TopItem(groups, "Sud-Est"));
    dialog.UpButton().click();
    ui->ScriptReplies({false});
    dialog.OkButton().click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(ui->asked.size(), 1u);
    EXPECT_EQ(StringTable::Format(ui->asked[0]),
              "Cette question est utilisée par : champ d'étude 'Nord'.\nSouhaitez-vous enregistrer la modification ?");
    EXPECT_TRUE(ui->shown.empty()) << ui->ShownTexts().front();
    EXPECT_EQ(StoredModalities(nord), "0;");
    const auto reopened = Reopened();
    EXPECT_EQ(Kept(*reopened, nord), kNord);
    const CQuestionEtendue* stored = reopened->TrouverQuestionParNom("REG3");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetModaliteEtendue(0)->GetShortCaption(), "Nord (NE+NO)");
}

// Bounds typed in the list and committed by Return or Tab: each is kept to its last digit, the
// list shows them in order once the edit has ended, and Qt never finds an editor that the list no
// longer knows ("closeEditor called with an editor that does not belong to this view"). The
// preview counts with the bounds typed and shows "12345,25 ou plus €"; the recode stored counts
// the same: 12345.2 (interview 5) lies below 12345.25, in the class before.
TEST_F(RecodeEditsTest, BoundsTypedAreKeptAsTypedWithoutAWarning) {
    const test_support::ShownNumbersOfTheRun program;
    using test_support::Shown;
    CRegrouperIntervallesDlg dialog(context, Named("REVENU"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QTreeWidget& list = dialog.EntryList();
    const QtWarnings warnings;
    // The delegate ends an edit from the event loop: the events of a key are all handled before the
    // next key, as when the analyst types.
    const auto settle = [] {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto type = [&list, &settle](const std::string& bound, int endKey) {
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Insert);
        QLineEdit* editor = list.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromStdString(Shown(bound)));
        QTest::keyClick(editor, static_cast<Qt::Key>(endKey));
        settle();
    };
    type("12345.25", Qt::Key_Return);
    type("2400", Qt::Key_Tab);
    // Tab opened the next entry: it ends with Return, unchanged.
    QLineEdit* next = list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(next, nullptr);
    QTest::keyClick(next, Qt::Key_Return);
    settle();
    type("3000.125", Qt::Key_Return);
    // F2 on the first entry (2400), typed over and ended by Tab.
    list.setCurrentItem(list.topLevelItem(0));
    QTest::keyClick(&list, Qt::Key_F2);
    QLineEdit* editor = list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromStdString(Shown("2500.5")));
    QTest::keyClick(editor, Qt::Key_Tab);
    settle();
    next = list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(next, nullptr);
    QTest::keyClick(next, Qt::Key_Escape);
    settle();

    EXPECT_EQ(QtWarnings::Kept(), std::vector<std::string>{});
    EXPECT_EQ(dialog.Entries(), (std::vector<double>{2500.5, 3000.125, 12345.25}));
    EXPECT_EQ(Texts(list, 0), (std::vector<std::string>{Shown("2500.5"), Shown("3000.125"), Shown("12345.25")}));

    dialog.UnitEdit().setText("€");
    dialog.AboveBox().click();
    // By hand: [2500.5, 3000.125[ holds 2500.5, 3000 and 2600; [3000.125, 12345.25[ holds 12345.2,
    // 4000 and 3000.125; 12345.25 or more holds 12345.25.
    EXPECT_EQ(Texts(dialog.PreviewList(), 0),
              (std::vector<std::string>{Shown("De 2500.5 à 3000.125 €"), Shown("De 3000.125 à 12345.25 €"),
                                        Shown("12345.25 ou plus €")}));
    EXPECT_EQ(Texts(dialog.PreviewList(), 1), (std::vector<std::string>{"3", "3", "1"}));
    dialog.LabelEdit().setText("Tranches");
    dialog.OkButton().click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << (ui->shown.empty() ? "" : ui->ShownTexts().back());
    const Rows stored = Query(context.questionnairePath, "SELECT Regroupement FROM \"MFW Recode\" WHERE Libelle = "
                                                         "'Tranches'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0], "2500.5@3000.125@12345.25@");

    const auto reopened = Reopened();
    CQuestionEtendue* tranches = reopened->TrouverQuestionParNom("Tranches");
    ASSERT_NE(tranches, nullptr);
    EXPECT_EQ(tranches->GetModalite(2)->GetLocalisedShortCaption(reopened->questionnaireLanguage),
              Shown("12345.25 ou plus €"));
    CChampEtude top;
    top.name = "Hauts revenus";
    top.connectors = {1, 1, 1};
    top.conditions[0].SetQuestion(tranches);
    top.conditions[0].SetModalites({2});
    std::string error;
    ASSERT_TRUE(EnregistrerChampEtude(top, *reopened, error)) << error;
    EXPECT_EQ(Kept(*reopened, top.id), std::vector<int>{4});
}

// The complaint: one edit of an interval recode that inserted a bound and typed over another made
// the field on a class that still exists select nothing. Each order of the two gives the same:
// the class [3000.125, 12345.25[ typed over as [3000.125, 5000[ moves one place down after the
// class the new bound 1200 opens, and the field on it counts interviews 7 (4000) and 8
// (3000.125), by hand from the fixture's table.
TEST_F(RecodeEditsTest, ABoundInsertedAndAnotherTypedOverInOneEditKeepTheFieldsClass) {
    const test_support::ShownNumbersOfTheRun program;
    using test_support::Shown;
    const auto settle = [] {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto typeInto = [&settle](QTreeWidget& list, const std::string& bound) {
        QLineEdit* editor = list.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromStdString(Shown(bound)));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    };
    const auto insert = [&](QTreeWidget& list) {
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Insert);
        typeInto(list, "1200");
    };
    const auto typeOver = [&](QTreeWidget& list) {
        list.setFocus();
        list.setCurrentItem(list.topLevelItem(list.topLevelItemCount() - 1));
        QTest::keyClick(&list, Qt::Key_F2);
        typeInto(list, "5000");
    };
    struct Order {
        const char* label;
        bool insertFirst;
    };
    for (const Order& order : {Order{"Tranches A", true}, Order{"Tranches B", false}}) {
        SCOPED_TRACE(order.label);
        StoreIncomeClasses(order.label);
        CQuestionEtendue* recoded = context.TrouverQuestionParNom(order.label);
        ASSERT_NE(recoded, nullptr);
        const std::string name = std::string("Milieu de ") + order.label;
        const std::int32_t field = StoreFieldOn(order.label, name, {1});

        CRegrouperIntervallesDlg dialog(context, Named("REVENU"), recoded);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QTreeWidget& list = dialog.EntryList();
        if (order.insertFirst) {
            insert(list);
            typeOver(list);
        } else {
            typeOver(list);
            insert(list);
        }
        ASSERT_EQ(dialog.Entries(), (std::vector<double>{1200, 2500.5, 3000.125, 5000}));
        ui->shown.clear();
        dialog.OkButton().click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << (ui->shown.empty() ? "" : ui->ShownTexts().back());
        EXPECT_EQ(StoredModalities(field), "2;");
        ASSERT_FALSE(ui->shown.empty());
        EXPECT_EQ(ui->ShownTexts().back(), std::string("Le recodage '") + order.label +
                                               "' a changé ses modalités. Ces définitions suivent les modalités "
                                               "qu'elles sélectionnaient (une modalité supprimée n'est plus "
                                               "sélectionnée) :\nchamp d'étude '" + name + "'");
        EXPECT_EQ(Kept(*Reopened(), field), (std::vector<int>{7, 8}));
    }
}

} // namespace
