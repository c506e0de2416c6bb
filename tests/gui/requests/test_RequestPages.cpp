// The pages of the request dialogs on the demo questionnaire: the lines and calculations a
// request shows again, the analyst's keys and buttons on the lists, the merge dialog.
#include "RequestDialogTestSupport.h"
#include "app/Registre.h"
#include "gui/requests/FusionDlg.h"
#include "gui/requests/PageGeneraleDlg.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <set>

namespace {

using namespace requests_test;
using T = CTraitement;
using Options = LineListWidget::Options;

// Fixture for the request pages, built on the demo context of DemoRequestTest. Each page helper
// shows its page before returning it, since the tests click at positions worked out from the
// visible header and rows.
class RequestPageTest : public DemoRequestTest {
protected:
    // A question-rows page on a question, its Total the rows', in a mode.
    std::unique_ptr<CPageQuestionsCalculsDlg> RowsPage(const std::string& name, std::int16_t mode = 0) {
        auto page = std::make_unique<CPageQuestionsCalculsDlg>(m_context, Question(name), 0, true, mode);
        page->show();
        return page;
    }

    // Side 0 writes the line calculations and T::kColonnes writes the column ones, as the two
    // calculation tests below check.
    std::unique_ptr<CPageCalculsDlg> CalculationsPage(std::int16_t mode, int side = 0) {
        auto page = std::make_unique<CPageCalculsDlg>(m_context, side, mode);
        page->show();
        return page;
    }

    // A selection entry of a modality of the question, of the rows' Total, or of a calculation.
    std::unique_ptr<CModaliteEtendue> Modality(const std::string& question, std::int32_t code) {
        CQuestionEtendue* q = Question(question);
        // TrouverModalite turns the code into the index that GetModaliteEtendue takes. The entry
        // is a copy, so renaming it on a page leaves the question's own caption alone, as the
        // rename test checks.
        return std::make_unique<CModaliteEtendue>(*q->GetModaliteEtendue(q->TrouverModalite(code)));
    }
    std::unique_ptr<CModaliteEtendue> Total() {
        return std::make_unique<CModaliteEtendue>(*m_context.DonnerModaliteTotal(0));
    }
    std::unique_ptr<CModaliteEtendue> Calculation(std::int32_t code, const std::string& label) {
        // Only code, caption and the calculationLine flag are set. The flag is what lets a page
        // tell this entry apart from a modality of the same code.
        auto entry = std::make_unique<CModaliteEtendue>(&m_context);
        entry->code = code;
        entry->SetShortCaption(label);
        entry->calculationLine = true;
        return entry;
    }

    // A request whose rows are the entries, on the question.
    template <class... Entries> T RowsRequest(const std::string& question, Entries... entries) {
        // The fold moves each entry into the lines in argument order. The tests depend on that
        // order, since a request's lines must come back first and in this order.
        CPageQuestionsCalculsDlg::Lines lines;
        (lines.push_back(std::move(entries)), ...);
        T request;
        request.DefinirModalitesAxe(Question(question), lines, T::kLignes);
        return request;
    }

    // Writes the page into a fresh request and reads back the row labels, which are the labels a
    // saved request would carry. It checks that screen order and renames reach the request.
    static std::vector<std::string> WrittenLabels(const CPageQuestionsCalculsDlg& page) {
        T request;
        page.EcrireTraitement(request, T::kLignes);
        std::vector<std::string> labels;
        for (const auto& line : request.GetModalitesAxe(T::kLignes))
            labels.push_back(line->label);
        return labels;
    }
};

// ---- A request read back -----------------------------------------------------------------------

TEST_F(RequestPageTest, ARequestsLinesComeFirstInItsOrderAndEveryOtherLineIsUnticked) {
    // The request's order (Total, then modality 3, then modality 1) differs from the page's build
    // order. So the first three rows only match if the page moves the request's lines to the top.
    auto page = RowsPage("SATISF");
    page->LireTraitement(RowsRequest("SATISF", Total(), Modality("SATISF", 3), Modality("SATISF", 1)),
                         T::kLignes);
    const std::vector<std::string> first3 = {"Total", "Ni satisfait ni insatisfait", "Très satisfait"};
    const std::vector<std::string> labels = Labels(page->GetList());
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 3), first3);
    // With true, the comparison checks that only those three lines end up ticked.
    EXPECT_EQ(Labels(page->GetList(), true), first3);
    EXPECT_EQ(WrittenLabels(*page), first3);
}

