#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// An INI file held in memory, read and written by name as every other file of the program: read
// through the regular-file check, written whole through the file writer. "[Section]" lines, then
// "Key=Value" lines, in one of two syntaxes:
//
// - Plain: the program's small setting files ("Velto.ini"), as the system's private-profile calls
//   read them. Sections and keys match without regard to ASCII case, blanks around keys and values
//   are dropped, a value written between double quotes loses them, lines starting with ';' or '#'
//   are comments; the first matching key of the first matching section wins.
// - Escaped: the user's settings file, in the layout that Qt's settings class gave it in earlier
//   versions of the program, so that those files read whole and stay readable by it. Names are
//   escaped ("%20" for a blank, "%E9" for "é", "%U4E2D" beyond, '\' for '/'), values too ("\\n",
//   "\\\"", "\\x1", between double quotes when they hold ';', ',' or '=' or start or end with a
//   blank; a leading '@' doubled); ';' starts a comment outside quotes; a quoted value may run over
//   several lines; values separated by commas are a list (read as its items joined by ", ");
//   "@Invalid()" and the other "@" forms of values that are not texts stand for no value;
//   "[General]" holds the keys without a section. Names match exactly; the last matching key wins.
//
// Giving a key a value rewrites the line of the key that is read, else adds the key at the end of
// its section, else the section at the end of the file; every other line stays as it was (but for
// an Escaped file damaged by hand so that it would take in what is added, a quote never closed:
// that one is written anew from what it reads as). Plain values are single lines. Nothing here
// depends on the locale.
class IniFile {
public:
    enum class Syntax { Plain, Escaped };

    explicit IniFile(Syntax syntax = Syntax::Plain);

    // Reads the file (a link to a regular file is read): 0, also when there is no file at that
    // name (nothing is held then). Anything else that stands there, or a file that cannot be read
    // (a pipe, a folder, a device, no permission, an input-output error, a file far too large for
    // settings), gives its error (errno, or FileError::kNotRegularFile) at once, and nothing is held.
    int Load(const std::filesystem::path& file);
    // Writes the whole text in place of the file, its folder made when missing; a link at its name
    // is replaced, never followed. 0, or the error (the file then as it was).
    int Save(const std::filesystem::path& file) const;

    // The key's value; none when the key is absent or stands for no value.
    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    void SetValue(const std::string& section, const std::string& key, const std::string& value);
    // The file's text as Save writes it.
    std::string Text() const;

    // One value of a Plain file, or `defaultValue` when the file cannot be read or has no such key.
    static std::string ReadValue(const std::filesystem::path& file, const std::string& section,
                                 const std::string& key, const std::string& defaultValue);
    // Gives one key of a Plain file this value (the file made when missing). False when it cannot
    // be read (its other settings would be lost) or written.
    static bool WriteValue(const std::filesystem::path& file, const std::string& section, const std::string& key,
                           const std::string& value);

private:
    // One line as read: a section, an entry, or anything else (blank, comment, unreadable). An
    // Escaped entry may span several lines of the file.
    struct Line {
        enum class Kind { Section, Entry, Other } kind = Kind::Other;
        std::string raw;                  // as in the file, its line end included
        std::string name;                 // the section's or the entry's name, unescaped
        std::optional<std::string> value; // the entry's value, unescaped
        std::size_t valueAt = 0;          // where the value starts in `raw`
    };

    void Parse(const std::string& text);
    void Put(const std::string& section, const std::string& key, const std::string& value);
    bool ReadsBack(const std::string& section, const std::string& key, const std::string& value) const;
    void Rebuild();
    Line ParsePlain(std::string raw, bool first) const;
    Line ParseEscaped(const std::string& text, std::size_t& at) const;
    bool SectionMatches(const std::string& name, const std::string& section) const;
    bool EntryMatches(const std::string& lineSection, const std::string& name, const std::string& section,
                      const std::string& key) const;
    std::optional<std::size_t> Find(const std::string& section, const std::string& key) const;
    std::optional<std::size_t> LastLineOfSection(const std::string& section) const;
    Line MakeEntry(const std::string& key, const std::string& value) const;
    std::string WrittenName(const std::string& name) const;
    std::string WrittenValue(const std::string& value) const;
    std::string NewLineEnd() const;
    void EndLastLine(std::size_t index);

    Syntax m_syntax;
    std::vector<Line> m_lines;
};
