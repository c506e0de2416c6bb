/*
 * Reads a number from a text only when the whole text, once trimmed, is a plain decimal. Read
 * trims the blanks and takes one sign. IsDecimalForm then refuses every other shape before
 * from_chars converts the rest without regard to the locale.
 */
#include "platform/db/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace db {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits with at most one point, at least one digit, then an optional exponent with digits: what
// from_chars also takes as "inf", "nan" or a hexadecimal never passes this.
bool IsDecimalForm(std::string_view text) {
    // Scans the digits before any exponent. A second point ends the scan, so "1.2.3" stops at the
    // second "." and then fails the exponent test.
    std::size_t i = 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i]))
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    // "." alone and "e5" hold no digit before the exponent, so they are refused.
    if (!digits)
        return false;
    if (i == text.size())
        return true;
    if (text[i] != 'e' && text[i] != 'E')
        return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // "1e" and "1e+" are refused: an exponent needs at least one digit.
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

// Used only after from_chars reports a result out of range, to tell "1e-400" (too small, read as
// 0) from "1e999" (too large).
bool HasNegativeExponent(std::string_view text) {
    const std::size_t exponent = text.find_first_of("eE");
    return exponent != std::string_view::npos && exponent + 1 < text.size() && text[exponent + 1] == '-';
}

} // namespace

std::optional<double> NumberText::Read(std::string_view text) {
    text = Trimmed(text);
    bool negative = false;
    // Only one sign is taken: "--1" leaves "-1", which IsDecimalForm refuses.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!IsDecimalForm(text))
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size())
        return std::nullopt;
    // Underflow becomes 0. Overflow, any other error, and any result that is not finite give
    // nothing.
    if (error == std::errc::result_out_of_range && HasNegativeExponent(text))
        value = 0.0;
    else if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    // The sign is applied after conversion, so "-1e-400" gives -0.0.
    return negative ? -value : value;
}

} // namespace db
