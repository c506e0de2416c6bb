/*
 * Collects, for each cell record, the width of its widest whole word, then turns those widths into
 * the least column unit that keeps every word whole. Add measures through WidestWord and
 * WordWidth, which cache widths per font index and column in m_wordWidths and reuse m_words as
 * scratch space. Unit and LeastUnit only read the collected needs, so every record must be added
 * before either is asked.
 */
#include "gui/tabulation/WholeWordWidths.h"

#include "tabulation/Cellule.h"
#include "gui/tabulation/DigitRunWidths.h"
#include "gui/tabulation/FontMetricsSource.h"
#include "gui/tabulation/TableColumns.h"
#include "gui/tabulation/TextWrapping.h"

#include <algorithm>
#include <utility>

void WholeWordWidths::Add(const CCellule& cell, const CPoliceAna& font) {
    const int widest = WidestWord(cell, font);
    // A record with no word adds no need, and a span of 0 or less counts as one column.
    if (widest > 0)
        m_needs.push_back(Need{cell.column, std::max(cell.span, 1), widest});
}

int WholeWordWidths::WidestWord(const CCellule& cell, const CPoliceAna& font) {
    KnownWidths& known = m_wordWidths[{cell.fontIndex, cell.column}];
    int widest = 0;
    TextWrapping::WholeWordViews(cell.text, m_words);
    for (const std::string_view word : m_words)
        widest = std::max(widest, WordWidth(known, font, word));
    return widest;
}

int WholeWordWidths::WordWidth(KnownWidths& known, const CPoliceAna& font, std::string_view word) {
    if (FontMetricsSource::IsDigitRun(word)) {
        // std::exchange sets the flag and returns its old value, so DigitRuns is asked once per
        // font index and column, even when it gives null.
        if (!std::exchange(known.digitRunsAsked, true))
            known.digitRuns = m_metrics.DigitRuns(font);
        // With no computed digit runs, the run is measured and cached like any other word.
        if (known.digitRuns != nullptr)
            return known.digitRuns->Width(word);
    }
    // The transparent hash and equal_to<> let the lookup take the view directly; a string is built
    // only to store a new word.
    auto found = known.words.find(word);
    if (found == known.words.end()) {
        std::string measured(word);
        const int width = m_metrics.MeasureLine(font, measured);
        found = known.words.emplace(std::move(measured), width).first;
    }
    return found->second;
}

double WholeWordWidths::Unit(std::int32_t headerColumns, std::int32_t gridColumns, int cellMargin) const {
    return LeastUnit(headerColumns, gridColumns, cellMargin, gridColumns);
}

double WholeWordWidths::LeastUnit(std::int32_t headerColumns, std::int32_t gridColumns, int cellMargin,
                                  std::int32_t readColumns) const {
    double unit = 0.0;
    for (const Need& need : m_needs) {
        if (need.column >= gridColumns)
            continue;
        // This applies only when the cut comes before gridColumns. A record ending at or past the
        // cut is skipped: column 2 with span 2 and readColumns 4 gives 4 >= 4.
        if (readColumns < gridColumns && need.column + need.span >= readColumns)
            continue;
        const std::int32_t span = std::min(need.span, gridColumns - need.column);
        // The header columns are the first headerColumns. Example: headerColumns 2, column 1 and
        // span 3 give 1 header column and 2 grid columns covered.
        const std::int32_t headersCovered = std::clamp(headerColumns - need.column, 0, span);
        unit = std::max(unit, TableColumns::UnitForWidth(need.width + 2 * cellMargin, headersCovered,
                                                         span - headersCovered));
    }
    return unit;
}
