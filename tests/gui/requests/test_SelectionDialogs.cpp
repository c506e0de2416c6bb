// The question, level, item and calculation selection dialogs on the demo questionnaire: what each
// filter offers, what OK accepts and what it refuses with which message.
#include "RequestDialogTestSupport.h"
#include "framework/MultiTree.h"
#include "framework/WindowSize.h"
#include "gui/requests/SelCalculDlg.h"
#include "gui/requests/SelNiveauDlg.h"
#include "gui/requests/SelQuestionDlg.h"
#include "gui/requests/SelectionnerDlg.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using requests_test::DemoRequestTest;

// Each test builds its dialogs on the demo questionnaire and context that DemoRequestTest
// provides. Messages a dialog shows are collected in m_ui->shown, which a test clears before each
// case it checks.
class SelectionDialogsTest : public DemoRequestTest {
protected:
    // Walks every item depth first, children before the next sibling, and returns the first whose
    // first column reads `name` exactly, so "SIGNALETIQUE" at the top and "LIEN" nested under
    // "MEMBRES" are found alike.
    static QTreeWidgetItem* ItemNamed(QTreeWidget& tree, const std::string& name) {
        for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
            if ((*it)->text(0).toStdString() == name)
                return *it;
        }
        // ADD_FAILURE rather than FAIL, since FAIL may only be used in a function returning void:
        // the lookup is marked failed and null is returned.
        ADD_FAILURE() << "no item " << name;
        return nullptr;
    }

    // A double click on the text of the item drawn in `rect`, as the mouse gives it.
    static void DoubleClick(QAbstractItemView& view, const QRect& rect) {
        // Item views receive mouse input on their viewport, so the events go there, with the point
        // in viewport coordinates.
        QWidget* viewport = view.viewport();
        // The point is 24 pixels in from the item's left edge, at its middle height: for a rect
        // with left 0, top 20 and height 18 it is (24, 28).
        const QPoint point(rect.left() + 24, rect.center().y());
        // Press, release, double click, release is the sequence a real double click produces, the
        // second press arriving as MouseButtonDblClick.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // The left button causes every event; it is held during the press and the double
            // click, and no button is held after each release.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, held,
                              Qt::NoModifier);
            // sendEvent delivers at once, so the view and the dialog have reacted before the
            // helper returns.
            QApplication::sendEvent(viewport, &event);
        }
    }

    // The names of the items the user may choose, in tree order.
    static std::string Offered(QTreeWidget& tree) {
        // The string is compared whole against a test's expectation, so separator and order
        // matter: two offered items give "SEXE TRANCHE".
        std::string names;
        for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
            // Items carrying the forbidden image are left out: chapters and questions the filter
            // refuses stay in the tree but are not offered.
            if ((*it)->data(0, CSelQuestionDlg::kImageRole).toInt() != CSelQuestionDlg::kImageInterdite)
                names += (names.empty() ? "" : " ") + (*it)->text(0).toStdString();
        }
        return names;
    }
};

// A request's calculations in its own order, not the alphabet's.
CSelCalculDlg::Calculs RowCalculations() {
    // Codes 2, 0 and 7 are neither in alphabetical order nor equal to their rows, so a test can
    // tell the given order from a sorted one and a code from a row: row 2 is "Moyenne", with code
    // 7.
    CSelCalculDlg::Calculs calculations;
    calculations.push_back(std::make_unique<CCalcul>(2, "Pourcentage", true));
    calculations.push_back(std::make_unique<CCalcul>(0, "Effectifs", true));
    calculations.push_back(std::make_unique<CCalcul>(7, "Moyenne", true));
    return calculations;
}

// The texts of a list's lines, top to bottom.
std::vector<std::string> Lines(const QListWidget& list) {
    std::vector<std::string> lines;
    for (int row = 0; row < list.count(); ++row)
        lines.push_back(list.item(row)->text().toStdString());
    return lines;
}

