/*
 * Parses the CSV text of a fixture table into a header of field names and rows of cells, throwing
 * FixtureError with the file and line of the first fault. CsvScanner walks the text once, keeping
 * its position and line count. Parse reads the header record, then each following record as a row,
 * skipping empty lines between records. An unquoted empty cell is absent (nullopt), while a quoted
 * "" is an empty string, so a table can tell null from empty text.
 */
#include "tools/qesbuild/CsvTable.h"

#include "app/StringTable.h"
#include "tools/qesbuild/FixtureError.h"

#include <set>

namespace qesbuild {

namespace {

// Walks the text one record at a time, keeping the line count for the messages.
class CsvScanner {
public:
    CsvScanner(std::string_view text, const std::string& file, int firstLine)
        : text_(text), file_(file), line_(firstLine) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    int line() const { return line_; }

    // Skips lines that hold nothing at all.
    void SkipBlankLines() {
        // Only '\n' moves the line count, so a "\r\n" pair counts once and a lone '\r' counts
        // none.
        while (!AtEnd() && (text_[pos_] == '\n' || text_[pos_] == '\r')) {
            if (text_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
    }

    // Reads cells until a line break or the end of the text. A trailing comma yields one more,
    // absent cell, so "a," gives two cells.
    std::vector<CsvTable::Cell> ReadRecord() {
        std::vector<CsvTable::Cell> cells;
        for (;;) {
            cells.push_back(ReadCell());
            if (AtEnd())
                return cells;
            const char separator = text_[pos_++];
            if (separator == ',')
                continue;
            // A '\r' followed by '\n' is one line break; a lone '\r' also ends the record.
            if (separator == '\r' && !AtEnd() && text_[pos_] == '\n')
                ++pos_;
            ++line_;
            return cells;
        }
    }

private:
    // An unquoted cell runs to the next comma or line break, with no trimming of spaces.
    CsvTable::Cell ReadCell() {
        if (!AtEnd() && text_[pos_] == '"')
            return ReadQuotedCell();
        const std::size_t start = pos_;
        while (!AtEnd() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r')
            ++pos_;
        if (pos_ == start)
            return std::nullopt;
        return std::string(text_.substr(start, pos_ - start));
    }

    std::string ReadQuotedCell() {
        // Kept so that an unclosed quote is reported at the line where it opened, not at the end
        // of the file.
        const int openingLine = line_;
        ++pos_;
        std::string cell;
        for (;;) {
            if (AtEnd())
                throw FixtureError(file_, openingLine,
                                   FixtureMessage(StringTable::kFixtureCelluleGuillemetOuvert));
            const char c = text_[pos_++];
            // A doubled quote is one literal quote and a single quote closes the cell. Line breaks
            // inside the quotes are kept in the cell and counted.
            if (c == '"') {
                if (!AtEnd() && text_[pos_] == '"') {
                    cell += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            if (c == '\n')
                ++line_;
            cell += c;
        }
        // After the closing quote only a separator or the end may follow: "a"b is refused.
        if (!AtEnd() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r')
            throw FixtureError(file_, line_, FixtureMessage(StringTable::kFixtureTexteApresGuillemet));
        return cell;
    }

    std::string_view text_;
    const std::string& file_;
    std::size_t pos_ = 0;
    int line_;
};

} // namespace

CsvTable CsvTable::Parse(std::string_view text, const std::string& file, int firstLine) {
    CsvTable table;
    table.file_ = file;
    CsvScanner scanner(text, file, firstLine);
    scanner.SkipBlankLines();
    if (scanner.AtEnd())
        throw FixtureError(file, firstLine, FixtureMessage(StringTable::kFixtureSansEnTete));

    // Taken after the blank lines are skipped, so messages point at the header itself.
    table.headerLine_ = scanner.line();
    std::set<std::string> seen;
    for (auto& cell : scanner.ReadRecord()) {
        // Every header name must be present, non-empty and unique; the first that is not stops the
        // parse.
        if (!cell || cell->empty())
            throw FixtureError(file, table.headerLine_, FixtureMessage(StringTable::kFixtureNomChampVide));
        if (!seen.insert(*cell).second)
            throw FixtureError(file, table.headerLine_,
                               FixtureMessage(StringTable::kFixtureChampRepete, {*cell}));
        table.header_.push_back(std::move(*cell));
    }

    for (scanner.SkipBlankLines(); !scanner.AtEnd(); scanner.SkipBlankLines()) {
        Row row;
        // The row keeps the line where its record starts, even when quoted cells make it span
        // several lines.
        row.line = scanner.line();
        row.cells = scanner.ReadRecord();
        // Every row must have exactly as many cells as the header: with header a,b the record x
        // gives 1 against 2.
        if (row.cells.size() != table.header_.size())
            throw FixtureError(
                file, row.line,
                FixtureMessage(StringTable::kFixtureNombreCellules,
                               {std::to_string(row.cells.size()), std::to_string(table.header_.size())}));
        table.rows_.push_back(std::move(row));
    }
    return table;
}

} // namespace qesbuild
