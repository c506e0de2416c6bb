/*
 * Lays a result table out for one device. The title is measured first. Cell records and their
 * texts are taken from the table, and then the columns are placed, fixed or sharing the width, and
 * widened to whole words when asked. After that, rows are either all laid out (Compute) or
 * estimated from the length of their texts and laid out as they come into view (LayOutRows,
 * LayOutView). Row heights become m_rowTops and m_rows through PlaceRowsFrom; RowAt, FirstCellFrom
 * and the scroll extent read those. Wrapping replaces a record's text, and the table's own text is
 * kept aside so Reflow can restore it before placing the columns again.
 */
#include "gui/tabulation/TableLayout.h"

#include "presentation/PresentationTableau.h"
#include "tabulation/TableauBase.h"
#include "gui/tabulation/FontMetricsSource.h"
#include "gui/tabulation/TableCellTexts.h"
#include "gui/tabulation/TextWrapping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

namespace {

// Rows laid out, and records whose words are measured, between two reports of progress.
constexpr long long kRowsPerReport = 512;
constexpr long long kRecordsPerReport = 4096;
// The share of a whole layout's progress that taking the records and measuring their words take,
// and the share of that which taking the records takes.
constexpr double kWordsShare = 0.2;
// In Compute, Prepare takes progress 0 to 0.2: records 0 to 0.1, columns 0.1 to 0.2. The rows take
// 0.2 to 1.
constexpr double kCellsShare = 0.5;

// Text of the length of an ordinary French cell's, to take the mean width of a character from.
constexpr const char* kGaugeText = "Les personnes interrogées répondent à chaque question, 0123456789 %";

// The characters that take room on a line: a UTF-8 sequence counts once, a line break not.
std::uint32_t CharacterCount(std::string_view text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), leaving out CR and LF;
    // "é\n" is three bytes and counts 1.
    return static_cast<std::uint32_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r' && c != '\n';
    }));
}

} // namespace

// The order matters. The title font is set before the columns are placed, because word measuring
// falls back to it. The records must hold their texts before their words are measured. A negative
// row total gives no rows. Heights start at 0 with no row laid out.
TableLayout TableLayout::Prepare(const CTableauBase& table, const FontMetricsSource& metrics,
                                 const TableLayoutOptions& options, const ProgressSlice& progress) {
    TableLayout layout;
    layout.m_options = options;
    // A unit already known for this table and device makes PlaceColumns skip measuring the words.
    layout.m_wordsUnit = options.wordsUnit;
    layout.PlaceTitle(table, metrics);
    layout.TakeCells(table, progress.Part(0.0, kCellsShare));
    layout.PlaceColumns(table.DonnerNbColonnesEnTete(), table.DonnerNbColonnes(), metrics,
                        progress.Part(kCellsShare, 1.0));
    const auto rowCount =
        static_cast<std::size_t>(std::max(table.DonnerNbLignesEnTete() + table.DonnerNbLignes(), 0));
    layout.m_rowHeights.assign(rowCount, 0);
    layout.m_rowLaidOut.assign(rowCount, 0);
    return layout;
}

TableLayout TableLayout::Compute(const CTableauBase& table, const FontMetricsSource& metrics,
                                 const TableLayoutOptions& options, const ProgressSlice& progress) {
    // The loop ends when the analyst stops or ReportEvery answers false; rows not reached keep
    // height 0 and count as not laid out, yet all rows are still placed.
    TableLayout layout = Prepare(table, metrics, options, progress.Part(0.0, kWordsShare));
    const ProgressSlice rows = progress.Part(kWordsShare, 1.0);
    const std::size_t rowCount = layout.m_rowHeights.size();
    for (std::size_t row = 0; row < rowCount && !progress.Stopped(); ++row) {
        if (!rows.ReportEvery(static_cast<long long>(row), static_cast<long long>(rowCount), kRowsPerReport))
            break;
        layout.m_rowHeights[row] = layout.LayOutRow(row, metrics);
        layout.m_rowLaidOut[row] = 1;
    }
    layout.PlaceRowsFrom(0);
    return layout;
}

TableLayout TableLayout::Outline(const CTableauBase& table, const FontMetricsSource& metrics,
                                 const TableLayoutOptions& options, const ProgressSlice& progress) {
    // Outline hands its whole progress to Prepare, since estimating the rows reports nothing.
    TableLayout layout = Prepare(table, metrics, options, progress);
    layout.EstimateRows(metrics);
    return layout;
}

