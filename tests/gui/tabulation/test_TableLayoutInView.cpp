// A long table laid out as a window shows it: an outline whose rows are laid out as they come into
// view, checked against the layout of the whole table.
#include "app/Ligne.h"
#include "support/SettingsFixture.h"
#include "tabulation/Tableau.h"
#include "gui/tabulation/AnswersTable.h"
#include "gui/tabulation/FakeFontMetrics.h"
#include "gui/tabulation/TableLayout.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// With the fake metrics every character is 10 units wide and every line 20 high.
constexpr int kLineHeight = 20;
constexpr int kWindowHeight = 600;

// The fake metrics, counting the texts measured in a box (the wrapping and the height of a cell),
// apart from the words measured on one line for the room of the columns.
class CountingMetrics final : public FontMetricsSource {
public:
    TextExtent MeasureWrapped(const CPoliceAna& font, const std::string& text, int width) const override {
        m_measured.insert(text);
        return m_metrics.MeasureWrapped(font, text, width);
    }
    int MeasureLine(const CPoliceAna& font, const std::string& text) const override {
        return m_metrics.MeasureWrapped(font, text, kOneLineWidth).width;
    }

    // The answers whose text was measured in a box.
    std::size_t AnswersMeasured() const {
        return static_cast<std::size_t>(std::count_if(m_measured.begin(), m_measured.end(), [](const std::string& t) {
            return t.rfind(kAnswerPrefix, 0) == 0;
        }));
    }

private:
    FakeFontMetrics m_metrics;
    mutable std::set<std::string> m_measured;
};

TableLayoutOptions Options(CellSizeMode mode, bool keepWordsWhole, int width) {
    TableLayoutOptions options;
    options.cellSizeMode = mode;
    options.keepWordsWhole = keepWordsWhole;
    options.availableWidth = width;
    return options;
}

// Every row that meets the window from `top` is laid out.
void ExpectWindowLaidOut(const TableLayout& layout, int top) {
    for (std::int32_t row = 0; row < layout.RowCount(); ++row) {
        const int rowTop = layout.RowTops()[static_cast<std::size_t>(row)];
        const int rowBottom = rowTop + layout.RowHeight(row);
        if (rowBottom >= top && rowTop <= top + kWindowHeight) {
            EXPECT_TRUE(layout.IsRowLaidOut(row)) << "row " << row << " in the window from " << top;
        }
    }
}

// The rows laid out stand as in the layout of the whole table: the same texts, broken at the same
// places, and the same heights.
void ExpectRowsAsInWholeLayout(const TableLayout& layout, const TableLayout& whole) {
    ASSERT_EQ(layout.Cells().size(), whole.Cells().size());
    ASSERT_EQ(layout.RowCount(), whole.RowCount());
    EXPECT_EQ(layout.TableRight(), whole.TableRight());
    int laidOut = 0;
    for (std::int32_t row = 0; row < layout.RowCount(); ++row) {
        if (!layout.IsRowLaidOut(row))
            continue;
        ++laidOut;
        EXPECT_EQ(layout.RowHeight(row), whole.RowHeight(row)) << "row " << row;
    }
    EXPECT_GT(laidOut, 0);
    for (std::size_t index = 0; index < layout.Cells().size(); ++index) {
        const CCellule& cell = layout.Cells()[index];
        if (layout.IsRowLaidOut(cell.row)) {
            EXPECT_EQ(cell.text, whole.Cells()[index].text) << "row " << cell.row << ", column " << cell.column;
        }
    }
}

class TableLayoutInViewTest : public SettingsFixture {};

// A window on 200,000 answers measures the answers it shows and as many again above and below,
// not the others: 30 rows of 20 in a window 600 high, 90 with the rows above and below. The
// columns are those of the whole table all the same (its words all measured on one line).
TEST_F(TableLayoutInViewTest, ALongTableMeasuresOnlyTheRowsInView) {
    const CTableau table = AnswersTable(200000, false);
    const CountingMetrics metrics;
    const TableLayoutOptions options = Options(CellSizeMode::kVariable, true, 800);
    TableLayout layout = TableLayout::Outline(table, metrics, options);
    EXPECT_EQ(metrics.AnswersMeasured(), 0u);
    EXPECT_EQ(layout.RowCount(), 200001);

    const int top = layout.ScrollHeight() / 2;
    EXPECT_EQ(layout.LayOutView(metrics, top, kWindowHeight, false), top);
    EXPECT_GE(metrics.AnswersMeasured(), static_cast<std::size_t>(kWindowHeight / kLineHeight));
    EXPECT_LE(metrics.AnswersMeasured(), static_cast<std::size_t>(3 * kWindowHeight / kLineHeight + 2));
    ExpectWindowLaidOut(layout, top);
    EXPECT_EQ(layout.Columns().back().right, TableLayout::Compute(AnswersTable(10, false), metrics, options)
                                                 .Columns()
                                                 .back()
                                                 .right);
}

