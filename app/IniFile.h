#pragma once

#include <filesystem>
#include <string>

// Reads one value of an INI file, the way the program's own small setting files ("Velto.ini")
// are written: "[Section]" lines, then "Key=Value" lines. Sections and keys are matched without
// regard to ASCII case, blanks around keys and values are dropped, a value written between
// double quotes loses them, lines starting with ';' or '#' are comments. The first matching key
// of the first matching section wins. Nothing here depends on the locale.
class IniFile {
public:
    // The value, or `defaultValue` when the file cannot be read (a pipe or a folder at its name
    // included: refused at once) or has no such key.
    static std::string ReadValue(const std::filesystem::path& file, const std::string& section,
                                 const std::string& key, const std::string& defaultValue);
    // Gives the key this value: the first matching key of the first matching section is
    // rewritten, else the key is added at the end of that section, else the section at the end
    // of the file (made, with its folder, when missing). Every other line stays as it was. The
    // file is written whole beside itself under a name of its own, then put in its place, so
    // that a failure leaves the old file. False when it cannot be written.
    static bool WriteValue(const std::filesystem::path& file, const std::string& section, const std::string& key,
                           const std::string& value);
};