TEST_F(SelectionDialogsTest, EachFilterOffersItsQuestions) {
    // The ranking question CLASSEMENT is the only difference between these two lists.
    const std::string closed = "SEXE TRANCHE REGION CSP SATISF MARQUES CLASSEMENT CONNU LIEN";
    const std::string closedWithoutRanking = "SEXE TRANCHE REGION CSP SATISF MARQUES CONNU LIEN";
    const std::string everything =
        "SIGNALETIQUE SEXE AGE TRANCHE REGION CSP FOYER REVENU OPINION SATISF MARQUES "
        "CLASSEMENT ACHAT SERVICE CONNU MEMBRES PRENOM AGEMEMBRE LIEN";
    // The last two cases, 7 and -1, are values outside the named filters, and each expects the
    // same list as kTout.
    const struct {
        std::int16_t filter;
        std::string offered;
    } cases[] = {
        {CSelQuestionDlg::kFermees, closed},
        {CSelQuestionDlg::kTout, everything},
        {CSelQuestionDlg::kNumeriques, "AGE FOYER REVENU MEMBRES AGEMEMBRE"},
        {CSelQuestionDlg::kFermeesSansClassement, closedWithoutRanking},
        {CSelQuestionDlg::kFermeesSansClassementOuNumeriques,
         "SEXE AGE TRANCHE REGION CSP FOYER REVENU SATISF MARQUES CONNU MEMBRES AGEMEMBRE LIEN"},
        {CSelQuestionDlg::kHorsChapitres,
         "SEXE AGE TRANCHE REGION CSP FOYER REVENU SATISF MARQUES CLASSEMENT ACHAT "
         "SERVICE CONNU MEMBRES PRENOM AGEMEMBRE LIEN"},
        {CSelQuestionDlg::kOuvertes, "SERVICE PRENOM"},
        {7, everything},
        {-1, everything},
    };
    // Under kFermeesSansClassementOuNumeriques the numeric questions are merged into the closed
    // list without ranking in tree order, so AGE lands between SEXE and TRANCHE. kHorsChapitres
    // drops only SIGNALETIQUE and OPINION, while MEMBRES stays.
    for (const auto& c : cases) {
        // The filter value names any failure of this iteration.
        SCOPED_TRACE(c.filter);
        CSelQuestionDlg dialog(c.filter);
        // Each case builds its own dialog, and the tree is read once the dialog is shown.
        dialog.show();
        EXPECT_EQ(Offered(dialog.GetTree()), c.offered);
    }
}

TEST_F(SelectionDialogsTest, TheTreeFollowsTheOutlineAndOpensOnTheInitialQuestion) {
    CSelQuestionDlg dialog(CSelQuestionDlg::kFermees);
    dialog.show();
    CMultiTree& tree = dialog.GetTree();
    EXPECT_EQ(dialog.windowTitle(), QString("Sélection d'une question"));
    // Three top-level items, the first being SIGNALETIQUE with seven children.
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "SIGNALETIQUE");
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 7);
    // Loop questions hang under MEMBRES: LIEN's parent item is MEMBRES, and that branch is opened.
    EXPECT_EQ(ItemNamed(tree, "LIEN")->parent(), ItemNamed(tree, "MEMBRES"));
    EXPECT_TRUE(ItemNamed(tree, "MEMBRES")->isExpanded());
    // Without an initial question the current item is the first top-level one, a chapter.
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    // A question's icon is its own; a refused one shows the icon of what may not be chosen.
    EXPECT_EQ(ItemNamed(tree, "SEXE")->data(0, CSelQuestionDlg::kImageRole).toInt(), 7);
    // AGE is numeric and so refused under kFermees: its role holds the forbidden image, yet it
    // still has a non-null icon.
    EXPECT_EQ(ItemNamed(tree, "AGE")->data(0, CSelQuestionDlg::kImageRole).toInt(),
              CSelQuestionDlg::kImageInterdite);
    EXPECT_FALSE(ItemNamed(tree, "AGE")->icon(0).isNull());

    // The second argument is the question to open on. The title and the "Aucune" line are set
    // before show.
    CSelQuestionDlg titled(CSelQuestionDlg::kFermees, Question("CSP"));
    titled.SetTitle("Question en colonne");
    titled.SetWithNone(true);
    titled.show();
    EXPECT_EQ(titled.windowTitle(), QString("Question en colonne"));
    // With SetWithNone, "Aucune" becomes the first top-level item, ahead of SIGNALETIQUE, with an
    // image of its own.
    EXPECT_EQ(titled.GetTree().topLevelItem(0)->text(0), "Aucune");
    EXPECT_EQ(titled.GetTree().topLevelItem(0)->data(0, CSelQuestionDlg::kImageRole).toInt(),
              CSelQuestionDlg::kImageAucune);
    // The initial question CSP is both current and selected.
    EXPECT_EQ(titled.GetTree().currentItem(), ItemNamed(titled.GetTree(), "CSP"));
    EXPECT_TRUE(titled.GetTree().currentItem()->isSelected());

    // The weighting's title names a question of the library: the title bar shows it whole.
    CSelQuestionDlg named(CSelQuestionDlg::kFermees);
    named.SetTitle("Sélectionner la question correspondant à 'Catégorie socioprofessionnelle du chef de ménage'");
    named.show();
    // TitleBarWidth is the width the title bar needs, and both the long title and the default one
    // must fit.
    EXPECT_GE(named.width(), WindowSize::TitleBarWidth(named));
    EXPECT_GE(dialog.width(), WindowSize::TitleBarWidth(dialog));
}

