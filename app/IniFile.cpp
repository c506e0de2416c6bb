#include "app/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/files/FileWriter.h"
#include "platform/files/RegularFile.h"

namespace {

std::string_view Trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// The name of a "[Section]" line, or nothing when the line is not one.
bool SectionName(std::string_view line, std::string_view& name) {
    if (line.size() < 2 || line.front() != '[')
        return false;
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// One line of the file as read: a "[Section]" line, a "Key=Value" line (blanks dropped), or
// anything else (blank, comment, a line without '=').
struct ParsedLine {
    enum class Kind { Section, Entry, Other } kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

ParsedLine ParseLine(std::string_view line, bool first) {
    if (first && line.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        line.remove_prefix(kUtf8Bom.size());
    line = Trim(line);
    ParsedLine parsed;
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return parsed;
    if (SectionName(line, parsed.name)) {
        parsed.kind = ParsedLine::Kind::Section;
        return parsed;
    }
    const auto equals = line.find('=');
    if (equals != std::string_view::npos) {
        parsed.kind = ParsedLine::Kind::Entry;
        parsed.name = Trim(line.substr(0, equals));
        parsed.value = Unquoted(Trim(line.substr(equals + 1)));
    }
    return parsed;
}

// A value that reading would trim or unquote is written between double quotes.
std::string WrittenValue(const std::string& value) {
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return quoted || Trim(value) != value ? '"' + value + '"' : value;
}

// The file's lines, none when it does not exist yet; false when something stands at its name
// that cannot be read, whose settings a rewrite would lose.
bool ReadLines(const std::filesystem::path& file, std::vector<std::string>& lines) {
    std::string text;
    int error = 0;
    if (!RegularFile::Read(file, text, error))
        return error == ENOENT;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(std::move(line));
    return true;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The file's lines with the key set: rewritten in place, or added to its section, or added in a
// section of its own at the end. Lines keep their own endings; new ones take the file's first.
std::string WithValue(std::vector<std::string> lines, const std::string& section, const std::string& key,
                      const std::string& value) {
    const bool crlf = !lines.empty() && !lines.front().empty() && lines.front().back() == '\r';
    const std::string ending = crlf ? "\r" : "";
    const std::string entry = key + "=" + WrittenValue(value) + ending;
    std::size_t insertAt = 0;
    bool inSection = false;
    bool sectionFound = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine line = ParseLine(lines[i], i == 0);
        if (line.kind == ParsedLine::Kind::Section) {
            if (inSection)
                break;
            inSection = SameIgnoringCase(line.name, section);
            if (inSection) {
                sectionFound = true;
                insertAt = i + 1;
            }
        } else if (inSection && line.kind == ParsedLine::Kind::Entry) {
            insertAt = i + 1;
            if (SameIgnoringCase(line.name, key)) {
                lines[i] = entry;
                return Joined(lines);
            }
        }
    }
    if (sectionFound) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    } else {
        if (!lines.empty() && !Trim(lines.back()).empty())
            lines.push_back(ending);
        lines.push_back("[" + section + "]" + ending);
        lines.push_back(entry);
    }
    return Joined(lines);
}

} // namespace

std::string IniFile::ReadValue(const std::filesystem::path& file, const std::string& section,
                               const std::string& key, const std::string& defaultValue) {
    std::string text;
    int error = 0;
    if (!RegularFile::Read(file, text, error))
        return defaultValue;
    std::istringstream in(text);
    std::string raw;
    bool inSection = false;
    for (bool first = true; std::getline(in, raw); first = false) {
        const ParsedLine line = ParseLine(raw, first);
        if (line.kind == ParsedLine::Kind::Section)
            inSection = SameIgnoringCase(line.name, section);
        else if (inSection && line.kind == ParsedLine::Kind::Entry && SameIgnoringCase(line.name, key))
            return std::string(line.value);
    }
    return defaultValue;
}

bool IniFile::WriteValue(const std::filesystem::path& file, const std::string& section, const std::string& key,
                         const std::string& value) {
    std::error_code error;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::filesystem::create_directories(folder, error);
    std::vector<std::string> lines;
    if (!ReadLines(file, lines))
        return false;
    return FileWriter::WriteWhole(file, WithValue(std::move(lines), section, key, value)) == 0;
}
