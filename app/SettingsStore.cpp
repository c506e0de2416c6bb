/*
 * Reads a stored text as an int only when the whole text, apart from blanks, is one number, and
 * answers nothing otherwise.
 */
#include "app/SettingsStore.h"

#include <charconv>

std::optional<int> SettingsStore::WholeInteger(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // Spaces and tabs are trimmed at both ends. A text that is empty or only blanks becomes empty
    // and is refused below.
    text = first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
    // std::from_chars accepts a leading '-' but not '+', so one '+' is dropped first. For example,
    // " +12 " gives 12, while "+-5" is refused.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Trailing characters such as "12a" leave stop before end, and a number beyond int's range
    // sets an error, so both give no value.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}
