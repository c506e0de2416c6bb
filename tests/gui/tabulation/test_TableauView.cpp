#include "app/Ligne.h"
#include "support/SettingsFixture.h"
#include "tabulation/Tableau.h"
#include "gui/tabulation/TableLayout.h"
#include "gui/tabulation/TableauView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <string>

namespace {

class TableauViewTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        CTableau sample;
        sample.RemplirExemple();
        m_view.SetTableau(sample);
        m_view.resize(600, 400);
        m_view.show();
        QApplication::processEvents();
    }

    CTableauView m_view;
};

// In variable mode the columns share the viewport: the sample's unit is (width - 80) / 4 and the
// table ends 40 before the right edge (less what the truncation loses).
TEST_F(TableauViewTest, VariableModeFollowsTheViewportWidth) {
    const int width = m_view.viewport()->width();
    const int before = m_view.ScreenLayout().ScrollWidth();
    EXPECT_NEAR(before, width - 40, 2);

    // The paint that follows the new width lays the table out again.
    m_view.resize(800, 400);
    QApplication::processEvents();
    EXPECT_NEAR(m_view.ScreenLayout().ScrollWidth(), m_view.viewport()->width() - 40, 2);
    EXPECT_GT(m_view.ScreenLayout().ScrollWidth(), before + 150);
}

// Fixed sizes: 40 + 160 + 2 x 80 whatever the window, so a narrow window scrolls across; a new
// width no longer lays the table out again. Choosing the mode in force changes nothing.
TEST_F(TableauViewTest, FixedModeScrollsAcrossANarrowWindow) {
    m_view.OnTailleCellulesFixes();
    EXPECT_EQ(m_view.GetCellSizeMode(), CellSizeMode::kFixed);
    EXPECT_TRUE(m_view.IsLayoutDirty());
    EXPECT_EQ(m_view.ScreenLayout().ScrollWidth(), 360);

    m_view.OnTailleCellulesFixes();
    EXPECT_FALSE(m_view.IsLayoutDirty());
    m_view.resize(250, 400);
    QApplication::processEvents();
    EXPECT_FALSE(m_view.IsLayoutDirty());
    EXPECT_EQ(m_view.horizontalScrollBar()->maximum(), 360 - m_view.viewport()->width());

    m_view.OnTailleCellulesVariables();
    EXPECT_TRUE(m_view.IsLayoutDirty());
    EXPECT_LE(m_view.ScreenLayout().ScrollWidth(), m_view.viewport()->width());
}

// A new presentation lays the table out again: the title block moved above pushes the table down.
TEST_F(TableauViewTest, NewPresentationIsLaidOutAgain) {
    const int topBefore = m_view.ScreenLayout().TableTop();
    CPresentationTableau presentation = m_view.GetTableau().GetPresentation();
    presentation.SetEstTitreAuDessus(true);
    m_view.SetPresentation(presentation);
    EXPECT_TRUE(m_view.IsLayoutDirty());
    EXPECT_EQ(topBefore, CTableauView::kTableTop);
    EXPECT_GT(m_view.ScreenLayout().TableTop(), CTableauView::kTableTop);
    EXPECT_TRUE(m_view.ScreenLayout().HasTitleAbove());
}

// A listing of `rows` answers, one row each, valued with its interview number; every third answer
// long enough to take several lines, so that its height is not the one an estimate gives it.
CTableau AnswersListing(std::int32_t rows) {
    CTableau table(1, 1, rows, 1, CTableauBase::kMarqueParColonne);
    const CLigne column("Numéro d'interview");
    table.SetLibelleColonne(0, 0, &column);
    std::string words;
    for (int word = 0; word < 30; ++word)
        words += " MMMMMMMMMMMMM";
    for (std::int32_t row = 0; row < rows; ++row) {
        const CLigne label("Réponse " + std::to_string(row + 1) + (row % 3 == 1 ? words : std::string()));
        table.SetLibelleLigne(0, row, &label);
        table.SetValeur(row, 0, row + 1);
    }
    return table;
}