// The Total line shows the base of the question: every interview of the demo (its size is set by
// the fixture), whether the question takes one answer or several.
TEST_F(RequestPageTest, TheTotalLineCountsTheInterviewsOfTheQuestion) {
    for (const char* name : {"SEXE", "MARQUES"}) {
        auto page = RowsPage(name);
        const QTreeWidget& list = page->GetList();
        // The modality rows come first and the Total row follows them, so its index is the
        // question's modality count.
        const QTreeWidgetItem* total = list.topLevelItem(Question(name)->GetNbreModalite());
        ASSERT_NE(total, nullptr) << name;
        EXPECT_EQ(total->text(0), "Total") << name;
        // For both the single-answer and the multiple-answer question, the Total shows the
        // interview count from the fixture, not a count of answers.
        EXPECT_EQ(total->text(CModaliteListCtrl::kEffectif), QString::number(kInterviews)) << name;
    }
}

// Mode 3 is the one whose rows include the Ecart-type calculation. Each case reads a line of code
// 1 that is either that calculation or the modality "Très satisfait", and expects only the
// matching row ticked.
TEST_F(RequestPageTest, ACalculationLineAndAModalityOfTheSameCodeAreToldApart) {
    struct Case {
        const char* name;
        bool calculation;
        const char* ticked;
    };
    for (const Case& test :
         {Case{"calculation 1", true, "Ecart-type"}, Case{"modality 1", false, "Très satisfait"}}) {
        SCOPED_TRACE(test.name);
        auto page = RowsPage("SATISF", 3);
        // Checks that mode 3 offers the Ecart-type row at all, before either case relies on it.
        ASSERT_GE(RowLabelled(page->GetList(), "Ecart-type"), 0);
        page->LireTraitement(test.calculation ? RowsRequest("SATISF", Calculation(1, "Ecart-type"))
                                              : RowsRequest("SATISF", Modality("SATISF", 1)),
                             T::kLignes);
        EXPECT_EQ(Labels(page->GetList(), true), std::vector<std::string>{test.ticked});
        T written;
        page->EcrireTraitement(written, T::kLignes);
        ASSERT_EQ(written.GetModalitesAxe(T::kLignes).size(), 1u);
        // The written line is a CCalcul only in the calculation case, so the distinction survives
        // the write as well as the read.
        EXPECT_EQ(dynamic_cast<const CCalcul*>(written.GetModalitesAxe(T::kLignes).front().get()) != nullptr,
                  test.calculation);
    }
}

// The request holds codes 1, 0 and 99. The page has no row for 99 ("Inconnu"), so only Pourcentage
// and Effectifs come first and are ticked, and 99 is not written back.
TEST_F(RequestPageTest, ARequestsCalculationsComeFirstInItsOrderWithTheirStyle) {
    auto page = CalculationsPage(1);
    T request;
    std::vector<std::unique_ptr<CCalcul>> calculations;
    calculations.push_back(std::make_unique<CCalcul>(1, "Pourcentage", true));
    calculations.push_back(std::make_unique<CCalcul>(0, "Effectifs", true));
    calculations.push_back(std::make_unique<CCalcul>(99, "Inconnu", true));
    // Underlining the first calculation checks that the style travels both ways: it shows as an
    // underlined font on the row and is written back as underline 1.
    calculations.front()->underline = 1;
    request.SetCalculsLignes(calculations);
    page->LireTraitement(request);
    const std::vector<std::string> labels = Labels(page->GetList());
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 2),
              (std::vector<std::string>{"Pourcentage", "Effectifs"}));
    EXPECT_EQ(Labels(page->GetList(), true), (std::vector<std::string>{"Pourcentage", "Effectifs"}));
    EXPECT_TRUE(page->GetList().topLevelItem(0)->font(0).underline());
    T written;
    page->EcrireTraitement(written);
    EXPECT_EQ(Codes(written.GetCalculsLignes()), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(written.GetCalculsLignes().front()->underline, 1);
    // A line-side page leaves the column calculations of the written request empty.
    EXPECT_TRUE(written.GetCalculsColonnes().empty());
}