void TableLayout::PlaceTitle(const CTableauBase& table, const FontMetricsSource& metrics) {
    // The top-left cell's font is the title's and also the fallback of records with no listed
    // font. When the title is not above, its text stays empty and its height 0.
    m_titleFont = table.DonnerPoliceCellule(0, 0);
    m_titleAbove = table.GetPresentation().GetEstTitreAuDessus();
    if (!m_titleAbove)
        return;
    m_titleText = table.DonnerTexteBase();
    // The box runs from the left margin to titleRight; with the defaults it is 5000 - 40 = 4960
    // wide.
    m_titleHeight =
        metrics.MeasureWrapped(m_titleFont, m_titleText, m_options.titleRight - m_options.leftMargin).height;
}

WholeWordWidths TableLayout::WordWidths(const CTableauBase& table, const FontMetricsSource& metrics,
                                        const ProgressSlice& progress) {
    // A bare layout with default options: only the fallback font and the records are needed.
    // TakeCells gets no progress here, so every record gets its text.
    TableLayout layout;
    layout.m_titleFont = table.DonnerPoliceCellule(0, 0);
    layout.TakeCells(table);
    return layout.MeasureWholeWords(metrics, progress);
}

void TableLayout::TakeCells(const CTableauBase& table, const ProgressSlice& progress) {
    // A record per cell at the most: a long table's records are not moved as their list grows.
    const auto rows = static_cast<std::size_t>(std::max(table.DonnerNbLignesEnTete() + table.DonnerNbLignes(), 0));
    const auto columns =
        static_cast<std::size_t>(std::max(table.DonnerNbColonnesEnTete() + table.DonnerNbColonnes(), 0));
    m_cells.reserve(rows * columns);
    // The table fills the distinct fonts and the records, whose fontIndex points into m_fonts.
    table.DonnerTablePolices(m_fonts, m_cells);
    // Each row's start is pushed when the first record of a later row appears, so a row without
    // records gets the next row's start. Records of rows 0, 0, 2 with three rows give [0, 2, 2],
    // then padding makes it [0, 2, 2, 3].
    m_rowFirstCells.assign(1, 0);
    bool going = true;
    for (std::size_t index = 0; index < m_cells.size(); ++index) {
        CCellule& cell = m_cells[index];
        // Row-major: a record of a later row closes the rows before it.
        while (static_cast<std::int32_t>(m_rowFirstCells.size()) <= cell.row)
            m_rowFirstCells.push_back(index);
        // Once a report answers false, `going` stays false and no later record gets a text, but
        // the loop still records every row's start.
        going = going && progress.ReportEvery(static_cast<long long>(index),
                                              static_cast<long long>(m_cells.size()), kRecordsPerReport);
        if (going && cell.firstOfBlock)
            cell.text = TableCellTexts::CellText(table, cell.row, cell.column);
    }
    const auto rowCount =
        static_cast<std::size_t>(std::max(table.DonnerNbLignesEnTete() + table.DonnerNbLignes(), 0));
    // Pads so that m_rowFirstCells[row + 1] exists for every row, the last entry being the record
    // count.
    while (m_rowFirstCells.size() <= rowCount)
        m_rowFirstCells.push_back(m_cells.size());
}

WholeWordWidths TableLayout::MeasureWholeWords(const FontMetricsSource& metrics,
                                               const ProgressSlice& progress) const {
    WholeWordWidths widths(metrics);
    for (std::size_t index = 0; index < m_cells.size(); ++index) {
        if (!progress.ReportEvery(static_cast<long long>(index), static_cast<long long>(m_cells.size()),
                                  kRecordsPerReport))
            break;
        // Records with an unlisted font are measured with the title font, as drawing uses it.
        widths.Add(m_cells[index], FontOf(m_cells[index]));
    }
    return widths;
}