class LongTableViewTest : public SettingsFixture {
protected:
    void Show(const CTableau& table) {
        m_view.SetTableau(table);
        m_view.resize(600, 400);
        m_view.show();
        Settle();
    }
    // The paints, and the scroll extent and position that each leaves to be set after it.
    static void Settle() {
        for (int pass = 0; pass < 5; ++pass)
            QApplication::processEvents();
    }
    QScrollBar& Bar() { return *m_view.verticalScrollBar(); }
    void ScrollTo(int value) {
        Bar().setValue(value);
        Settle();
    }
    // The window at the end of its extent shows the last row laid out and whole.
    void ExpectLastRowShownWhole() {
        const TableLayout& layout = m_view.ScreenLayout();
        const std::int32_t last = layout.RowCount() - 1;
        EXPECT_EQ(Bar().value(), Bar().maximum());
        EXPECT_EQ(Bar().maximum(), layout.ScrollHeight() - m_view.viewport()->height());
        EXPECT_TRUE(layout.IsRowLaidOut(last));
        EXPECT_GE(layout.RowTops()[static_cast<std::size_t>(last)], Bar().value());
        EXPECT_LE(layout.TableBottom(), Bar().value() + m_view.viewport()->height());
    }
    int LaidOutRows() {
        const TableLayout& layout = m_view.ScreenLayout();
        int laidOut = 0;
        for (std::int32_t row = 0; row < layout.RowCount(); ++row)
            laidOut += layout.IsRowLaidOut(row) ? 1 : 0;
        return laidOut;
    }
    // Every row that meets the window is laid out.
    void ExpectWindowLaidOut() {
        const TableLayout& layout = m_view.ScreenLayout();
        const int top = m_view.verticalScrollBar()->value();
        const int bottom = top + m_view.viewport()->height();
        for (std::int32_t row = 0; row < layout.RowCount(); ++row) {
            const int rowTop = layout.RowTops()[static_cast<std::size_t>(row)];
            if (rowTop + layout.RowHeight(row) >= top && rowTop <= bottom) {
                EXPECT_TRUE(layout.IsRowLaidOut(row)) << "row " << row;
            }
        }
    }

    CTableauView m_view;
};

// A window on 200,000 answers lays out the rows it shows, and a window's height of rows above and
// below them, not the others.
TEST_F(LongTableViewTest, AWindowOnALongTableLaysOutOnlyTheRowsItShows) {
    Show(AnswersListing(200000));
    const TableLayout& layout = m_view.ScreenLayout();
    EXPECT_EQ(layout.RowCount(), 200001);
    ExpectWindowLaidOut();
    const int lineHeight = layout.RowHeight(1);
    ASSERT_GT(lineHeight, 0);
    EXPECT_LE(LaidOutRows(), 3 * m_view.viewport()->height() / lineHeight + 3);
    EXPECT_EQ(m_view.GetTotalSize(), QSize(layout.ScrollWidth(), layout.ScrollHeight()));
}

// Scrolled to the end, the window shows the last row whole, its bottom in the window and the
// scroll bar at its end, the heights of the rows laid out on the way counted in the extent.
TEST_F(LongTableViewTest, ScrolledToTheEndTheLastRowShowsWhole) {
    Show(AnswersListing(5000));
    ScrollTo(Bar().maximum());
    ExpectLastRowShownWhole();
    ExpectWindowLaidOut();
}

// The keys move the window as they move any scrolling window: "Page suivante" by the window's
// height, onto rows laid out already.
TEST_F(LongTableViewTest, PageDownShowsTheNextRowsLaidOut) {
    Show(AnswersListing(5000));
    ScrollTo(Bar().maximum() / 2);
    const int before = Bar().value();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&m_view, &press);
    Settle();
    EXPECT_EQ(Bar().value(), before + Bar().pageStep());
    ExpectWindowLaidOut();
}

// A new width makes the long answers take more lines or fewer: the window keeps the row it shows
// at its top, and a window at the end stays at the end.
TEST_F(LongTableViewTest, ANewWidthKeepsTheRowAtTheTopAndTheEnd) {
    Show(AnswersListing(5000));
    ScrollTo(Bar().maximum() / 2);
    const std::int32_t shown = m_view.ScreenLayout().RowAt(Bar().value());
    m_view.resize(450, 400);
    Settle();
    EXPECT_EQ(m_view.ScreenLayout().RowAt(Bar().value()), shown);
    ExpectWindowLaidOut();

    ScrollTo(Bar().maximum());
    m_view.resize(600, 380);
    Settle();
    ExpectLastRowShownWhole();
}

} // namespace
