/*
 * Turns a CSV file into a CsvTable. Read loads the bytes and hands them to Parse, which decodes
 * them through TextOf and cuts the text at each newline. Parse splits every non-blank line with
 * SplitFields, keeping the first as column names and each later one as a row with its file line
 * number. Cells stay texts: Number, HasColumns and HasRows check indexes against the table before
 * any access, and CellMessage builds cell messages from the stored line numbers. Every failure
 * sets one formatted message through Text and answers nullopt or false.
 */
#include "tools/statrun/CsvTable.h"

#include "app/StringTable.h"
#include "platform/db/NumberText.h"

#include <cerrno>
#include <limits>
#include <string_view>

#include "platform/files/FileError.h"
#include "platform/files/RegularFile.h"
#include "platform/questionnaire/UserText.h"

namespace statrun {

namespace {

constexpr std::string_view kBlanks = " \t";

// Strips spaces and tabs at both ends, and an all-blank text gives an empty view. For " a b\t",
// first is 1 and the last non-blank is 3, so the length 3 keeps "a b".
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The fields of one line; false for a quote left open at the end of the line.
bool SplitFields(std::string_view line, std::vector<std::string>& fields) {
    // Starts with one empty field, so a line without a comma yields one field and "a,,b" yields
    // three.
    fields.assign(1, std::string());
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes, a doubled quote stands for one quote, and both characters are consumed.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"' && (quoted || Trimmed(fields.back()).empty())) {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    // Quoted fields cannot span lines, because Parse cuts the text at newlines before splitting.
    return !quoted;
}

std::string Text(int id, std::vector<std::string> arguments) {
    return StringTable::Format(Message(id, std::move(arguments)));
}

// The file's text as UTF-8, read as qesrun reads its requests and qesbuild its records
// (UserText); nullopt with `error` set for text of two bytes a character or a NUL byte.
std::optional<std::string> TextOf(const std::string& path, std::string_view bytes, std::string& error) {
    // Only the UTF-16 and NUL-byte faults are refused here; for a NUL byte, decoded.line puts its
    // line in the message.
    UserText::Decoded decoded = UserText::Decode(bytes);
    if (decoded.fault == UserText::Fault::Utf16) {
        error = Text(StringTable::kCsvFichierRefuse, {path, StringTable::Text(StringTable::kTexteUtf16)});
        return std::nullopt;
    }
    if (decoded.fault == UserText::Fault::NulByte) {
        error = Text(StringTable::kCsvLigneRefusee,
                     {path, std::to_string(decoded.line), StringTable::Text(StringTable::kTexteOctetNul)});
        return std::nullopt;
    }
    return std::move(decoded.text);
}

} // namespace

std::optional<CsvTable> CsvTable::Read(const std::string& path, std::string& error) {
    std::string bytes;
    int failure = 0;
    if (!RegularFile::Read(path, bytes, failure)) {
        error = Text(StringTable::kCsvIllisible, {path, FileError::Text(failure)});
        return std::nullopt;
    }
    return Parse(path, bytes, error);
}

std::optional<CsvTable> CsvTable::Parse(const std::string& path, std::string_view bytes, std::string& error) {
    const std::optional<std::string> text = TextOf(path, bytes, error);
    if (!text)
        return std::nullopt;
    CsvTable table;
    table.m_path = path;
    bool header = true;
    std::size_t width = 0;
    std::vector<std::string> fields;
    std::size_t start = 0;
    // `number` counts every physical line, blank ones included, so messages and Row::line match
    // the file's lines.
    for (int number = 1; start < text->size(); ++number) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        std::string_view line = std::string_view(*text).substr(start, end - start);
        // `start` moves past the newline before any skip, so a text ending in "\n" stops without
        // an extra empty line.
        start = end + 1;
        // Drops the carriage return of a CRLF ending, so it does not end up in the last field.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (Trimmed(line).empty())
            continue;
        if (!SplitFields(line, fields)) {
            error = Text(StringTable::kCsvGuillemetOuvert, {path, std::to_string(number)});
            return std::nullopt;
        }
        // The first non-blank line fixes `width` and names the columns, with its first field
        // dropped. For example, "id,x,y" gives a width of 3 and the columns x and y.
        if (header) {
            width = fields.size();
            table.m_columns.assign(fields.begin() + 1, fields.end());
            header = false;
        } else if (fields.size() != width) {
            error = Text(StringTable::kCsvNombreDeChamps,
                         {path, std::to_string(number), std::to_string(fields.size()), std::to_string(width)});
            return std::nullopt;
        } else {
            // The first field becomes the row name, and the rest are the cells, aligned with
            // m_columns.
            table.m_rows.push_back({number, fields.front(), std::vector<std::string>(fields.begin() + 1, fields.end())});
        }
    }
    // `header` still being true means no non-blank line was seen.
    if (header) {
        error = Text(StringTable::kCsvFichierVide, {path});
        return std::nullopt;
    }
    // A header alone, with no row, is refused.
    if (table.m_rows.empty()) {
        error = Text(StringTable::kCsvSansLigne, {path});
        return std::nullopt;
    }
    return table;
}

std::optional<double> CsvTable::Number(std::size_t row, std::size_t column, std::string& error) const {
    // Messages count 1-based, so row index 3 of a 3-row table is reported as 4 of 3.
    if (row >= m_rows.size()) {
        error = Text(StringTable::kCsvLigneAbsente, {std::to_string(row + 1), m_path, std::to_string(m_rows.size())});
        return std::nullopt;
    }
    if (column >= m_columns.size()) {
        error = Text(StringTable::kCsvColonneAbsente,
                     {"columns", std::to_string(column + 1), m_path, std::to_string(m_columns.size())});
        return std::nullopt;
    }
    // An empty cell or exactly "NA", blanks aside, is a missing value (NaN) rather than an error.
    const std::string_view text = Trimmed(m_rows[row].fields[column]);
    if (text.empty() || text == "NA")
        return std::numeric_limits<double>::quiet_NaN();
    // Any other text must be read by db::NumberText, or else the message names the cell through
    // CellMessage.
    if (const std::optional<double> value = db::NumberText::Read(text))
        return value;
    error = CellMessage(StringTable::kCsvCelluleNonNombre, row, column);
    return std::nullopt;
}

bool CsvTable::HasColumns(const char* option, const std::vector<int>& columns, std::string& error) const {
    for (const int column : columns)
        if (column < 0 || static_cast<std::size_t>(column) >= m_columns.size()) {
            error = Text(StringTable::kCsvColonneAbsente,
                         {option, std::to_string(column + 1), m_path, std::to_string(m_columns.size())});
            return false;
        }
    return true;
}

bool CsvTable::HasRows(const std::vector<int>& rows, std::string& error) const {
    for (const int row : rows)
        if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) {
            error = Text(StringTable::kCsvLigneAbsente,
                         {std::to_string(row + 1), m_path, std::to_string(m_rows.size())});
            return false;
        }
    return true;
}

// Precondition: row and column lie inside the table, since m_rows, m_columns and fields are
// indexed unchecked. The line is the one stored in Row, not the row index.
std::string CsvTable::CellMessage(int messageId, std::size_t row, std::size_t column) const {
    const Row& read = m_rows[row];
    return Text(messageId,
                {m_path, std::to_string(read.line), std::to_string(column + 1), UserText::Echo(m_columns[column]),
                 UserText::Echo(read.fields[column])});
}

} // namespace statrun
