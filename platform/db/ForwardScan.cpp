/*
 * Walks a table's records once, front to back, in the order of a named index, through one
 * statement prepared in the constructor. selectInIndexOrder checks that the index exists, lists
 * the asked fields (or only rowid when none is asked) and, when a range is given, keeps the
 * index's first field between two bound integers. next() steps the statement, and the three
 * readers read columns of the current row. value() converts a column to the type of the field at
 * that position.
 */
#include "platform/db/ForwardScan.h"

#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Refusal.h"
#include "platform/db/SqlNames.h"
#include "platform/db/Statement.h"

namespace db {

namespace {

// A walk that reads no field still counts its records, through the row id.
std::string selectInIndexOrder(const Database& database, const std::string& table,
                               const std::vector<FieldInfo>& fields, const std::string& indexName, bool ranged) {
    // Names the table being read in every error that quoting a name may raise.
    const std::string operation = "read " + table;
    const std::optional<IndexInfo> index = database.index(table, indexName);
    if (!index) {
        throw DbException("set index", RefusalText(Refusal::NoIndex, {indexName, table}));
    }
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        sql += (i == 0 ? "" : ", ") + quoteIdentifier(fields[i].name, operation);
    }
    if (fields.empty()) {
        sql += "rowid";
    }
    sql += " FROM " + quoteIdentifier(table, operation);
    // Only the index's first field is filtered, and BETWEEN takes both ends: low 3 and high 7 keep
    // the values 3 through 7.
    if (ranged && !index->fields.empty()) {
        sql += " WHERE " + quoteIdentifier(index->fields.front().name, operation) + " BETWEEN ?1 AND ?2";
    }
    return sql + " ORDER BY " + indexOrder(index->fields, operation);
}

} // namespace

ForwardScan::ForwardScan(Database& database, const std::string& table, std::vector<FieldInfo> fields,
                         const std::string& index, std::optional<Range> range)
    : fields_(std::move(fields)),
      statement_(std::make_unique<Statement>(database.connection(),
                                             selectInIndexOrder(database, table, fields_, index, range.has_value()),
                                             "read " + table)) {
    // The parameters are bound once the initializer has prepared the statement, as ?1 for the low
    // end and ?2 for the high end.
    if (range) {
        statement_->bindInteger(1, range->low);
        statement_->bindInteger(2, range->high);
    }
}

ForwardScan::~ForwardScan() = default;

bool ForwardScan::next() {
    return statement_->step();
}

std::optional<long long> ForwardScan::storedInteger(int column) const {
    return statement_->storedIntegerAt(column);
}

Value ForwardScan::storedValue(int column) const {
    return statement_->storedValueAt(column);
}

// column is a position in fields_ and is not checked here. The field's declared type picks the
// conversion, while storedValue gives the value as SQLite holds it.
Value ForwardScan::value(int column) const {
    return statement_->valueAt(column, fields_[static_cast<std::size_t>(column)].type);
}

} // namespace db