TEST_F(RequestPageTest, TheColumnSideWritesTheColumnCalculations) {
    // Nothing is read in before the write, so codes 0 and 1 are the ones the page starts with on
    // the column side in mode 3.
    auto page = CalculationsPage(3, T::kColonnes);
    T written;
    page->EcrireTraitement(written);
    EXPECT_EQ(Codes(written.GetCalculsColonnes()), (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(written.GetCalculsLignes().empty());
}

// ---- The analyst's keys and buttons ------------------------------------------------------------

TEST_F(RequestPageTest, ARenamedLineKeepsItsLabelUnlessTheNewOneIsEmpty) {
    auto page = RowsPage("SEXE");
    CModaliteListCtrl& list = page->GetList();
    QSignalSpy changes(page.get(), &CPageQuestionsCalculsDlg::changed);
    // The empty rename comes first. It must leave "Homme" in place and emit no changed signal,
    // which is why the spy counts only one change, from "Hommes".
    for (const char* text : {"", "Hommes"}) {
        SelectRows(list, {0});
        QTest::keyClick(&list, Qt::Key_F2);
        TypeLabel(list, QString::fromUtf8(text));
    }
    EXPECT_EQ(list.topLevelItem(0)->text(0), "Hommes");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(WrittenLabels(*page).front(), "Hommes");
    // The question's own caption is still "Homme", so a rename stays on the page and in the
    // request it writes.
    EXPECT_EQ(Question("SEXE")->GetModaliteEtendue(0)->GetShortCaption(), "Homme");
}

TEST_F(RequestPageTest, SortingByOrderRestoresTheBuildOrderAndTheRequestFollowsTheScreen) {
    auto page = RowsPage("SATISF");
    CModaliteListCtrl& list = page->GetList();
    const std::vector<std::string> built = Labels(list);
    // Clicks 5 pixels inside the section at half the header's height, in viewport coordinates.
    // sectionViewportPosition keeps the click on the right section even if the header is scrolled.
    const auto clickHeader = [&list](int column) {
        QHeaderView& header = *list.header();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 5, header.height() / 2));
    };
    clickHeader(CModaliteListCtrl::kLibelle);
    std::vector<std::string> alphabetical = built;
    // The expected order compares the labels as QStrings, without regard to case, to match the
    // label column's sort.
    std::sort(alphabetical.begin(), alphabetical.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(Labels(list), alphabetical);
    // The written request takes the sorted screen order, not the build order.
    EXPECT_EQ(WrittenLabels(*page), alphabetical);
    EXPECT_EQ(list.topLevelItem(0)->text(CModaliteListCtrl::kOrdre), "1");

    clickHeader(CModaliteListCtrl::kEffectif);
    // Counts must not increase down the list. EXPECT_GE lets equal counts sit in either order.
    for (int row = 1; row < list.topLevelItemCount(); ++row)
        EXPECT_GE(list.topLevelItem(row - 1)->text(CModaliteListCtrl::kEffectif).toInt(),
                  list.topLevelItem(row)->text(CModaliteListCtrl::kEffectif).toInt());

    // Sorting on the order column brings back the build order exactly.
    clickHeader(CModaliteListCtrl::kOrdre);
    EXPECT_EQ(Labels(list), built);
}

// A sort moves the rows, not the analyst's choice: the selected rows stay selected and the focused
// row keeps the focus, whichever column sorts.
TEST_F(RequestPageTest, SortingKeepsTheSelectedRowsAndTheFocusedOne) {
    auto page = RowsPage("SATISF");
    CModaliteListCtrl& list = page->GetList();
    ASSERT_GE(list.topLevelItemCount(), 4);
    const std::vector<std::string> built = Labels(list);
    list.clearSelection();
    // Rows 1 and 3 are selected by hand. NoUpdate makes row 3 current without changing that
    // selection.
    list.topLevelItem(1)->setSelected(true);
    list.topLevelItem(3)->setSelected(true);
    list.setCurrentItem(list.topLevelItem(3), 0, QItemSelectionModel::NoUpdate);
    const std::set<std::string> selected = {built[1], built[3]};
    for (const int column : {CModaliteListCtrl::kLibelle, CModaliteListCtrl::kEffectif, CModaliteListCtrl::kOrdre}) {
        QHeaderView& header = *list.header();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 5, header.height() / 2));
        // Rows are tracked by label because a sort moves them. The selection and the focus must
        // follow the same labels after each sort.
        std::set<std::string> stillSelected;
        for (const QTreeWidgetItem* item : list.selectedItems())
            stillSelected.insert(item->text(0).toStdString());
        EXPECT_EQ(stillSelected, selected) << column;
        ASSERT_NE(list.currentItem(), nullptr);
        EXPECT_EQ(list.currentItem()->text(0).toStdString(), built[3]) << column;
    }
    // The last sort is on the order column, so the list ends in its build order.
    EXPECT_EQ(Labels(list), built);
}

