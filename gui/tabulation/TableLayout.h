#pragma once

#include "app/ProgressSlice.h"
#include "presentation/PoliceAna.h"
#include "tabulation/Cellule.h"
#include "gui/tabulation/PageSplitting.h"
#include "gui/tabulation/TableColumns.h"
#include "gui/tabulation/WholeWordWidths.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class CPresentationTableau;
class CTableauBase;
class FontMetricsSource;

// Where a layout places the table on its device.
struct TableLayoutOptions {
    // Columns sharing the available width, or of fixed widths (the printer always shares).
    CellSizeMode cellSizeMode = CellSizeMode::kVariable;
    // With shared widths, no column narrower than its cells' whole words need (see
    // TableLayout::WholeWordsUnit): the table then outgrows a narrow window and scrolls. The
    // screen asks for it; a layout that must keep within its width (a page) leaves it off, and
    // words longer than their column are then broken as in fixed mode.
    bool keepWordsWhole = false;
    // The client width on screen, the page width on a printer, in device units.
    int availableWidth = 0;
    // Space above the table, below the title block when it stands above the table: 20 on screen,
    // 50 on a printer.
    int tableTopGap = 20;
    // The text's inset within its column, and the x of the first column's left edge.
    int cellMargin = 3;
    int leftMargin = 40;
    // The room left above the text of every row that has one. A row's top line is drawn across
    // its first pixels, where a font's ascent puts the accent of a capital: the screen leaves the
    // room of the table's lines (LineRoom); at a printer's resolution the lines are too thin for it.
    int textTopInset = 0;
    // The right and bottom edges of the title block standing above the table: a screen gives it
    // room enough for any title, a printed page gives it the page's printable width and height.
    int titleRight = 5000;
    int titleBottom = 5000;
    // The unit of the shared widths that the whole words need (WholeWordWidths::Unit), when it is
    // known already for the same table on the same device: a layout then does not measure them.
    std::optional<double> wordsUnit;
};

// The rectangle of a cell record in layout coordinates: its text area (the columns it covers,
// brought in by the cell margin) between the top and the bottom of its row.
struct CellRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A result table laid out for one device: the column positions, the cell records with their
// wrapped texts, the height of every displayed row and the title block.
//
// The records are those of the table's own walk of its displayed grid (one per block, a
// continuation record for each further row of a vertically merged block), in row-major order.
// Each record that starts a block gets its text, wrapped to its columns; its measured height is a
// candidate for its row's height. Continuation records keep an empty text and take no part in
// the height. Nothing is added above or below a text.
//
// When the columns share the width and the options ask to keep words whole, no column is made
// narrower than the widest word or number of its cells needs, measured with the cell's own font
// (WholeWordWidths), so that the word wrapping of the drawing never has to break one; the table
// is then wider than the available width.
//
// The title block either stands in the top-left cell or above the table, from (left margin, 20)
// to the options' title edges; the table then starts that much lower.
//
// The rows follow one another from the table's top; a printout moves them onto its pages
// (PlaceOnPages), after which the rectangles of the records are those of the rows on the pages.
//
// A window shows a few dozen rows of a table that may have hundreds of thousands: its layout is
// an outline (Outline) whose rows are laid out (their texts wrapped, their heights measured) as
// they come into view (LayOutView), and whose new width only moves its columns (Reflow). Until a
// row is laid out its height is estimated from the length of its texts, so that the rows below
// it and the extent to scroll over are about where they will be; the records of a row not laid
// out hold their texts unwrapped and are not to be drawn. The columns are those of the whole
// table all the same: every word of the table is measured once, for the room of its column.
class TableLayout {
public:
    static constexpr int kTitleTop = 20;
    // Space kept under the last row in the scroll height.
    static constexpr int kSpaceBelowTable = 40;

    // Lays the table out, every row. The measures come from `metrics`, in the units of the device.
    // The rows are laid out in pieces, each reported to `progress`; when the analyst stops it, the
    // layout is left unfinished, the rows not reached without height.
    static TableLayout Compute(const CTableauBase& table, const FontMetricsSource& metrics,
                               const TableLayoutOptions& options, const ProgressSlice& progress = {});
    // Lays the table out but for its rows, whose heights are estimated (see above). The records
    // are taken and their words measured in pieces, each reported to `progress`; when the analyst
    // stops it, the outline's columns may be narrower than the words not measured: it is not to
    // be shown.
    static TableLayout Outline(const CTableauBase& table, const FontMetricsSource& metrics,
                               const TableLayoutOptions& options, const ProgressSlice& progress = {});

    // The room the whole words of the table's records need, measured as a layout of the table
    // measures them, without laying it out; the records are reported to `progress` a piece at a
    // time.
    static WholeWordWidths WordWidths(const CTableauBase& table, const FontMetricsSource& metrics,
                                      const ProgressSlice& progress = {});

    // The same table on a new available width: the columns placed again (their words' room is
    // kept), every row back to its estimate, to be laid out again as it comes into view.
    void Reflow(const FontMetricsSource& metrics, int availableWidth);
    // Lays out the rows not laid out yet that meet the heights from `top` to `bottom`, until every
    // row that meets them once the others have their heights is laid out; the rows below move
    // with the new heights. Answers the number of rows laid out.
    std::size_t LayOutRows(const FontMetricsSource& metrics, int top, int bottom);
    // Lays out what a window `height` high whose top is at `top` shows, and as much again above
    // and below it, so that a line or a page scrolled by the keys is laid out already. Answers the
    // top at which the window shows what it showed: the rows laid out above its top change the
    // heights at which the rows below them stand, so the row at the window's top is kept where it
    // was; a window scrolled to the end (`atEnd`) stays at the end. The top is within the extent to
    // scroll over.
    int LayOutView(const FontMetricsSource& metrics, int top, int height, bool atEnd);
    bool IsRowLaidOut(std::int32_t row) const;
    // The number of displayed rows, headers included.
    std::int32_t RowCount() const { return static_cast<std::int32_t>(m_rowHeights.size()); }
    // The row that holds the height y, as RowTops places the rows: the first that ends below it
    // (RowCount when none does).
    std::int32_t RowAt(int y) const;