void TableLayout::PlaceColumns(std::int32_t headerColumns, std::int32_t dataColumns,
                               const FontMetricsSource& metrics, const ProgressSlice& progress) {
    m_headerColumns = headerColumns;
    m_dataColumns = dataColumns;
    // Only called in shared mode. Words are measured only when whole words are asked for and no
    // unit is known. The unit found is kept in m_wordsUnit, so Reflow does not measure the words
    // again. Without whole words the unit is 0.
    const auto variable = [&] {
        if (m_options.keepWordsWhole && !m_wordsUnit)
            m_wordsUnit = MeasureWholeWords(metrics, progress)
                              .Unit(headerColumns, headerColumns + dataColumns, m_options.cellMargin);
        return TableColumns::Variable(m_options.availableWidth, headerColumns, dataColumns, m_options.leftMargin,
                                      m_options.cellMargin, m_options.keepWordsWhole ? *m_wordsUnit : 0.0);
    };
    const TableColumns columns =
        m_options.cellSizeMode == CellSizeMode::kFixed
            ? TableColumns::Fixed(headerColumns, dataColumns, m_options.leftMargin, m_options.cellMargin)
            : variable();
    m_columns = columns.TextAreas();
    m_tableRight = columns.TableRight();
}

// Continuation records are skipped. A row with only continuation records gets height 0, without
// the top inset.
int TableLayout::LayOutRow(std::size_t row, const FontMetricsSource& metrics) {
    bool measured = false;
    int height = 0;
    for (std::size_t index = m_rowFirstCells[row]; index < m_rowFirstCells[row + 1]; ++index) {
        CCellule& cell = m_cells[index];
        if (!cell.firstOfBlock)
            continue;
        const ColumnEdges area = TextAreaOf(cell);
        const CPoliceAna& font = FontOf(cell);
        std::string wrapped = TextWrapping::WrapToColumn(cell.text, area.left, area.right, font, metrics);
        if (wrapped != cell.text) {
            // try_emplace keeps the first text stored, which is the table's own and not an earlier
            // wrapping.
            m_unwrappedTexts.try_emplace(index, cell.text);
            cell.text = std::move(wrapped);
        }
        // The row is as tall as its tallest wrapped text, each measured in its own text area's
        // width.
        height = std::max(height, metrics.MeasureWrapped(font, cell.text, area.right - area.left).height);
        measured = true;
    }
    return measured ? height + m_options.textTopInset : 0;
}

// Wrapping must start again from the table's texts: leaving the old wrapping in would keep line
// breaks made for the old width.
void TableLayout::Reflow(const FontMetricsSource& metrics, int availableWidth) {
    for (auto& [index, text] : m_unwrappedTexts)
        m_cells[index].text = std::move(text);
    m_unwrappedTexts.clear();
    m_options.availableWidth = availableWidth;
    // The default progress reports nothing, and the kept m_wordsUnit avoids measuring the words
    // again.
    PlaceColumns(m_headerColumns, m_dataColumns, metrics);
    EstimateRows(metrics);
}

void TableLayout::EstimateRows(const FontMetricsSource& metrics) {
    // Shapes are taken once, before any wrapping. Reflow restores the texts first, so the shapes
    // stay those of the table's texts.
    if (m_textShapes.size() != m_cells.size())
        TakeTextShapes();
    for (std::size_t row = 0; row < m_rowHeights.size(); ++row)
        m_rowHeights[row] = EstimatedHeight(row, metrics);
    std::fill(m_rowLaidOut.begin(), m_rowLaidOut.end(), std::uint8_t{0});
    PlaceRowsFrom(0);
}

// A text of several lines is taken as one line of all its characters, plus a line for each line
// break: one more line than its lines fill at the most.
int TableLayout::EstimatedHeight(std::size_t row, const FontMetricsSource& metrics) {
    bool measured = false;
    int height = 0;
    for (std::size_t index = m_rowFirstCells[row]; index < m_rowFirstCells[row + 1]; ++index) {
        const CCellule& cell = m_cells[index];
        if (!cell.firstOfBlock)
            continue;
        const TextShape& shape = m_textShapes[index];
        const ColumnEdges area = TextAreaOf(cell);
        const int width = std::max(area.right - area.left, 1);
        const FontGauge& gauge = GaugeOf(cell, metrics);
        // With 120 characters of mean width 7.0 in a 300-wide area, 840 / 300 = 2.8 rounds up to 3
        // lines. One line break adds a fourth, and a line height of 16 gives 64. An empty text
        // still counts one line.
        const int filled = static_cast<int>(std::ceil(shape.characters * gauge.characterWidth / width));
        height = std::max(height, (static_cast<int>(shape.lineBreaks) + std::max(filled, 1)) * gauge.lineHeight);
        measured = true;
    }
    return measured ? height + m_options.textTopInset : 0;
}