TEST_F(SelectionDialogsTest, OkTakesOneAllowedQuestionOfTheCurrentLevel) {
    // message 0 means OK is expected to close the dialog with GetQuestion equal to chosen.
    // Otherwise that message is expected alone, and the dialog stays open.
    const struct {
        const char* what;
        std::int16_t filter;
        bool withNone;
        int currentLevel;
        const char* selected; // nullptr: no item selected
        int message;          // 0: none
        const char* chosen;   // nullptr: no question; ignored when refused
    } cases[] = {
        {"an allowed question", CSelQuestionDlg::kFermees, false, 0, "SEXE", 0, "SEXE"},
        {"a non-closed numeric question under filter 4", CSelQuestionDlg::kFermeesSansClassementOuNumeriques,
         false, 0, "AGE", 0, "AGE"},
        {"a chapter", CSelQuestionDlg::kFermees, false, 0, "SIGNALETIQUE",
         StringTable::kSelectionnerQuestionAutorisee, nullptr},
        {"a ranking question under filter 3", CSelQuestionDlg::kFermeesSansClassement, false, 0, "CLASSEMENT",
         StringTable::kSelectionnerQuestionAutorisee, nullptr},
        {"a ranking question under filter 4", CSelQuestionDlg::kFermeesSansClassementOuNumeriques, false, 0,
         "CLASSEMENT", StringTable::kSelectionnerQuestionAutorisee, nullptr},
        {"a question of the loop seen from the interviews", CSelQuestionDlg::kFermees, false, 0, "LIEN",
         StringTable::kQuestionHorsNiveauCourant, nullptr},
        {"a question of the loop at the loop's level", CSelQuestionDlg::kFermees, false, 1, "LIEN", 0,
         "LIEN"},
        {"a question of the interviews at the loop's level", CSelQuestionDlg::kFermees, false, 1, "SEXE", 0,
         "SEXE"},
        {"nothing, without Aucune", CSelQuestionDlg::kFermees, false, 0, nullptr,
         StringTable::kSelectionnerQuestionAutorisee, nullptr},
        {"nothing, with Aucune", CSelQuestionDlg::kFermees, true, 0, nullptr, 0, nullptr},
        {"Aucune", CSelQuestionDlg::kFermees, true, 0, "Aucune", 0, nullptr},
    };
    // LIEN belongs to the loop: at level 0 it is refused as out of the current level, at level 1
    // it is accepted. SEXE of the interviews is accepted at level 1 too, so a question of the
    // level above remains usable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // m_ui is shared by every iteration; clearing it leaves ShownIds with this case's messages
        // only.
        m_ui->shown.clear();
        // The level goes into the context before the dialog is built and accepted.
        m_context.currentLevel = c.currentLevel;
        CSelQuestionDlg dialog(c.filter);
        dialog.SetWithNone(c.withNone);
        dialog.show();
        // SelectItem makes the named item the selection. Otherwise the current item, which starts
        // on the first top-level item, is cleared so that nothing is chosen.
        if (c.selected != nullptr)
            dialog.GetTree().SelectItem(ItemNamed(dialog.GetTree(), c.selected));
        else
            dialog.GetTree().setCurrentItem(nullptr);
        // accept() is called as OK would call it. A refusal shows its message and leaves the
        // dialog open with a result other than Accepted.
        dialog.accept();

        if (c.message != 0) {
            EXPECT_EQ(ShownIds(), std::vector<int>{c.message});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            continue;
        }
        EXPECT_TRUE(m_ui->shown.empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Compared by pointer with the fixture's question object; both "nothing, with Aucune" and
        // "Aucune" expect null.
        EXPECT_EQ(dialog.GetQuestion(), c.chosen != nullptr ? Question(c.chosen) : nullptr);
    }
}