    const TableLayoutOptions& Options() const { return m_options; }
    // Header columns first, then data columns.
    const std::vector<ColumnEdges>& Columns() const { return m_columns; }
    // The top of each displayed row (header rows first), then the bottom of the last row, the rows
    // following one another from the table's top.
    const std::vector<int>& RowTops() const { return m_rowTops; }
    int RowHeight(std::int32_t row) const;
    // Each displayed row where it is drawn: as RowTops places it, or on its page.
    const std::vector<RowSpan>& Rows() const { return m_rows; }
    // Moves the rows onto pages `pageHeight` high (PageSplitting) and answers the page breaks.
    int PlaceOnPages(int pageHeight);
    // The records, row-major, and the distinct fonts they point into.
    const std::vector<CCellule>& Cells() const { return m_cells; }
    const std::vector<CPoliceAna>& Fonts() const { return m_fonts; }
    // The first record that can meet an area whose top is `top`: the first of the first row that
    // does not end above it (the number of records when every row does). The rows only go down,
    // so a drawing of one page or one screen need not look at the records above it.
    std::size_t FirstCellFrom(int top) const;
    const CPoliceAna& FontOf(const CCellule& cell) const;
    // From the left of the record's first column's text to the right of its last column's text.
    ColumnEdges TextAreaOf(const CCellule& cell) const;
    CellRect RectOf(const CCellule& cell) const;
    // The width of the table's widest line: the room above a row's text that keeps it clear of the
    // line on the row's top.
    static int LineRoom(const CPresentationTableau& presentation);

    // The title block drawn above the table; empty when it stands in the top-left cell.
    bool HasTitleAbove() const { return m_titleAbove; }
    const std::string& TitleText() const { return m_titleText; }
    // The top-left cell's font, which the title block takes wherever it stands.
    const CPoliceAna& TitleFont() const { return m_titleFont; }
    CellRect TitleRect() const;

    int TableTop() const { return m_rowTops.front(); }
    int TableBottom() const { return m_rowTops.back(); }
    int TableRight() const { return m_tableRight; }
    // The extent to scroll over: to the table's right edge and a little below its last row.
    int ScrollWidth() const { return m_tableRight; }
    int ScrollHeight() const { return TableBottom() + kSpaceBelowTable; }

private:
    // What the estimates of a font go by: the height of one of its lines and the mean width of a
    // character of ordinary French text.
    struct FontGauge {
        int lineHeight = 0;
        double characterWidth = 0.0;
    };
    // What the estimate of a record's text goes by, taken once for every new width.
    struct TextShape {
        std::uint32_t characters = 0;
        std::uint32_t lineBreaks = 0;
    };

    TableLayout() = default;

    // Everything but the rows: the title, the records, their texts and the columns.
    static TableLayout Prepare(const CTableauBase& table, const FontMetricsSource& metrics,
                               const TableLayoutOptions& options, const ProgressSlice& progress = {});
    void PlaceTitle(const CTableauBase& table, const FontMetricsSource& metrics);
    // The records of the table's displayed grid and their fonts; each record that starts a block
    // gets the text of its cell, unwrapped. Stopped by the analyst, the later records keep no text.
    void TakeCells(const CTableauBase& table, const ProgressSlice& progress = {});
    // The widest whole word of each record's text with its font.
    WholeWordWidths MeasureWholeWords(const FontMetricsSource& metrics, const ProgressSlice& progress = {}) const;
    void PlaceColumns(std::int32_t headerColumns, std::int32_t dataColumns, const FontMetricsSource& metrics,
                      const ProgressSlice& progress = {});
    // Wraps the texts of the row's records to their columns and answers the row's height.
    int LayOutRow(std::size_t row, const FontMetricsSource& metrics);
    // Every row's height estimated, none laid out.
    void EstimateRows(const FontMetricsSource& metrics);
    int EstimatedHeight(std::size_t row, const FontMetricsSource& metrics);
    // The shapes of the records' texts as the table gives them.
    void TakeTextShapes();
    const FontGauge& GaugeOf(const CCellule& cell, const FontMetricsSource& metrics);
    // The tops and spans of the rows from `row` down, from the heights.
    void PlaceRowsFrom(std::size_t row);

    TableLayoutOptions m_options;
    std::vector<ColumnEdges> m_columns;
    std::int32_t m_headerColumns = 0;
    std::int32_t m_dataColumns = 0;
    // The unit the whole words need, once measured.
    std::optional<double> m_wordsUnit;
    int m_tableRight = 0;
    std::vector<int> m_rowHeights;
    std::vector<std::uint8_t> m_rowLaidOut;
    std::vector<int> m_rowTops;
    std::vector<RowSpan> m_rows;
    std::vector<CCellule> m_cells;
    // The index of the first record of each displayed row, then the number of records.
    std::vector<std::size_t> m_rowFirstCells;
    // The texts of the records whose wrapping changed them, by record, for a new width.
    std::unordered_map<std::size_t, std::string> m_unwrappedTexts;
    std::vector<CPoliceAna> m_fonts;
    std::vector<std::optional<FontGauge>> m_gauges;
    // By record, once an estimate needs them.
    std::vector<TextShape> m_textShapes;
    bool m_titleAbove = false;
    std::string m_titleText;
    CPoliceAna m_titleFont;
    int m_titleHeight = 0;
};
