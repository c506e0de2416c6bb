#pragma once

#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace statrun {

// A whole-number option of statistics-run and its bounds: what it counts (axes, digits, groups,
// seeds) stays within what the analyses can do in a bounded time, as the windows' own fields do.
struct WholeNumberOption {
    const char* name; // without its "--"
    int least;
    int most;
    int fallback; // the value when the option is absent
};

constexpr int kLargestWholeNumber = std::numeric_limits<int>::max();
// The significant digits of the numbers printed, in every mode: 17 reads each double back.
constexpr WholeNumberOption kDigits{"digits", 1, 17, 9};

// The option's value among the command line's `values` (its fallback when absent); nullopt when
// its text is not a whole number within the bounds, the reason written on `err` (the caller adds
// the synopsis).
std::optional<int> ReadWholeNumber(const std::map<std::string, std::string>& values, const WholeNumberOption& option,
                                   std::ostream& err);

} // namespace statrun