void TableLayout::TakeTextShapes() {
    m_textShapes.resize(m_cells.size());
    for (std::size_t index = 0; index < m_cells.size(); ++index) {
        const std::string_view text = m_cells[index].text;
        m_textShapes[index] = TextShape{CharacterCount(text), static_cast<std::uint32_t>(std::count(
                                                                  text.begin(), text.end(), '\n'))};
    }
}

const TableLayout::FontGauge& TableLayout::GaugeOf(const CCellule& cell, const FontMetricsSource& metrics) {
    // The records whose font is not in the list take the title's, as FontOf gives it.
    const bool listed = cell.fontIndex >= 0 && static_cast<std::size_t>(cell.fontIndex) < m_fonts.size();
    const std::size_t slot = listed ? static_cast<std::size_t>(cell.fontIndex) : m_fonts.size();
    if (m_gauges.size() <= m_fonts.size())
        m_gauges.resize(m_fonts.size() + 1);
    std::optional<FontGauge>& gauge = m_gauges[slot];
    if (!gauge) {
        const CPoliceAna& font = FontOf(cell);
        // The gauge text on one line gives the line height, and its width divided by its character
        // count gives the mean character width; this is measured once per slot.
        const TextExtent sample = metrics.MeasureWrapped(font, kGaugeText, FontMetricsSource::kOneLineWidth);
        gauge = FontGauge{sample.height, static_cast<double>(sample.width) / CharacterCount(kGaugeText)};
    }
    return *gauge;
}

void TableLayout::PlaceRowsFrom(std::size_t row) {
    // A size mismatch means the first placement or new row counts, so the arrays are rebuilt and
    // placing starts from row 0.
    if (m_rowTops.size() != m_rowHeights.size() + 1) {
        m_rowTops.assign(m_rowHeights.size() + 1, 0);
        m_rows.assign(m_rowHeights.size(), RowSpan{});
        row = 0;
    }
    if (row == 0)
        m_rowTops[0] = m_options.tableTopGap + (m_titleAbove ? m_titleHeight : 0);
    for (std::size_t index = row; index < m_rowHeights.size(); ++index) {
        // Each row starts where the one before it ends, so changing one height moves every row
        // below it.
        m_rowTops[index + 1] = m_rowTops[index] + m_rowHeights[index];
        m_rows[index] = RowSpan{m_rowTops[index], m_rowTops[index + 1]};
    }
}

// Laying rows out changes their heights, and that can pull rows into the band or push them out of
// it. The pass is repeated, starting again from RowAt(top), until a pass lays out none.
std::size_t TableLayout::LayOutRows(const FontMetricsSource& metrics, int top, int bottom) {
    std::size_t laidOut = 0;
    for (;;) {
        std::size_t firstChanged = m_rowHeights.size();
        std::size_t count = 0;
        for (auto row = static_cast<std::size_t>(RowAt(top)); row < m_rowHeights.size() && m_rowTops[row] <= bottom;
             ++row) {
            if (m_rowLaidOut[row])
                continue;
            m_rowHeights[row] = LayOutRow(row, metrics);
            m_rowLaidOut[row] = 1;
            firstChanged = std::min(firstChanged, row);
            ++count;
        }
        if (count == 0)
            return laidOut;
        PlaceRowsFrom(firstChanged);
        laidOut += count;
    }
}

int TableLayout::LayOutView(const FontMetricsSource& metrics, int top, int height, bool atEnd) {
    // The top is kept between 0 and the scroll height less the window's height, or at 0 when the
    // table is shorter than the window.
    const auto withinExtent = [&](int y) { return std::clamp(y, 0, std::max(0, ScrollHeight() - height)); };
    for (;;) {
        const auto anchor = static_cast<std::size_t>(RowAt(top));
        // Remembers how far into its row the window's top is. If rows above grow by 30 and the
        // anchor's top moves from 500 to 530, a top of 520 becomes 550.
        const int offset = anchor < m_rowHeights.size() ? top - m_rowTops[anchor] : 0;
        // The band runs from one window height above the top to one below the window's bottom.
        const std::size_t laidOut = LayOutRows(metrics, top - height, top + 2 * height);
        if (atEnd)
            top = ScrollHeight() - height;
        else if (anchor < m_rowHeights.size())
            top = m_rowTops[anchor] + std::min(offset, m_rowHeights[anchor]);
        top = withinExtent(top);
        // A moved top can bring rows not yet laid out into the band, so the loop goes on until
        // nothing new is laid out.
        if (laidOut == 0)
            return top;
    }
}