TEST_F(SelectionDialogsTest, OkTakesSeveralQuestionsInTreeOrder) {
    CSelQuestionDlg dialog(CSelQuestionDlg::kFermees);
    dialog.SetMultipleSelection(true);
    dialog.SetWithNone(true);
    dialog.show();
    CMultiTree& tree = dialog.GetTree();
    // SetMultipleSelection switches the tree itself to multiple selection.
    EXPECT_TRUE(tree.IsMultiSelect());
    // Adds an item to the selection and keeps the others. The SelectItem call opening each round
    // resets the selection to CSP alone, so AGE and LIEN from earlier rounds are gone.
    auto select = [&tree](QTreeWidgetItem* item) {
        tree.SetItemState(item, CMultiTree::kSelected, CMultiTree::kSelected);
    };

    // A refused item keeps the dialog open and chooses nothing.
    tree.SelectItem(ItemNamed(tree, "CSP"));
    // One refused item, AGE, refuses the whole set: no question is kept, not even CSP.
    select(ItemNamed(tree, "AGE"));
    dialog.accept();
    EXPECT_EQ(ShownIds(), std::vector<int>{StringTable::kSelectionnerQuestionAutorisee});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.GetQuestions().empty());

    m_ui->shown.clear();
    tree.SelectItem(ItemNamed(tree, "CSP"));
    select(ItemNamed(tree, "LIEN"));
    dialog.accept();
    // LIEN is refused as out of the current level, with the same message as a single choice at
    // level 0.
    EXPECT_EQ(ShownIds(), std::vector<int>{StringTable::kQuestionHorsNiveauCourant});

    // "Aucune" among the selection stands for nothing.
    m_ui->shown.clear();
    tree.SelectItem(ItemNamed(tree, "CSP"));
    select(ItemNamed(tree, "SEXE"));
    select(ItemNamed(tree, "Aucune"));
    dialog.accept();
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The order is the tree's, not the selection's: CSP was selected first, but SEXE comes before
    // it in the tree. Aucune adds nothing.
    EXPECT_EQ(dialog.GetQuestions(), (std::vector<CQuestionEtendue*>{Question("SEXE"), Question("CSP")}));
}

TEST_F(SelectionDialogsTest, SeveralWithNothingSelectedGivesNoQuestion) {
    CSelQuestionDlg dialog(CSelQuestionDlg::kTout);
    dialog.SetMultipleSelection(true);
    dialog.show();
    // In multiple mode, OK with nothing selected closes silently with an empty list, unlike single
    // mode without Aucune, which refuses.
    dialog.GetTree().SelectAll(false);
    dialog.accept();
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.GetQuestions().empty());
}

TEST_F(SelectionDialogsTest, ADoubleClickActsAsOk) {
    // Both selection modes are tried. The double click itself selects REGION, with no call to
    // SelectItem.
    for (bool multiple : {false, true}) {
        SCOPED_TRACE(multiple);
        CSelQuestionDlg dialog(CSelQuestionDlg::kFermees);
        dialog.SetMultipleSelection(multiple);
        dialog.show();
        CMultiTree& tree = dialog.GetTree();
        DoubleClick(tree, tree.visualItemRect(ItemNamed(tree, "REGION")));
        // The result is Accepted without any accept() call, so the double click alone went through
        // OK.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        if (multiple)
            EXPECT_EQ(dialog.GetQuestions(), std::vector<CQuestionEtendue*>{Question("REGION")});
        else
            EXPECT_EQ(dialog.GetQuestion(), Question("REGION"));
    }
}

// The first constructor argument sets the level shown as current at the start, and the second is
// the reference level the choice must lie above. kAucunNiveau lifts that rule.
TEST_F(SelectionDialogsTest, TheLevelDialogOffersTheLevelsAboveTheReference) {
    // Reference 1 accepts only level 0, its parent. Reference 0 has no parent and refuses both
    // levels. Without a reference either level passes, and nothing selected gives a message of its
    // own.
    const struct {
        const char* what;
        int reference;
        int selected; // -1: none
        int message;  // 0: accepted
    } cases[] = {
        {"without a reference, the loop", CSelNiveauDlg::kAucunNiveau, 1, 0},
        {"without a reference, the interviews", CSelNiveauDlg::kAucunNiveau, 0, 0},
        {"the interviews above the loop", 1, 0, 0},
        {"the loop itself", 1, 1, StringTable::kSelectionnerNiveauParent},
        {"the interviews have no parent", 0, 0, StringTable::kSelectionnerNiveauParent},
        {"nor does anything lie above them", 0, 1, StringTable::kSelectionnerNiveauParent},
        {"nothing selected", CSelNiveauDlg::kAucunNiveau, -1, StringTable::kSelectionnerQuestion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_ui->shown.clear();
        CSelNiveauDlg dialog(1, c.reference);
        dialog.show();
        QTreeWidget& tree = dialog.GetTree();
        // The dialog opens on MEMBRES, the level given as first argument.
        EXPECT_EQ(tree.currentItem(), ItemNamed(tree, "MEMBRES"));
        // selected -1 clears the current item, 0 picks Interviews and 1 picks MEMBRES.
        tree.setCurrentItem(c.selected < 0 ? nullptr
                                           : ItemNamed(tree, c.selected == 0 ? "Interviews" : "MEMBRES"));
        dialog.accept();
        if (c.message != 0) {
            EXPECT_EQ(ShownIds(), std::vector<int>{c.message});
            EXPECT_TRUE(dialog.isVisible());
            continue;
        }
        EXPECT_TRUE(m_ui->shown.empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // GetChosenLevel gives the level number, 0 or 1, the same numbers the cases use.
        EXPECT_EQ(dialog.GetChosenLevel(), c.selected);
    }
}

TEST_F(SelectionDialogsTest, TheLevelTreeNestsTheLoopUnderTheInterviews) {
    // Level 0 as first argument opens the dialog on Interviews.
    CSelNiveauDlg dialog(0);
    dialog.show();
    QTreeWidget& tree = dialog.GetTree();
    EXPECT_EQ(dialog.windowTitle(), QString("Sélection d'un niveau"));
    // One root, Interviews, expanded, with MEMBRES as its only child.
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Interviews");
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), "MEMBRES");
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    EXPECT_FALSE(tree.topLevelItem(0)->child(0)->icon(0).isNull());
}

