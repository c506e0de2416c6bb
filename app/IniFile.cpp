/*
 * Reads, edits and rewrites a settings file while keeping each line's original bytes. Parsing
 * splits the text into Lines, each holding its raw text, kind, name, decoded value and the offset
 * where the value starts. Value looks entries up by section and key. SetValue patches only the raw
 * value of an existing entry, or inserts a new line, so Text and Save reproduce untouched lines
 * byte for byte. The Plain syntax has case-insensitive names and optional quotes. The Escaped
 * syntax has percent-escaped names, backslash-escaped values, and lines that run on inside quotes.
 */
#include "app/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "platform/files/FileWriter.h"
#include "platform/files/RegularFile.h"
#include "platform/questionnaire/TextEncoding.h"

namespace {

// A settings file is a few kilobytes: anything far larger is not one, and is not read whole.
constexpr std::uintmax_t kLargestFile = 16u << 20;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kLowerHexDigits[] = "0123456789abcdef";

// ---- Text helpers ----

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

int HexValue(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Returns the ending itself, not the rest, so it can be put back after a value is rewritten. A
// lone "\r" counts as no ending.
std::string_view LineEnd(std::string_view raw) {
    if (raw.size() >= 2 && raw.substr(raw.size() - 2) == "\r\n")
        return raw.substr(raw.size() - 2);
    if (!raw.empty() && raw.back() == '\n')
        return raw.substr(raw.size() - 1);
    return {};
}

// ---- The Plain syntax ----

std::string_view Unquoted(std::string_view value) {
    // Only one outer pair is removed, and nothing inside is unescaped: `""a""` reads as `"a"`,
    // quotes included.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// A value that reading would trim or unquote is written between double quotes.
std::string PlainValue(const std::string& value) {
    // For example, " x" is written as `" x"`, and a value already in quotes gains another pair.
    // Reading (Trim, then Unquoted) thus gives back exactly the value.
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return quoted || Trim(value) != value ? '"' + value + '"' : value;
}

// ---- The Escaped syntax: names ----

// A name as Qt's settings class wrote it: letters, digits, '_', '-' and '.' as they are, '/' as
// '\', every other UTF-16 unit as %XX up to 0xFF and as %UXXXX beyond.
std::string EscapedName(const std::string& name) {
    std::string written;
    // Works on UTF-16 units, so a character beyond U+FFFF becomes two %U escapes, one per
    // surrogate. For example, "é" (0xE9) gives "%E9" and a space gives "%20".
    for (const char16_t unit : TextEncoding::Utf8ToUtf16(name)) {
        const bool plain = (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') ||
                           (unit >= '0' && unit <= '9') || unit == '_' || unit == '-' || unit == '.';
        if (unit == '/') {
            written += '\\';
        } else if (plain) {
            written += static_cast<char>(unit);
        } else {
            const int digits = unit <= 0xFF ? 2 : 4;
            written += unit <= 0xFF ? "%" : "%U";
            for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
                written += kHexDigits[(unit >> shift) & 0xF];
        }
    }
    return written;
}

std::string UnescapedName(std::string_view written) {
    const std::u16string units = TextEncoding::Utf8ToUtf16(written);
    std::u16string name;
    // Reverses EscapedName. A '%' whose digits are missing or not all hexadecimal is kept as it
    // is, and the scan goes on at the next unit, so "%G1" stays "%G1".
    for (std::size_t i = 0; i < units.size();) {
        const char16_t unit = units[i];
        if (unit == '\\') {
            name += u'/';
            ++i;
            continue;
        }
        const bool wide = unit == '%' && i + 1 < units.size() && units[i + 1] == 'U';
        const std::size_t first = i + (wide ? 2 : 1);
        const std::size_t digits = wide ? 4 : 2;
        char16_t value = 0;
        bool escape = unit == '%' && first + digits <= units.size();
        for (std::size_t d = first; escape && d < first + digits; ++d) {
            const int digit = HexValue(units[d]);
            escape = digit >= 0;
            value = static_cast<char16_t>(value * 16 + std::max(digit, 0));
        }
        if (!escape) {
            name += unit;
            ++i;
            continue;
        }
        name += value;
        i = first + digits;
    }
    return TextEncoding::Utf16ToUtf8(name);
}

// The keys without a section stand under "[General]"; a section of that very name is "%General".
std::string EscapedSectionName(const std::string& section) {
    if (section.empty())
        return "General";
    const std::string written = EscapedName(section);
    // The test is made after escaping and ignores case, so "GENERAL" becomes "%GENERAL" too.
    return SameIgnoringCase(written, "general") ? "%" + written : written;
}

std::string UnescapedSectionName(std::string_view written) {
    if (SameIgnoringCase(written, "general"))
        return {};
    // Drops only the '%', without unescaping, so "%General" reads back as "General" in the case it
    // was written.
    if (SameIgnoringCase(written, "%general"))
        return std::string(written.substr(1));
    return UnescapedName(written);
}

// ---- The Escaped syntax: values ----

constexpr std::pair<char, char16_t> kSimpleEscapes[] = {
    {'a', u'\a'}, {'b', u'\b'}, {'f', u'\f'}, {'n', u'\n'}, {'r', u'\r'}, {'t', u'\t'},
    {'v', u'\v'}, {'"', u'"'},  {'?', u'?'},  {'\'', u'\''}, {'\\', u'\\'},
};

// A value's text as Qt's settings class reads it back: escapes resolved, quotes removed, blanks
// around an unquoted part dropped, a list cut at the commas outside quotes. The bytes between
// escapes are kept as they are, so that a text that is not UTF-8 (an old file name) reads back.
class ValueReader {
public:
    explicit ValueReader(std::string_view written) : m_text(written) {}

    // Handles escapes, quote toggles and item-separating commas one at a time; Plain copies runs
    // of other bytes. For example, `a, "b,c" ` gives two items: "a" and "b,c".
    std::vector<std::string> Read() {
        SkipBlanks();
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\\')
                Escape();
            else if (c == '"')
                Quote();
            else if (c == ',' && !m_inQuotes)
                NextItem();
            else
                Plain();
        }
        // The last item is always pushed, so an empty text reads as one empty item, not none.
        EndItem();
        return std::move(m_items);
    }

private:
    void SkipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
        // Blanks already in m_current up to this length came from quotes or escapes and escape
        // trailing-blank trimming.
        m_kept = m_current.size();
    }

    void Escape() {
        ++m_at;
        if (m_at >= m_text.size())
            return;
        const char c = m_text[m_at++];
        const auto* simple = std::find_if(std::begin(kSimpleEscapes), std::end(kSimpleEscapes),
                                          [c](const auto& escape) { return escape.first == c; });
        if (simple != std::end(kSimpleEscapes)) {
            Unit(simple->second);
        } else if (c == 'x' && m_at < m_text.size() && HexValue(static_cast<unsigned char>(m_text[m_at])) >= 0) {
            Number(16);
        } else if (c >= '0' && c <= '7') {
            // Steps back so Number reads the first octal digit too: "\101" gives 'A'.
            --m_at;
            Number(8);
        } else if ((c == '\n' || c == '\r') && m_at < m_text.size() &&
                   (m_text[m_at] == '\n' || m_text[m_at] == '\r') && m_text[m_at] != c) {
            ++m_at; // an escaped line end, of either kind, joins the next line
        }
        // Characters produced by an escape are never trimmed as trailing blanks, so a "\t" at the
        // end of an unquoted value survives.
        m_kept = m_current.size();
    }

    // A character by its code: the digits as long as they last (the code kept on 16 bits).
    void Number(int base) {
        char16_t value = 0;
        for (; m_at < m_text.size(); ++m_at) {
            const int digit = HexValue(static_cast<unsigned char>(m_text[m_at]));
            if (digit < 0 || digit >= base)
                break;
            value = static_cast<char16_t>(value * base + digit);
        }
        Unit(value);
    }

    // A character given by an escape: a UTF-16 unit, a surrogate pairing with the next one.
    void Unit(char16_t unit) {
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A low surrogate right after a pending high one joins it into one code point: \xd83d then
        // \xde00 give U+1F600.
        if (m_high != 0 && low) {
            TextEncoding::AppendUtf8(m_current, 0x10000 + ((char32_t(m_high) - 0xD800) << 10) + (unit - 0xDC00));
            m_high = 0;
            return;
        }
        // Any other unit first flushes a pending high surrogate as a replacement character. A low
        // surrogate with no high one before it is replaced too.
        EndUnits();
        if (high)
            m_high = unit;
        else
            TextEncoding::AppendUtf8(m_current, low ? TextEncoding::kReplacementCharacter : unit);
    }

    void EndUnits() {
        if (m_high != 0)
            TextEncoding::AppendUtf8(m_current, TextEncoding::kReplacementCharacter);
        m_high = 0;
    }

    // The quote character itself is never copied. A quoted item keeps all its trailing blanks, and
    // a closing quote skips the blanks that follow it.
    void Quote() {
        ++m_at;
        m_quoted = true;
        m_inQuotes = !m_inQuotes;
        if (!m_inQuotes)
            SkipBlanks();
    }

    void NextItem() {
        EndItem();
        m_current.clear();
        m_quoted = false;
        ++m_at;
        SkipBlanks();
    }

    void EndItem() {
        EndUnits();
        if (!m_quoted) {
            while (m_current.size() > m_kept && (m_current.back() == ' ' || m_current.back() == '\t'))
                m_current.pop_back();
        }
        m_items.push_back(m_current);
    }

    void Plain() {
        std::size_t end = m_at + 1;
        while (end < m_text.size() && m_text[end] != '\\' && m_text[end] != '"' && m_text[end] != ',')
            ++end;
        EndUnits();
        m_current += m_text.substr(m_at, end - m_at);
        m_at = end;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::string m_current;
    char16_t m_high = 0; // a high surrogate waiting for its pair
    std::size_t m_kept = 0; // blanks before this length are kept
    bool m_inQuotes = false;
    bool m_quoted = false;
    std::vector<std::string> m_items;
};

// The "@" forms of values that are not texts (written by hand or by other versions): none of
// them is a setting of this program.
constexpr std::string_view kNotTexts[] = {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("};

// List items are joined back with ", " into one text. Only a single item starting with '@' is
// checked for the special forms.
std::optional<std::string> EscapedValueText(std::string_view written) {
    const std::vector<std::string> items = ValueReader(written).Read();
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : ", ") + items[i];
    if (items.size() > 1 || text.empty() || text.front() != '@')
        return text;
    // These forms read as no value, so Value returns nullopt for them, just as for a missing key.
    if (text == "@Invalid()")
        return std::nullopt;
    if (text.back() == ')') {
        for (const std::string_view wrapper : {std::string_view("@ByteArray("), std::string_view("@String(")}) {
            if (StartsWith(text, wrapper))
                return text.substr(wrapper.size(), text.size() - wrapper.size() - 1);
        }
        for (const std::string_view form : kNotTexts) {
            if (StartsWith(text, form))
                return std::nullopt;
        }
    }
    // "@@x" is an escaped leading '@' and reads as "@x". Any other text starting with '@' is kept
    // whole.
    return StartsWith(text, "@@") ? text.substr(1) : text;
}

// A value as Qt's settings class wrote a text. Its bytes beyond ASCII are written as they are
// (UTF-8); a control character is escaped, and so is a hexadecimal digit right after a numeric
// escape, which would otherwise be read as part of it.
std::string EscapedValue(const std::string& value) {
    std::string text = value;
    // A NUL forces the @String( ) wrapper. Otherwise a leading '@' is doubled, so reading does not
    // take the text for a special form.
    if (text.find('\0') != std::string::npos)
        text = "@String(" + text + ")";
    else if (!text.empty() && text.front() == '@')
        text.insert(text.begin(), '@');
    std::string written;
    bool needsQuotes = false;
    bool afterNumber = false;
    const auto number = [&written](unsigned char c) {
        written += "\\x";
        if (c >= 16)
            written += kLowerHexDigits[c >> 4];
        written += kLowerHexDigits[c & 0xF];
    };
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        needsQuotes = needsQuotes || c == ';' || c == ',' || c == '=';
        // A hexadecimal digit after a numeric escape is itself escaped, and afterNumber stays set.
        // So NUL followed by '1' writes "\0\x31".
        if (afterNumber && HexValue(c) >= 0) {
            number(c);
            continue;
        }
        afterNumber = false;
        const auto* simple = std::find_if(std::begin(kSimpleEscapes), std::end(kSimpleEscapes),
                                          [c](const auto& escape) { return escape.second == c; });
        if (c == '\0') {
            written += "\\0";
            afterNumber = true;
        } else if (simple != std::end(kSimpleEscapes) && c != '?' && c != '\'') {
            written += '\\';
            written += simple->first;
        } else if (c <= 0x1F) {
            number(c);
            afterNumber = true;
        } else {
            written += byte;
        }
    }
    // Quotes protect ';' (a comment), ',' (a list separator), '=' and edge spaces, which the
    // reader would otherwise cut or trim.
    if (needsQuotes || (!written.empty() && (written.front() == ' ' || written.back() == ' ')))
        written = '"' + written + '"';
    return written;
}

// ---- The Escaped syntax: lines ----

// Where one line of the Escaped syntax ends: at a line end outside quotes and not escaped, so that
// a quoted value runs on; its content stops at a ';' outside quotes (a comment).
struct EscapedSpan {
    std::size_t begin = 0;
    // Holds npos during the scan. After SpanOfLine it is the offset of the comment ';' or of the
    // line end.
    std::size_t contentEnd = std::string::npos;
    // The first '=' outside quotes and before any comment, or npos.
    std::size_t equals = std::string::npos;
    // Just past the line ending, where the next line starts.
    std::size_t end = 0;
};

EscapedSpan SpanOfLine(std::string_view text, std::size_t at) {
    EscapedSpan span;
    span.begin = at;
    while (span.begin < text.size() && (text[span.begin] == ' ' || text[span.begin] == '\t' ||
                                        text[span.begin] == '\f' || text[span.begin] == '\v'))
        ++span.begin;
    bool inQuotes = false;
    std::size_t i = span.begin;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const bool lineEnd = c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        // Inside an open quote, a line end does not end the line, unless a ';' has already ended
        // the content.
        if (lineEnd && (!inQuotes || span.contentEnd != std::string::npos))
            break;
        if (span.contentEnd != std::string::npos)
            continue;
        // A backslash skips the character after it (both characters of an escaped CR-LF). An
        // escaped quote or line end therefore neither toggles quoting nor ends the line.
        if (c == '\\') {
            if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n')
                ++i;
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '=' && !inQuotes && span.equals == std::string::npos) {
            span.equals = i;
        } else if (c == ';' && !inQuotes) {
            span.contentEnd = i;
        }
    }
    i = std::min(i, text.size());
    if (span.contentEnd == std::string::npos)
        span.contentEnd = i;
    // The end covers the ending itself: two bytes for CR-LF, one for LF.
    span.end = i >= text.size() ? text.size() : i + (text[i] == '\r' ? 2 : 1);
    return span;
}

} // namespace

IniFile::IniFile(Syntax syntax) : m_syntax(syntax) {}

// ---- Reading ----------------------------------------------------------------------------------

int IniFile::Load(const std::filesystem::path& file) {
    // Lines are cleared first. A missing file or directory reads as an empty file and returns 0.
    // Any other read error returns its errno code and leaves no lines.
    m_lines.clear();
    std::string text;
    int error = 0;
    if (!RegularFile::Read(file, text, error, kLargestFile))
        return error == ENOENT || error == ENOTDIR ? 0 : error;
    Parse(text);
    return 0;
}

void IniFile::Parse(const std::string& text) {
    if (m_syntax == Syntax::Escaped) {
        // SpanOfLine advances at, because one Escaped line may cover several physical lines.
        for (std::size_t at = 0; at < text.size();)
            m_lines.push_back(ParseEscaped(text, at));
        return;
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t newline = text.find('\n', at);
        const std::size_t end = newline == std::string::npos ? text.size() : newline + 1;
        // Plain lines are cut at each '\n', which stays in raw; only the first line may carry the
        // BOM.
        m_lines.push_back(ParsePlain(text.substr(at, end - at), at == 0));
        at = end;
    }
}

IniFile::Line IniFile::ParsePlain(std::string raw, bool first) const {
    Line line;
    line.raw = std::move(raw);
    std::string_view content = line.raw;
    const std::size_t bom = first && StartsWith(content, kUtf8Bom) ? kUtf8Bom.size() : 0;
    content = Trim(content.substr(bom));
    if (content.empty() || content.front() == ';' || content.front() == '#')
        return line;
    if (content.size() >= 2 && content.front() == '[' && content.find(']') != std::string_view::npos) {
        line.kind = Line::Kind::Section;
        line.name = Trim(content.substr(1, content.find(']') - 1));
        return line;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return line;
    line.kind = Line::Kind::Entry;
    line.name = Trim(content.substr(0, equals));
    line.value = std::string(Unquoted(Trim(content.substr(equals + 1))));
    // valueAt is the offset in raw just past '=', counting the BOM and leading blanks. Put can
    // then keep the key part and its spacing.
    line.valueAt = static_cast<std::size_t>(content.data() - line.raw.data()) + equals + 1;
    return line;
}

IniFile::Line IniFile::ParseEscaped(const std::string& text, std::size_t& at) const {
    const std::size_t start = at;
    // The BOM is skipped for scanning but stays in the first line's raw, so Save writes it back.
    const std::size_t from = start == 0 && StartsWith(text, kUtf8Bom) ? kUtf8Bom.size() : start;
    const EscapedSpan span = SpanOfLine(text, from);
    at = span.end;
    Line line;
    line.raw = text.substr(start, span.end - start);
    const std::string_view content = std::string_view(text).substr(span.begin, span.contentEnd - span.begin);
    // Blank and comment-only lines are kept as raw text alone.
    if (content.empty() || content.front() == '\r' || content.front() == '\n')
        return line;
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        line.kind = Line::Kind::Section;
        // An unclosed '[' takes the rest of the content as the section name.
        line.name = UnescapedSectionName(Trim(content.substr(1, close == std::string_view::npos ? content.size() - 1 : close - 1)));
        return line;
    }
    // The scan stops looking for '=' once a comment starts, so only npos reaches here. Such a line
    // is kept but holds no entry.
    if (span.equals >= span.contentEnd)
        return line;
    std::string_view name = content.substr(0, span.equals - span.begin);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    line.kind = Line::Kind::Entry;
    line.name = UnescapedName(name);
    line.value = EscapedValueText(std::string_view(text).substr(span.equals + 1, span.contentEnd - span.equals - 1));
    // The offset is measured from start (including any BOM), where this line's raw begins, not
    // from span.begin.
    line.valueAt = span.equals + 1 - start;
    return line;
}

bool IniFile::SectionMatches(const std::string& name, const std::string& section) const {
    return m_syntax == Syntax::Plain ? SameIgnoringCase(name, section) : name == section;
}

// The Escaped syntax compares whole names, as Qt's settings class does: a key "Options\Seuil" of
// "[General]" is the key "Seuil" of "[Options]".
bool IniFile::EntryMatches(const std::string& lineSection, const std::string& name, const std::string& section,
                           const std::string& key) const {
    if (m_syntax == Syntax::Plain)
        return SameIgnoringCase(lineSection, section) && SameIgnoringCase(name, key);
    const auto whole = [](const std::string& s, const std::string& k) { return s.empty() ? k : s + "/" + k; };
    return whole(lineSection, name) == whole(section, key);
}

std::optional<std::size_t> IniFile::Find(const std::string& section, const std::string& key) const {
    std::optional<std::size_t> found;
    std::string current;
    // Plain stops at the first match; Escaped keeps scanning, so the last match wins.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Line::Kind::Section)
            current = line.name;
        else if (line.kind == Line::Kind::Entry && EntryMatches(current, line.name, section, key)) {
            found = i;
            if (m_syntax == Syntax::Plain)
                break;
        }
    }
    return found;
}

