/*
 * Sums the advance of each digit and the kerning move of each neighbouring pair into a run's
 * width, rounds it up to whole pixels, and spells numbers as zero-padded runs.
 */
#include "gui/tabulation/DigitRunWidths.h"

#include <cmath>
#include <cstddef>

double DigitRunWidths::Advance(std::string_view run) const {
    double advance = 0.0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const auto digit = static_cast<std::size_t>(run[i] - '0');
        advance += m_advances[digit];
        if (i > 0)
            advance += m_pairMoves[static_cast<std::size_t>(run[i - 1] - '0')][digit];
    }
    return advance;
}

int DigitRunWidths::Width(std::string_view run) const {
    return static_cast<int>(std::ceil(Advance(run)));
}

std::string DigitRunWidths::RunOf(long long value, int length) {
    std::string run(static_cast<std::size_t>(length), '0');
    // Digits fill from the right: 42 with length 4 gives "0042", and digits past the length are
    // dropped (12345 with length 3 gives "345").
    for (auto place = run.rbegin(); place != run.rend() && value > 0; ++place, value /= 10)
        *place = static_cast<char>('0' + value % 10);
    return run;
}