TEST_F(RequestPageTest, TheCountsAreTheModalitiesAnswers) {
    auto page = RowsPage("SEXE");
    const CModaliteListCtrl& list = page->GetList();
    // Rows are found by label, so the sort order does not matter. The sum only equals kInterviews
    // if every demo interview gives exactly one of the two answers.
    const int men = list.topLevelItem(RowLabelled(list, "Homme"))->text(CModaliteListCtrl::kEffectif).toInt();
    const int women =
        list.topLevelItem(RowLabelled(list, "Femme"))->text(CModaliteListCtrl::kEffectif).toInt();
    EXPECT_EQ(men + women, kInterviews);
}

TEST_F(RequestPageTest, UpOnTheFirstRowAndDownOnTheLastDoNothing) {
    auto page = CalculationsPage(2);
    CCalculListCtrl& list = page->GetList();
    const std::vector<std::string> built = Labels(list);
    // First Up on row 0 (button) and then Alt+Down on the last row. Both are at the edge, so the
    // labels must match the build order.
    const int last = list.topLevelItemCount() - 1;
    SelectRows(list, {0});
    QTest::mouseClick(&page->GetButtons().UpButton(), Qt::LeftButton);
    SelectRows(list, {last});
    QTest::keyClick(&list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Labels(list), built);

    // Alt+Up and then the Up button each move the last row one step. With 5 rows, for example,
    // last is 4 and the row ends at index 2. The focus follows the moved row.
    QTest::keyClick(&list, Qt::Key_Up, Qt::AltModifier);
    QTest::mouseClick(&page->GetButtons().UpButton(), Qt::LeftButton);
    EXPECT_EQ(Labels(list)[static_cast<std::size_t>(last - 2)], built.back());
    EXPECT_EQ(list.currentItem()->text(0).toStdString(), built.back());
    SelectRows(list, {1});
    QTest::mouseClick(&page->GetButtons().DownButton(), Qt::LeftButton);
    // Down on row 1 swaps it with row 2, so the label built second now sits at index 2.
    EXPECT_EQ(Labels(list)[2], built[1]);
}