struct WindowCase {
    const char* name;
    CellSizeMode mode;
    bool keepWordsWhole;
    int width;
    // Where the window stands, as a share of the extent to scroll over (1: at the end).
    double at;
};

// A window on the whole table's width keeps the long words whole; a narrow one with shared widths
// and the fixed widths break them.
const WindowCase kWindowCases[] = {
    {"AtTheTop", CellSizeMode::kVariable, true, 800, 0.0},
    {"InTheMiddle", CellSizeMode::kVariable, true, 800, 0.5},
    {"AtTheEnd", CellSizeMode::kVariable, true, 800, 1.0},
    {"NarrowInTheMiddle", CellSizeMode::kVariable, false, 400, 0.5},
    {"NarrowAtTheEnd", CellSizeMode::kVariable, false, 400, 1.0},
    {"FixedInTheMiddle", CellSizeMode::kFixed, false, 800, 0.5},
    {"FixedAtTheEnd", CellSizeMode::kFixed, false, 800, 1.0},
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class TableLayoutWindow : public SettingsFixture, public ::testing::WithParamInterface<WindowCase> {};

// The rows a window shows are drawn as the layout of the whole table draws them, and every row
// that meets the window is laid out: none is drawn with an estimated height, so nothing is cut
// or drawn over another. The row at the window's top stays where it was while the rows above it
// get their heights; a window at the end stays at the end, where the last row shows whole.
TEST_P(TableLayoutWindow, TheRowsShownAreThoseOfTheWholeLayout) {
    const WindowCase& c = GetParam();
    const CTableau table = AnswersTable(3000, true);
    const FakeFontMetrics metrics;
    const TableLayoutOptions options = Options(c.mode, c.keepWordsWhole, c.width);
    const TableLayout whole = TableLayout::Compute(table, metrics, options);
    TableLayout layout = TableLayout::Outline(table, metrics, options);
    EXPECT_NE(layout.ScrollHeight(), whole.ScrollHeight()) << "the estimates differ from the heights";

    const bool atEnd = c.at == 1.0;
    const int asked = static_cast<int>(c.at * (layout.ScrollHeight() - kWindowHeight));
    const std::vector<int> tops = layout.RowTops();
    const auto anchor = static_cast<std::size_t>(std::upper_bound(tops.begin() + 1, tops.end(), asked) - tops.begin() - 1);
    const int top = layout.LayOutView(metrics, asked, kWindowHeight, atEnd);

    ExpectRowsAsInWholeLayout(layout, whole);
    ExpectWindowLaidOut(layout, top);
    if (atEnd) {
        EXPECT_EQ(top, layout.ScrollHeight() - kWindowHeight);
        EXPECT_TRUE(layout.IsRowLaidOut(layout.RowCount() - 1));
        EXPECT_LE(layout.TableBottom(), top + kWindowHeight);
        EXPECT_GE(layout.RowTops()[static_cast<std::size_t>(layout.RowCount() - 1)], top);
    } else {
        EXPECT_EQ(top - layout.RowTops()[anchor], asked - tops[anchor]) << "the row at the top stays there";
        if (asked > kWindowHeight) {
            EXPECT_NE(top, asked) << "the rows above the window got heights of their own";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableLayoutWindow, ::testing::ValuesIn(kWindowCases),
                         [](const ::testing::TestParamInfo<WindowCase>& param) { return param.param.name; });

// A new width moves the columns and lays the rows out again from their texts as the table gives
// them: the words broken for the first width are broken for the second where it needs it, as the
// layout of the whole table at that width breaks them.
TEST_F(TableLayoutInViewTest, ANewWidthLaysTheRowsOutAgainForIt) {
    const CTableau table = AnswersTable(400, true);
    const FakeFontMetrics metrics;
    TableLayout layout = TableLayout::Outline(table, metrics, Options(CellSizeMode::kVariable, false, 400));
    layout.LayOutView(metrics, 0, kWindowHeight, false);

    layout.Reflow(metrics, 700);
    const TableLayout whole = TableLayout::Compute(table, metrics, Options(CellSizeMode::kVariable, false, 700));
    EXPECT_FALSE(layout.IsRowLaidOut(1));
    EXPECT_EQ(layout.Columns().back().right, whole.Columns().back().right);
    const int top = layout.LayOutView(metrics, 0, kWindowHeight, false);
    EXPECT_EQ(top, 0);
    ExpectRowsAsInWholeLayout(layout, whole);
    ExpectWindowLaidOut(layout, 0);
}

} // namespace