bool TableLayout::IsRowLaidOut(std::int32_t row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_rowLaidOut.size() &&
           m_rowLaidOut[static_cast<std::size_t>(row)] != 0;
}

std::int32_t TableLayout::RowAt(int y) const {
    // The search runs over the row bottoms. With tops [20, 40, 70], y = 39 gives row 0, y = 40
    // gives row 1, and y = 70 gives 2, the row count.
    const auto after = std::upper_bound(m_rowTops.begin() + 1, m_rowTops.end(), y);
    return static_cast<std::int32_t>(after - (m_rowTops.begin() + 1));
}

int TableLayout::PlaceOnPages(int pageHeight) {
    // Only m_rows takes the page positions. m_rowTops, RowAt and the scroll height still follow
    // the unpaged placement.
    PageSplit split = PageSplitting::Split(m_rowHeights, TableTop(), pageHeight);
    m_rows = std::move(split.rows);
    return split.pageBreaks;
}

std::size_t TableLayout::FirstCellFrom(int top) const {
    // Relies on m_rows being ordered by bottom, which holds both unpaged and on pages, since the
    // rows only go down.
    const auto row = std::partition_point(m_rows.begin(), m_rows.end(),
                                          [top](const RowSpan& span) { return span.bottom < top; });
    const auto index = static_cast<std::size_t>(row - m_rows.begin());
    // An index past the rows gives the record count, which m_rowFirstCells' last entry also holds.
    return index < m_rowFirstCells.size() ? m_rowFirstCells[index] : m_cells.size();
}

int TableLayout::RowHeight(std::int32_t row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_rowHeights.size())
        return 0;
    return m_rowHeights[static_cast<std::size_t>(row)];
}

const CPoliceAna& TableLayout::FontOf(const CCellule& cell) const {
    if (cell.fontIndex < 0 || static_cast<std::size_t>(cell.fontIndex) >= m_fonts.size())
        return m_titleFont;
    return m_fonts[static_cast<std::size_t>(cell.fontIndex)];
}

// Records come from the layout's own walk, so their columns and rows lie within the grid; the
// checks keep a record that does not from reading past the arrays.
ColumnEdges TableLayout::TextAreaOf(const CCellule& cell) const {
    // A span below 1 counts as 1, and the last column is clamped to the grid. Column 2 with span 3
    // among 4 columns ends at column 3. A column outside the grid gives an empty area.
    const auto columnCount = static_cast<std::int32_t>(m_columns.size());
    if (cell.column < 0 || cell.column >= columnCount)
        return ColumnEdges{};
    const std::int32_t last =
        std::clamp(cell.column + std::max(cell.span, 1) - 1, cell.column, columnCount - 1);
    return ColumnEdges{m_columns[static_cast<std::size_t>(cell.column)].left,
                       m_columns[static_cast<std::size_t>(last)].right};
}

CellRect TableLayout::RectOf(const CCellule& cell) const {
    const ColumnEdges area = TextAreaOf(cell);
    CellRect rect{area.left, 0, area.right, 0};
    // The row's span comes from m_rows, so after PlaceOnPages it lies on its page. A row outside
    // them leaves top and bottom at 0.
    if (cell.row >= 0 && static_cast<std::size_t>(cell.row) < m_rows.size()) {
        rect.top = m_rows[static_cast<std::size_t>(cell.row)].top;
        rect.bottom = m_rows[static_cast<std::size_t>(cell.row)].bottom;
    }
    return rect;
}

// Unary plus gives each size the int type of the literal 1, since std::max over an initializer
// list needs one type.
int TableLayout::LineRoom(const CPresentationTableau& presentation) {
    // A line of size 0 is drawn one pixel wide.
    return std::max({1, +presentation.GetThinBorderSize(), +presentation.GetNormalBorderSize(),
                     +presentation.GetThickBorderSize()});
}

// The rectangle is built from the options whether or not the title stands above the table.
CellRect TableLayout::TitleRect() const {
    return CellRect{m_options.leftMargin, kTitleTop, m_options.titleRight, m_options.titleBottom};
}