TEST_F(RequestPageTest, AltBOnThreeSelectedCalculationsMakesThemBold) {
    auto page = CalculationsPage(3);
    CCalculListCtrl& list = page->GetList();
    // Mode 3 must offer at least five calculations, since rows up to 4 are read below.
    SelectRows(list, {1, 2, 4});
    QTest::keyClick(&list, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(page->GetButtons().OptionButton(LineListWidget::kBold).isChecked());
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(list.topLevelItem(row)->font(0).bold(), row == 1 || row == 2 || row == 4) << row;
    // The buttons show the focused row's options.
    SelectRows(list, {0});
    // The bold toggle follows the focused row: it is off for row 0, which Alt+B left plain, and on
    // for row 4.
    EXPECT_FALSE(page->GetButtons().OptionButton(LineListWidget::kBold).isChecked());
    SelectRows(list, {4});
    EXPECT_TRUE(page->GetButtons().OptionButton(LineListWidget::kBold).isChecked());
    // A toggle applies its state to the selected rows.
    SelectRows(list, {1, 4});
    // The shadow click applies to rows 1 and 4 only. The write then shows the shadow on the second
    // calculation but not the first, next to the bold set earlier.
    QTest::mouseClick(&page->GetButtons().OptionButton(LineListWidget::kShadow), Qt::LeftButton);
    T written;
    page->EcrireTraitement(written);
    EXPECT_EQ(written.GetCalculsLignes()[0]->shadow, 0);
    EXPECT_EQ(written.GetCalculsLignes()[1]->shadow, 1);
    EXPECT_EQ(written.GetCalculsLignes()[1]->bold, 1);
    // Alt+B flips the toggle first: the selected rows lose the bold.
    QTest::keyClick(&list, Qt::Key_B, Qt::AltModifier);
    EXPECT_FALSE(list.topLevelItem(1)->font(0).bold());
    EXPECT_TRUE(list.topLevelItem(2)->font(0).bold());
}

TEST_F(RequestPageTest, SpaceAndTheTickBoxTickTheLineAndTellTheDialog) {
    auto page = RowsPage("SEXE");
    CModaliteListCtrl& list = page->GetList();
    QSignalSpy changes(page.get(), &CPageQuestionsCalculsDlg::changed);
    SelectRows(list, {1, 0});
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(list.topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(list.topLevelItem(1)->checkState(0), Qt::Checked);

    // Asks the list's own style where the tick box of row 1 is drawn, so the click lands on the
    // box and not on the label, whatever the style.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualItemRect(list.topLevelItem(1));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(list.topLevelItem(1)->checkState(0), Qt::Unchecked);
    // The spy sees two changes in all, one from the Space press and one from the click.
    EXPECT_EQ(changes.count(), 2);
    // Passes unless the page validates while no row is ticked.
    EXPECT_FALSE(page->Valider() && Labels(list, true).empty());
}

TEST_F(RequestPageTest, GetLignesGivesEveryLineInTheOrderTheyWereBuilt) {
    auto page = RowsPage("SEXE", 1);
    TickAll(page->GetList(), false);
    SelectRows(page->GetList(), {2});
    // Moves row 2 up one place on screen. GetLignes must still give the build order, so "Femme"
    // stays second.
    page->GetList().MoveFirstSelected(-1);
    CPageQuestionsCalculsDlg::Lines lines;
    page->GetLignes(lines);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(page->GetList().topLevelItemCount()));
    EXPECT_EQ(lines[0]->GetShortCaption(), "Homme");
    EXPECT_EQ(lines[1]->GetShortCaption(), "Femme");
    // The last line is a calculation, and the first is not selected because every row was
    // unticked.
    EXPECT_TRUE(lines.back()->calculationLine);
    EXPECT_FALSE(lines.front()->selected);
}

// ---- The merge dialog --------------------------------------------------------------------------

TEST_F(RequestPageTest, TheMergeDialogShowsAndWritesTheMergeOptions) {
    CTypeFusion options;
    options.Type = CTypeFusion::kBlocksInRows;
    options.EstVersDossier = 1;
    options.EstTableauParColonne = 1;
    options.EstLibelleTraitement = 0;
    // The dialog must show the options it was given: the folder as destination, blocks in rows,
    // the by-column table ticked, the request labels and the default box unticked.
    CFusionDlg dialog(options);
    EXPECT_EQ(dialog.windowTitle(), "Fusion");
    EXPECT_TRUE(dialog.DestinationButton(CFusionDlg::kDossier).isChecked());
    EXPECT_TRUE(dialog.MergeKindButton(CTypeFusion::kBlocksInRows).isChecked());
    EXPECT_TRUE(dialog.CheckBox(CFusionDlg::kTableauParColonne).isChecked());
    EXPECT_FALSE(dialog.CheckBox(CFusionDlg::kLibellesTraitements).isChecked());
    EXPECT_FALSE(dialog.CheckBox(CFusionDlg::kParDefaut).isChecked());

    dialog.DestinationButton(CFusionDlg::kNouvelleFenetre).setChecked(true);
    dialog.MergeKindButton(CTypeFusion::kSeparateTables).setChecked(true);
    dialog.CheckBox(CFusionDlg::kLigneEntreQuestions).setChecked(true);
    // accept writes the changed controls into the options. The untouched ones keep their values,
    // such as the by-column table and the request labels.
    dialog.accept();
    const CTypeFusion& chosen = dialog.GetTypeFusion();
    EXPECT_EQ(chosen.EstVersDossier, 0);
    EXPECT_EQ(chosen.Type, CTypeFusion::kSeparateTables);
    EXPECT_EQ(chosen.IsEmptyLinePerQuestion, 1);
    EXPECT_EQ(chosen.EstTableauParColonne, 1);
    EXPECT_EQ(chosen.EstLibelleTraitement, 0);
    // Not made the defaults.
    EXPECT_TRUE(CTypeFusion() == CTypeFusion(CTypeFusion()));
    EXPECT_EQ(CTypeFusion().Type, CTypeFusion::kBlocksInColumns);
    EXPECT_EQ(CTypeFusion().IsEmptyLinePerQuestion, 0);
}

TEST_F(RequestPageTest, MergeOptionsSetAsDefaultsStartTheNextRequests) {
    CFusionDlg dialog{CTypeFusion()};
    dialog.MergeKindButton(CTypeFusion::kBlocksInRows).setChecked(true);
    dialog.CheckBox(CFusionDlg::kTableauParLigne).setChecked(true);
    // With the default box ticked, accept also changes what a default-built CTypeFusion holds,
    // which the next object shows.
    dialog.CheckBox(CFusionDlg::kParDefaut).setChecked(true);
    dialog.accept();
    const CTypeFusion next;
    EXPECT_EQ(next.Type, CTypeFusion::kBlocksInRows);
    EXPECT_EQ(next.EstTableauParLigne, 1);
}

TEST_F(RequestPageTest, TheMergeButtonOfTheGeneralPageChangesTheRequestsMergeOptions) {
    // The merge dialog is modal, so clicking the button blocks until it closes. The zero-delay
    // timer runs the lambda inside that modal loop, where it picks up the active modal widget,
    // sets it and accepts. A failed ASSERT there only leaves the lambda.
    auto dialog = NewDialog(T::kTriCroise, {"SEXE", "REGION"});
    QTimer::singleShot(0, [] {
        auto* merge = qobject_cast<CFusionDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(merge, nullptr);
        merge->MergeKindButton(CTypeFusion::kSeparateTables).setChecked(true);
        merge->DestinationButton(CFusionDlg::kDossier).setChecked(true);
        merge->accept();
    });
    QTest::mouseClick(dialog->GetPageGenerale()->FusionButton(), Qt::LeftButton);
    // ClickOk gives the request the dialog builds. Its merge options carry the choices made in the
    // merge dialog.
    std::unique_ptr<T> request = ClickOk(*dialog);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->mergeOptions.Type, CTypeFusion::kSeparateTables);
    EXPECT_EQ(request->mergeOptions.EstVersDossier, 1);
    // The default box was not ticked, so the defaults are still blocks in columns.
    EXPECT_EQ(CTypeFusion().Type, CTypeFusion::kBlocksInColumns);
}

} // namespace
