/*
 * Reads one bounded whole-number option from the parsed command line. When the option is absent it
 * gives the option's fallback. When the text is not a whole number within the bounds, it writes
 * the bounds and the rejected text to the error stream and gives nullopt.
 */
#include "tools/statrun/WholeNumberOption.h"

#include <charconv>
#include <string>

#include "app/StringTable.h"

namespace statrun {

std::optional<int> ReadWholeNumber(const std::map<std::string, std::string>& values, const WholeNumberOption& option,
                                   std::ostream& err) {
    const auto found = values.find(option.name);
    if (found == values.end())
        return option.fallback;
    const std::string& text = found->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed and lie within the bounds, so "12x" and " 12" are refused,
    // and "0" parses but fails a lower bound of 1.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size() && value >= option.least &&
        value <= option.most)
        return value;
    err << "statistics-run: "
        << StringTable::Format(Message(StringTable::kStatrunOptionHorsBornes,
                                       {option.name, std::to_string(option.least), std::to_string(option.most), text}))
        << "\n";
    return std::nullopt;
}

} // namespace statrun