std::optional<std::string> IniFile::Value(const std::string& section, const std::string& key) const {
    const std::optional<std::size_t> found = Find(section, key);
    if (!found)
        return std::nullopt;
    return m_lines[*found].value;
}

// ---- Writing ----------------------------------------------------------------------------------

std::string IniFile::WrittenName(const std::string& name) const {
    return m_syntax == Syntax::Plain ? name : EscapedName(name);
}

std::string IniFile::WrittenValue(const std::string& value) const {
    return m_syntax == Syntax::Plain ? PlainValue(value) : EscapedValue(value);
}

// New lines end as the file's first line does.
std::string IniFile::NewLineEnd() const {
    return !m_lines.empty() && LineEnd(m_lines.front().raw) == "\r\n" ? "\r\n" : "\n";
}

void IniFile::EndLastLine(std::size_t index) {
    // A last line without an ending gets one before a line is added after it, so the two do not
    // merge.
    if (LineEnd(m_lines[index].raw).empty())
        m_lines[index].raw += NewLineEnd();
}

IniFile::Line IniFile::MakeEntry(const std::string& key, const std::string& value) const {
    Line line;
    line.kind = Line::Kind::Entry;
    line.name = key;
    line.value = value;
    line.raw = WrittenName(key) + "=";
    // As for a parsed line, valueAt points just past '=', so a later Put can rewrite the value in
    // place.
    line.valueAt = line.raw.size();
    line.raw += WrittenValue(value) + NewLineEnd();
    return line;
}

