#pragma once

#include <optional>
#include <string_view>

namespace db {

// The one reading of a number written as text, wherever a number comes from a text the program
// did not write itself: an answer stored as text, a CSV cell, a value typed in a stored field.
// A number that is not one never enters a computation: a result built on "nan", an infinity or
// "12abc" would be printed as if it meant something.
class NumberText {
public:
    // The number the whole text writes, blanks (space, tab, CR, LF) around it aside: an optional
    // sign, decimal digits with an optional "." and an optional exponent, whatever the locale.
    // Nothing for any other text: empty, "12abc", "1,5", a hexadecimal form, "nan", "inf", or a
    // magnitude beyond the largest double ("1e999"). A magnitude below the smallest double
    // ("1e-400") reads as 0, as it does in the reference packages.
    static std::optional<double> Read(std::string_view text);
};

} // namespace db
