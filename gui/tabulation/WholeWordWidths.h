#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct CCellule;
class CPoliceAna;
class DigitRunWidths;
class FontMetricsSource;

// The room that the whole words and numbers of a table's cell records need, each measured with
// the font its record is drawn in (a bold Total figure is wider than a regular one): for every
// record that holds a text, its widest whole word (TextWrapping::WholeWords), its first
// displayed column and the columns it covers.
//
// The records of a table cut after some of its columns are those of the table that start before
// the cut, each reaching to the cut at most; so the room of every band of columns from the
// table's first can be read from the records of the whole table, without laying each band out.
class WholeWordWidths {
public:
    // `metrics` must outlive the object.
    explicit WholeWordWidths(const FontMetricsSource& metrics) : m_metrics(metrics) {}

    // A record with its text before any wrapping, and its font. The records added share one list
    // of fonts: the same text at the same font index is measured once.
    void Add(const CCellule& cell, const CPoliceAna& font);

    // The smallest unit of the shared widths (a header column being two units) at which every
    // record starting in the first `gridColumns` displayed columns keeps its words whole within
    // its text area, `cellMargin` on both sides, a record reaching past them being counted over
    // those columns only: the room of the table cut after them. 0 when no record holds text.
    double Unit(std::int32_t headerColumns, std::int32_t gridColumns, int cellMargin) const;
    // The same when the records are those of a table cut after its first `readColumns` displayed
    // columns and `gridColumns` is more: the records that reach the cut are left out, as their
    // blocks may reach further in the wider table, so that the unit is the least it can need.
    double LeastUnit(std::int32_t headerColumns, std::int32_t gridColumns, int cellMargin,
                     std::int32_t readColumns) const;

private:
    struct Need {
        std::int32_t column = 0;
        std::int32_t span = 1;
        int width = 0;
    };

    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
    };
    // The widths known of the words of one font in one column: each word measured once, but for
    // the runs of digits when the font's are computed.
    struct KnownWidths {
        std::unordered_map<std::string, int, WordHash, std::equal_to<>> words;
        bool digitRunsAsked = false;
        // Null when the runs of digits are measured as the other words.
        const DigitRunWidths* digitRuns = nullptr;
    };

    // The widest of the record's whole words drawn with its font.
    int WidestWord(const CCellule& cell, const CPoliceAna& font);
    int WordWidth(KnownWidths& known, const CPoliceAna& font, std::string_view word);

    const FontMetricsSource& m_metrics;
    std::vector<Need> m_needs;
    // The words of a column repeat ("0", "100.0 %", the words of its labels): each is measured
    // once per font and column, however many texts hold it. A column apart from the others keeps
    // the words of the short lists small where a long list of its own (the interview numbers of a
    // listing) has as many words as rows; those numbers, runs of digits, are computed rather than
    // measured and listed when their font allows it.
    std::map<std::pair<std::int32_t, std::int32_t>, KnownWidths> m_wordWidths;
    // The words of the text being measured.
    std::vector<std::string_view> m_words;
};
