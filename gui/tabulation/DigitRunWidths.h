#pragma once

#include <array>
#include <string>
#include <string_view>

// The widths of the runs of digits ("0" to "9") of one font on one line, computed where a
// listing's column of interview numbers would otherwise take a measure per row.
//
// A run is as wide as the advances of its digits and the moves its font's kerning gives each
// pair of neighbours, rounded up to the pixel. The advances and moves are those Qt lays a line
// out with: fractions of a pixel it keeps exactly (sixty-fourths), which these sums keep exactly
// too. Whoever makes the widths checks them against the measure they stand for (QtFontMetricsSource
// compares every run of up to three digits); a font whose runs are shaped otherwise (a digit
// replaced or moved by what stands two places away) has each number measured.
class DigitRunWidths {
public:
    using Advances = std::array<double, 10>;
    using PairMoves = std::array<Advances, 10>;

    // The advance of each digit alone, and the move of each pair: the advance of the pair less
    // the advances of its two digits.
    DigitRunWidths(const Advances& advances, const PairMoves& pairMoves)
        : m_advances(advances), m_pairMoves(pairMoves) {}

    // The width of the run before it is rounded: the advances and the moves of its pairs.
    double Advance(std::string_view run) const;
    // The width of the run rounded up to the pixel, as a measure of its text gives it. The run
    // holds digits only (FontMetricsSource::IsDigitRun).
    int Width(std::string_view run) const;

    // The run of `length` digits that spells `value`, zeros first: every run of that length, for
    // every value below 10^length.
    static std::string RunOf(long long value, int length);

private:
    Advances m_advances;
    PairMoves m_pairMoves;
};
