#pragma once

#include <cstdint>
#include <string>

class CTableauBase;

// The text of a result table's data cell from its value and marker, with the decimals and the
// per-cent sign of the table's presentation. A blank stands before the sign, as French writes it
// ("48.6 %"). Its readers differ only in two texts: what programs read (the tools' tables, the
// workbook's numbers) has an empty cell where there is nothing to show; the Word documents a
// person reads make that blank a no-break one and leave such a cell empty too; the table window
// shows a single blank there, so that a text copied out of the window keeps every field. The
// style says which.
class CellFormatter {
public:
    struct Style {
        const char* percentSuffix; // after a percentage, when the presentation asks for the sign
        const char* nothingShown;  // a missing value, an unknown marker, a text index out of the list
    };
    static constexpr Style kExport{" %", ""};
    static constexpr Style kDocument{"\xC2\xA0%", ""};
    static constexpr Style kWindow{" %", " "};

    // Row and column of the displayed data grid (headers not counted). Numbers are written as
    // printf's "%.Nlf" writes them in the "C" locale, with the decimals brought into 0..4 and the
    // decimal separator the program shows (DecimalSeparator: "48,6" under a French locale, "48.6"
    // in the tools), never a thousands separator, except that a value rounding to zero has no
    // sign ("0.0", never "-0.0"); the figures of a statistic as printf's "%.9g" writes them
    // (kChiffresSignificatifs digits, "1.4e-15" for a tiny probability); significance marks read
    // "---" to "+++", and a cell without a mark shows what the style shows where there is nothing.
    static std::string DataText(const CTableauBase& table, std::int32_t row, std::int32_t column,
                                const Style& style);

    // A number as DataText writes it with `decimals` (brought into 0..4) after the separator:
    // every digit of a whole number up to 1e15 (the title block's base is one).
    static std::string NumberText(double value, int decimals);

    // The significant digits of a statistic's figures, as statistics-run prints them.
    static constexpr int kChiffresSignificatifs = 9;
    // A number with its significant digits, as DataText writes it; zero has no sign.
    static std::string SignificantText(double value);
};