// The last line of the section that new keys join: the first section of the name in the Plain
// syntax (the one read), the last in the Escaped one.
std::optional<std::size_t> IniFile::LastLineOfSection(const std::string& section) const {
    std::optional<std::size_t> last;
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Line::Kind::Section) {
            // In Plain, the !last test keeps a repeated header from taking over once one has
            // matched. In Escaped, each matching header starts the section again.
            inSection = SectionMatches(line.name, section) && (m_syntax == Syntax::Escaped || !last);
            if (inSection)
                last = i;
        } else if (inSection && line.kind == Line::Kind::Entry) {
            last = i;
        }
    }
    return last;
}

void IniFile::SetValue(const std::string& section, const std::string& key, const std::string& value) {
    Put(section, key, value);
    // Plain writes are kept as they are. An Escaped write is checked by parsing the whole text
    // again.
    if (m_syntax == Syntax::Plain || ReadsBack(section, key, value))
        return;
    // A line damaged by hand (a quote never closed, a '\' at the very end) takes in what is
    // written after it: the file is written anew from what it reads as, as Qt's class wrote it.
    Rebuild();
    Put(section, key, value);
}

bool IniFile::ReadsBack(const std::string& section, const std::string& key, const std::string& value) const {
    IniFile written(m_syntax);
    written.Parse(Text());
    return written.Value(section, key) == value;
}

