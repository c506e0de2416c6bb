/*
 * Builds the SQL spellings of the layer's names: identifiers wrapped in double quotes, an index's
 * SQL name as its table's name, '.', then its own name, and the column list of an index ending in
 * rowid. indexNameFromSql undoes indexSqlName, matching the table part with the ASCII-only case
 * folding of sameIdentifier.
 */
#include "platform/db/SqlNames.h"

#include "platform/db/DbException.h"
#include "platform/db/Refusal.h"

#include <algorithm>

namespace db {

namespace {

constexpr char kIndexSeparator = '.';

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Inner double quotes are doubled, so a"b becomes "a""b". A name holding a NUL byte is refused
// with ZeroByteInName instead of being quoted.
std::string quoteIdentifier(std::string_view name, std::string_view operation) {
    if (name.find('\0') != std::string_view::npos) {
        throw DbException(std::string(operation), RefusalText(Refusal::ZeroByteInName));
    }
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    for (const char c : name) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string indexSqlName(std::string_view table, std::string_view index) {
    std::string name(table);
    name += kIndexSeparator;
    name += index;
    return name;
}

// For table T, "t.Age" gives "Age", while "T." and "TX.Age" give nothing. The size check also
// rules out an empty index part.
std::optional<std::string> indexNameFromSql(std::string_view table, std::string_view sqlName) {
    if (sqlName.size() <= table.size() + 1 || !sameIdentifier(sqlName.substr(0, table.size()), table) ||
        sqlName[table.size()] != kIndexSeparator) {
        return std::nullopt;
    }
    return std::string(sqlName.substr(table.size() + 1));
}

// Each field gets its direction and a comma, and rowid always closes the list. Age descending
// gives "Age" DESC, rowid; no fields gives rowid alone.
std::string indexOrder(const std::vector<IndexField>& fields, std::string_view operation) {
    std::string sql;
    for (const IndexField& field : fields) {
        sql += quoteIdentifier(field.name, operation);
        sql += field.descending ? " DESC, " : " ASC, ";
    }
    return sql + "rowid";
}

// Both lengths must match, and only A to Z fold, so accented letters compare byte for byte.
bool sameIdentifier(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

} // namespace db
