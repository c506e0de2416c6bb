#pragma once

// Numbers read from and written into the texts the tests compare, with "." as the decimal point
// whatever the process locale: the suite also runs under a French one, where std::stod stops at
// the "." of "19.4" and printf writes "19,4".

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

// The number at the start of the text, as std::stod reads it in the C locale: blanks before it
// and a "+" are skipped, what follows it is ignored. Throws std::invalid_argument when the text
// does not start with a number, std::out_of_range when it is beyond a double.
inline double ReadNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::invalid_argument)
        throw std::invalid_argument("not a number: " + std::string(text));
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range("beyond a double: " + std::string(text));
    return value;
}

// printf's "%.<decimals>f" and "%.<digits>g" in the C locale.
inline std::string FixedText(double value, int decimals) {
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string();
}
inline std::string GeneralText(double value, int digits = 6) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return error == std::errc() ? std::string(text, end) : std::string();
}

} // namespace test_support