TEST_F(SelectionDialogsTest, TheListIsAlphabeticalAndOkGivesTheId) {
    // The ids are given in no order. The list sorts by text regardless of case and accents,
    // whereas a byte order would put "Bison" before "alpha" and "Élan" after "zèbre".
    CSelectionnerDlg dialog({{3, "zèbre"}, {7, "Élan"}, {5, "alpha"}, {9, "Bison"}});
    dialog.show();
    QListWidget& list = dialog.GetList();
    EXPECT_EQ(dialog.windowTitle(), QString("Sélectionner"));
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"alpha", "Bison", "Élan", "zèbre"}));

    // With no line selected, OK is refused with kSelectionnerElement and the dialog stays open.
    list.clearSelection();
    dialog.accept();
    EXPECT_EQ(ShownIds(), std::vector<int>{StringTable::kSelectionnerElement});
    EXPECT_TRUE(dialog.isVisible());

    // Row 2 of the sorted list is "Élan", so the id returned is 7, neither the row nor its place
    // (1) in the given list.
    list.setCurrentRow(2);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetChosenId(), 7);
}

TEST_F(SelectionDialogsTest, TheCalculationDialogGivesTheChosenCode) {
    auto calculations = RowCalculations();
    CSelCalculDlg dialog(calculations);
    // The dialog keeps nothing of the caller's calculations.
    calculations.clear();
    dialog.show();
    QListWidget& list = dialog.GetList();
    EXPECT_EQ(dialog.windowTitle(), QString("Sélectionner un calcul"));
    // The lines keep the order they were given in, unlike CSelectionnerDlg, which sorts.
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"Pourcentage", "Effectifs", "Moyenne"}));
    // No line is selected at the start.
    EXPECT_EQ(list.selectedItems().size(), 0);

    // Row 2 is "Moyenne", whose code is 7.
    list.setCurrentRow(2);
    dialog.accept();
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetCode(), 7);

    // Built from a temporary vector.
    CSelCalculDlg clicked(RowCalculations());
    clicked.show();
    // Row 1 is "Effectifs", with code 0. The double click selects the line and accepts in one go.
    DoubleClick(clicked.GetList(), clicked.GetList().visualItemRect(clicked.GetList().item(1)));
    EXPECT_EQ(clicked.result(), QDialog::Accepted);
    EXPECT_EQ(clicked.GetCode(), 0);
}

TEST_F(SelectionDialogsTest, TheCalculationDialogRefusesOkWithoutALine) {
    const struct {
        const char* what;
        bool withCalculations;
    } cases[] = {{"no line selected", true}, {"no line at all", false}};
    // Two cases reach the same refusal: lines with none selected, and an empty list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_ui->shown.clear();
        CSelCalculDlg dialog(c.withCalculations ? RowCalculations() : CSelCalculDlg::Calculs{});
        dialog.show();
        dialog.accept();
        EXPECT_EQ(ShownIds(), std::vector<int>{StringTable::kSelectionnerUnCalcul});
        // The text is compared exactly as the string table gives it, double space included.
        EXPECT_EQ(m_ui->ShownTexts(), std::vector<std::string>{"Vous devez sélectionner  un calcul..."});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}

} // namespace