void IniFile::Rebuild() {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string current;
    for (const Line& line : m_lines) {
        if (line.kind == Line::Kind::Section)
            current = line.name;
        else if (line.kind == Line::Kind::Entry && std::find(keys.begin(), keys.end(), std::pair(current, line.name)) == keys.end())
            keys.emplace_back(current, line.name);
    }
    IniFile rebuilt(m_syntax);
    for (const auto& [section, name] : keys) {
        // Keys whose value reads as nothing are dropped, and so are comments and blank lines.
        if (const std::optional<std::string> read = Value(section, name))
            rebuilt.Put(section, name, *read);
    }
    m_lines = std::move(rebuilt.m_lines);
}

void IniFile::Put(const std::string& section, const std::string& key, const std::string& value) {
    if (const std::optional<std::size_t> found = Find(section, key)) {
        Line& line = m_lines[*found];
        // Keeps the key and everything up to '=' byte for byte, replaces only the value, and puts
        // back the old line ending (none for a final line without one).
        line.raw = line.raw.substr(0, line.valueAt) + WrittenValue(value) + std::string(LineEnd(line.raw));
        line.value = value;
        return;
    }
    // A new key joins its section after the section's last entry, or right after the header when
    // the section has none.
    if (const std::optional<std::size_t> last = LastLineOfSection(section)) {
        EndLastLine(*last);
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(*last) + 1, MakeEntry(key, value));
        return;
    }
    if (!m_lines.empty()) {
        EndLastLine(m_lines.size() - 1);
        // A new section is set apart by one blank line unless the file already ends with one.
        if (!Trim(m_lines.back().raw).empty()) {
            Line blank;
            blank.raw = NewLineEnd();
            m_lines.push_back(blank);
        }
    }
    Line header;
    header.kind = Line::Kind::Section;
    header.name = section;
    // Plain writes the section name as given. Escaped escapes it and writes the empty section as
    // [General].
    header.raw = "[" + (m_syntax == Syntax::Plain ? section : EscapedSectionName(section)) + "]" + NewLineEnd();
    m_lines.push_back(header);
    m_lines.push_back(MakeEntry(key, value));
}

std::string IniFile::Text() const {
    std::string text;
    for (const Line& line : m_lines)
        text += line.raw;
    return text;
}

int IniFile::Save(const std::filesystem::path& file) const {
    std::error_code ignored;
    // Parent folders are made first, and a failure there is ignored. The result is the one
    // WriteWhole returns.
    std::filesystem::create_directories(file.has_parent_path() ? file.parent_path() : ".", ignored);
    return FileWriter::WriteWhole(file, Text());
}

// ---- One value of a Plain file ----------------------------------------------------------------

std::string IniFile::ReadValue(const std::filesystem::path& file, const std::string& section,
                               const std::string& key, const std::string& defaultValue) {
    // A read error gives the default. A missing file reads as empty, so it also gives the default,
    // through value_or.
    IniFile ini;
    if (ini.Load(file) != 0)
        return defaultValue;
    return ini.Value(section, key).value_or(defaultValue);
}

bool IniFile::WriteValue(const std::filesystem::path& file, const std::string& section, const std::string& key,
                         const std::string& value) {
    IniFile ini;
    // A file that could not be read is not written over. A missing one is created with just this
    // section and key.
    if (ini.Load(file) != 0)
        return false;
    ini.SetValue(section, key, value);
    return ini.Save(file) == 0;
}
