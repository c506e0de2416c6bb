/*
 * Measures the width each column of a result table needs in an RTF document, then spreads a page
 * width over the columns. Needs takes the widest word of each cell that starts a block, in that
 * cell's font, and adds the gap on both sides and a slack. A cell over one column raises that
 * column's need, while a merged cell's need is split over its columns afterwards. Widths gives
 * header columns two shares and data columns one, never below their needs, and then searches for
 * the largest share that still fits the page.
 */
#include "export/RtfColumnWidths.h"

#include "export/TextWidth.h"
#include "presentation/PoliceAna.h"
#include "tabulation/Cellule.h"
#include "tabulation/TableauBase.h"

#include <algorithm>
#include <numeric>

namespace {

std::int64_t Total(const std::vector<std::int32_t>& widths) {
    return std::accumulate(widths.begin(), widths.end(), std::int64_t{0});
}

// Every column at least its need, at `unit` twips per share.
std::vector<std::int32_t> AtUnit(const std::vector<std::int32_t>& needs, std::int32_t headerColumns,
                                 std::int64_t unit) {
    std::vector<std::int32_t> widths(needs.size());
    for (std::size_t column = 0; column < needs.size(); ++column) {
        // Header columns count two shares. At a unit of 500, a header column is 1000 twips wide
        // and a data column 500, unless its need is larger.
        const std::int64_t shares = static_cast<std::int32_t>(column) < headerColumns ? 2 : 1;
        widths[column] = static_cast<std::int32_t>(std::max<std::int64_t>(shares * unit, needs[column]));
    }
    return widths;
}

} // namespace

namespace RtfColumnWidths {

std::vector<std::int32_t> Needs(const CTableauBase& table) {
    const std::int32_t columns = table.DonnerNbColonnesEnTete() + table.DonnerNbColonnes();
    std::vector<std::int32_t> needs(static_cast<std::size_t>(std::max(columns, 0)), 0);
    std::vector<CPoliceAna> fonts;
    std::vector<CCellule> cells;
    table.DonnerTablePolices(fonts, cells);

    struct Spanning {
        std::int32_t first;
        std::int32_t count;
        std::int32_t need;
    };
    std::vector<Spanning> spanning;
    for (const CCellule& cell : cells) {
        // Skipped: cells inside a block, cells outside the grid and cells with a font index the
        // font list does not hold. A cell with no word needs nothing.
        if (!cell.firstOfBlock || cell.column < 0 || cell.column >= columns || cell.fontIndex < 0 ||
            cell.fontIndex >= static_cast<std::int32_t>(fonts.size()))
            continue;
        const std::int32_t word = TextWidth::WidestWordTwips(table.DonnerTexteCellule(cell.row, cell.column, CellFormatter::kDocument),
                                                             fonts[static_cast<std::size_t>(cell.fontIndex)]);
        if (word == 0)
            continue;
        const std::int32_t need = word + 2 * kCellGap + kSlack;
        // The span is cut at the table's edge, so a span of 5 at column 8 of 10 counts 2.
        const std::int32_t count = std::min(std::max(cell.span, 1), columns - cell.column);
        if (count == 1)
            needs[static_cast<std::size_t>(cell.column)] =
                std::max(needs[static_cast<std::size_t>(cell.column)], need);
        else
            spanning.push_back(Spanning{cell.column, count, need});
    }
    // A text over several columns: its columns share what they lack, the last taking the rest.
    for (const Spanning& span : spanning) {
        const auto first = needs.begin() + span.first;
        const std::int64_t covered = std::accumulate(first, first + span.count, std::int64_t{0});
        if (covered >= span.need)
            continue;
        // For example, a need of 1000 over 3 columns that already cover 400 lacks 600 and adds 200
        // to each; lacking 700 adds 233, 233 and then 234 to the last.
        const auto lacking = static_cast<std::int32_t>(span.need - covered);
        for (std::int32_t i = 0; i < span.count; ++i)
            needs[static_cast<std::size_t>(span.first + i)] +=
                lacking / span.count + (i + 1 == span.count ? lacking % span.count : 0);
    }
    return needs;
}

std::vector<std::int32_t> Widths(const std::vector<std::int32_t>& needs, std::int32_t headerColumns,
                                 std::int32_t pageWidth) {
    const auto columns = static_cast<std::int32_t>(needs.size());
    // Each header column counts twice, and the count is at least 1, so the division below is
    // defined for an empty table. With 2 header columns out of 8 and a page of 10000, there are 10
    // shares of 1000.
    const std::int32_t shares = std::max(columns + std::min(headerColumns, columns), 1);
    const std::int64_t shared = std::max(pageWidth / shares, 1);
    std::vector<std::int32_t> widths = AtUnit(needs, headerColumns, shared);
    // If the widths at an equal share fit, they are kept. If the needs alone reach the page, no
    // share can fit, and the needs are returned even when wider than the page.
    if (Total(widths) <= pageWidth || Total(needs) >= pageWidth)
        return Total(widths) <= pageWidth ? widths : needs;
    // The largest share at which the columns, none below its need, still fit the page.
    std::int64_t low = 0;
    std::int64_t high = shared;
    // Unit 0 gives the bare needs, whose total is below the page here, so `low` always fits.
    // Rounding `middle` up ensures the loop ends.
    while (low < high) {
        const std::int64_t middle = (low + high + 1) / 2;
        if (Total(AtUnit(needs, headerColumns, middle)) <= pageWidth)
            low = middle;
        else
            high = middle - 1;
    }
    return AtUnit(needs, headerColumns, low);
}

} // namespace RtfColumnWidths
