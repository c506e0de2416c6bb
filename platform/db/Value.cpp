/*
 * Implements Value's conversions. Texts are trimmed, then read exactly as integers with
 * from_chars, falling back to readDouble, which takes ',' as the decimal point only when no '.'
 * appears and hands the text to NumberText::Read. Failures raise DbException with a French refusal
 * text, while toWholeNumber answers No and toFiniteDouble answers nothing.
 */
#include "platform/db/Value.h"

#include "platform/db/DbException.h"
#include "platform/db/NumberText.h"
#include "platform/db/Refusal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace db {

namespace {

constexpr const char* kOperation = "convert value";

// Only space, tab, CR and LF count as blanks, whatever the locale.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

[[noreturn]] void throwNotANumber(std::string_view text) {
    throw DbException(kOperation, RefusalText(Refusal::NotANumber, {text}));
}

// "," stands for the decimal point in a text that holds no ".": answers typed under a French
// locale are stored so.
std::optional<double> readDouble(std::string_view original) {
    // "3,5" becomes "3.5"; "1.234,5" holds a '.', so it keeps its comma and reaches
    // NumberText::Read unchanged.
    std::string text(original);
    if (text.find('.') == std::string::npos) {
        std::replace(text.begin(), text.end(), ',', '.');
    }
    return NumberText::Read(text);
}

double parseDouble(std::string_view original) {
    const std::optional<double> number = readDouble(original);
    if (!number) {
        throwNotANumber(original);
    }
    return *number;
}

// nearbyint uses the current rounding mode, halves to even by default: 2.5 gives 2 and 3.5 gives
// 4. NaN and infinities fail isfinite and are refused as NumberTooLarge too.
long long roundToInteger(double number) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    const double rounded = std::nearbyint(number);
    if (!std::isfinite(rounded) || rounded >= limit || rounded < -limit) {
        throw DbException(kOperation, RefusalText(Refusal::NumberTooLarge));
    }
    return static_cast<long long>(rounded);
}

// from_chars rejects a leading '+', so it is skipped. The exact path keeps integers beyond 2^53
// that a double would lose. "12.6" stops early and goes through parseDouble and rounding to 13. An
// integer text too large for long long makes from_chars report an error, and roundToInteger then
// refuses it.
long long parseInteger(std::string_view original) {
    const std::string_view text = trimmed(original);
    long long number = 0;
    const char* begin = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (!text.empty() && error == std::errc() && stop == end) {
        return number;
    }
    return roundToInteger(parseDouble(original));
}

// Only a whole value can be OutOfRange: 1e300 is whole but beyond 2^63, while 1.5 and NaN are No.
// number is written on Exact only.
Value::Whole wholeNumberOf(double value, long long& number) {
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(value) || value != std::trunc(value)) {
        return Value::Whole::No;
    }
    if (value >= limit || value < -limit) {
        return Value::Whole::OutOfRange;
    }
    number = static_cast<long long>(value);
    return Value::Whole::Exact;
}

// to_chars without a format writes the shortest text that reads back to the same double, always
// with '.': 0.1 gives "0.1".
std::string doubleToText(double number) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(a) == lower(b);
    });
}

} // namespace

// Null gives 0 without error. A text that is neither an integer nor a number raises NotANumber
// through parseInteger.
long long Value::toInteger() const {
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return std::get<long long>(data_);
    case Kind::Double:
        return roundToInteger(std::get<double>(data_));
    case Kind::Text:
        return parseInteger(std::get<std::string>(data_));
    case Kind::Boolean:
        return std::get<bool>(data_) ? 1 : 0;
    }
    return 0;
}

Value::Whole Value::toWholeNumber(long long& number) const {
    switch (kind()) {
    case Kind::Null:
        return Whole::No;
    case Kind::Integer:
        number = std::get<long long>(data_);
        return Whole::Exact;
    case Kind::Double:
        return wholeNumberOf(std::get<double>(data_), number);
    // Same exact read as parseInteger, then the double path. A DbException for a text that is not
    // a number becomes No instead of leaving, so "1.0" gives Exact 1 and "abc" gives No.
    case Kind::Text: {
        const std::string_view text = trimmed(std::get<std::string>(data_));
        const char* begin = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
        const char* end = text.data() + text.size();
        long long parsed = 0;
        const auto [stop, error] = std::from_chars(begin, end, parsed);
        if (!text.empty() && error == std::errc() && stop == end) {
            number = parsed;
            return Whole::Exact;
        }
        try {
            return wholeNumberOf(parseDouble(text), number);
        } catch (const DbException&) {
            return Whole::No;
        }
    }
    case Kind::Boolean:
        number = std::get<bool>(data_) ? 1 : 0;
        return Whole::Exact;
    }
    return Whole::No;
}

double Value::toDouble() const {
    switch (kind()) {
    case Kind::Null:
        return 0.0;
    case Kind::Integer:
        return static_cast<double>(std::get<long long>(data_));
    case Kind::Double:
        return std::get<double>(data_);
    case Kind::Text:
        return parseDouble(std::get<std::string>(data_));
    case Kind::Boolean:
        return std::get<bool>(data_) ? 1.0 : 0.0;
    }
    return 0.0;
}

std::optional<double> Value::toFiniteDouble() const {
    switch (kind()) {
    case Kind::Null:
        return std::nullopt;
    case Kind::Integer:
        return static_cast<double>(std::get<long long>(data_));
    case Kind::Double: {
        const double number = std::get<double>(data_);
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    case Kind::Text:
        return readDouble(std::get<std::string>(data_));
    case Kind::Boolean:
        return std::get<bool>(data_) ? 1.0 : 0.0;
    }
    return std::nullopt;
}

// Null and an empty Text give the same text; isNull tells them apart.
std::string Value::toText() const {
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return std::to_string(std::get<long long>(data_));
    case Kind::Double:
        return doubleToText(std::get<double>(data_));
    case Kind::Text:
        return std::get<std::string>(data_);
    case Kind::Boolean:
        return std::get<bool>(data_) ? "1" : "0";
    }
    return {};
}

// "true" and "false" are matched in any case after trimming, before any number read. Any other
// text must be a number, so "yes" raises NotANumber, and "0,0" is false through the comma rule.
bool Value::toBool() const {
    switch (kind()) {
    case Kind::Null:
        return false;
    case Kind::Integer:
        return std::get<long long>(data_) != 0;
    case Kind::Double:
        return std::get<double>(data_) != 0.0;
    case Kind::Text: {
        const std::string_view text = trimmed(std::get<std::string>(data_));
        if (equalsIgnoringCase(text, "true")) {
            return true;
        }
        if (equalsIgnoringCase(text, "false")) {
            return false;
        }
        return parseDouble(text) != 0.0;
    }
    case Kind::Boolean:
        return std::get<bool>(data_);
    }
    return false;
}

} // namespace db
