/*
 * A recordset over one table: a cursor that walks its records in the current index's order, seeks
 * by key, and adds, edits and deletes records through statements prepared when first needed and
 * then cached. Every select lists rowid first, so field i is column i+1, and the seek statement
 * adds one more column telling whether the record's key equals the given one. position_ moves
 * between NotStarted, OnRecord, AtEnd and Deleted, and a read starts the scan when it is first
 * needed. addNew or edit opens a mode, and setValue converts and holds values. update then writes
 * only the fields that were set, through an INSERT or UPDATE cached for that set of fields.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Refusal.h"
#include "platform/db/SqlNames.h"
#include "platform/db/Statement.h"

#include <algorithm>
#include <sqlite3.h>
#include <utility>

namespace db {

namespace {

enum class Comparison { Equal, GreaterOrEqual, Greater };

// The comparisons seek() knows, by the text DAO took.
struct ComparisonName {
    std::string_view text;
    Comparison comparison;
};
// The text must match exactly; anything else, "<" or "<=" for example, is refused by comparisonOf.
constexpr ComparisonName kComparisons[] = {
    {"=", Comparison::Equal},
    {">=", Comparison::GreaterOrEqual},
    {">", Comparison::Greater},
};

Comparison comparisonOf(std::string_view text) {
    for (const ComparisonName& entry : kComparisons) {
        if (entry.text == text) {
            return entry.comparison;
        }
    }
    throw DbException("seek", RefusalText(Refusal::UnsupportedComparison, {text}));
}

// Builds SQLite's numbered parameters, counted from 1: parameter(2) gives "?2".
std::string parameter(std::size_t number) {
    return "?" + std::to_string(number);
}

} // namespace

Recordset::Recordset(Database& database, std::string table)
    : database_(database), table_(std::move(table)), fields_(database_.fields(table_)) {
    // An empty field list is how Database::fields reports a table that does not exist.
    if (fields_.empty()) {
        throw DbException("open recordset", RefusalText(Refusal::NoTable, {table_}));
    }
    indexFieldPositions();
}

Recordset::Recordset(Database& database, std::string table, const std::vector<std::string>& fieldNames)
    : database_(database), table_(std::move(table)) {
    const std::vector<FieldInfo> all = database_.fields(table_);
    if (all.empty()) {
        throw DbException("open recordset", RefusalText(Refusal::NoTable, {table_}));
    }
    // Fields follow the order of fieldNames, not the table's. Names match without regard to ASCII
    // case, and a name given twice is kept twice.
    for (const std::string& name : fieldNames) {
        const auto found = std::find_if(all.begin(), all.end(),
                                        [&](const FieldInfo& field) { return sameIdentifier(field.name, name); });
        if (found == all.end()) {
            throw DbException("open recordset", RefusalText(Refusal::NoField, {name, table_}));
        }
        fields_.push_back(*found);
    }
    indexFieldPositions();
}

// The map is keyed by the table's own spelling, and emplace keeps the first position when a name
// repeats. The pending vectors get one slot per field.
void Recordset::indexFieldPositions() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fieldPositions_.emplace(fields_[i].name, static_cast<int>(i));
    }
    pendingValues_.resize(fields_.size());
    pendingSet_.assign(fields_.size(), false);
}

Recordset::~Recordset() = default;

// The exact spelling is tried first through the map. Then a linear search through sameIdentifier
// lets "age" find "AGE".
std::optional<int> Recordset::findField(std::string_view name) const {
    if (const auto found = fieldPositions_.find(name); found != fieldPositions_.end()) {
        return found->second;
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (sameIdentifier(fields_[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

int Recordset::fieldIndex(std::string_view name) const {
    if (const auto position = findField(name)) {
        return *position;
    }
    throw DbException("find field", RefusalText(Refusal::NoField, {name, table_}));
}

// ---- Order and statements ------------------------------------------------------------------

std::string Recordset::selectList() const {
    // Putting rowid in column 0 lets currentRowId read it, and it moves every field to column i+1.
    std::string sql = "rowid";
    for (const FieldInfo& field : fields_) {
        sql += ", ";
        sql += quoteIdentifier(field.name, "open recordset");
    }
    return sql;
}

std::string Recordset::orderBy() const {
    return indexOrder(indexFields_, "set index");
}

// Prepared once and reused. setCurrentIndex drops it, so the next scan follows the new order.
Statement& Recordset::scanStatement() const {
    if (!scan_) {
        scan_ = std::make_unique<Statement>(database_.connection(),
                                            "SELECT " + selectList() + " FROM " +
                                                quoteIdentifier(table_, "open recordset") + " ORDER BY " +
                                                orderBy(),
                                            "read " + table_);
    }
    return *scan_;
}

// Records from the first whose key is at or after the given key in index order, with one more
// column telling whether the record's key equals the given one. When the index fields all go the
// same way a row-value comparison lets SQLite start the walk from the key in the index; mixed
// directions spell the same order out field by field.
Statement& Recordset::seekStatement(std::size_t keyCount) const {
    // One statement is kept for each key length, since the WHERE text changes with the number of
    // key fields.
    auto& statement = seeks_[keyCount];
    if (statement) {
        return *statement;
    }
    const std::string operation = "seek in " + table_;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < keyCount; ++i) {
        names.push_back(quoteIdentifier(indexFields_[i].name, operation));
    }
    // Tells whether the first keyCount index fields all go the given direction.
    const auto sameWay = [&](bool descending) {
        return std::all_of(indexFields_.begin(), indexFields_.begin() + static_cast<std::ptrdiff_t>(keyCount),
                           [descending](const IndexField& field) { return field.descending == descending; });
    };

    std::string equal = "(";
    for (std::size_t i = 0; i < keyCount; ++i) {
        equal += (i == 0 ? "" : " AND ") + names[i] + " = " + parameter(i + 1);
    }
    equal += ")";

    std::string from;
    if (sameWay(false) || sameWay(true)) {
        std::string columns;
        std::string values;
        for (std::size_t i = 0; i < keyCount; ++i) {
            columns += (i == 0 ? "" : ", ") + names[i];
            values += (i == 0 ? "" : ", ") + parameter(i + 1);
        }
        // For an index (a ASC, b ASC) and two keys this gives "(a, b) >= (?1, ?2)". When both
        // fields are descending it gives "<=", which keeps the records at or after the key in that
        // order.
        from = "(" + columns + ")" + (indexFields_[0].descending ? " <= " : " >= ") + "(" + values + ")";
    } else {
        // Term j asks that the fields before j equal the key and that field j lie past it. For a
        // ASC, b DESC this gives "(a > ?1) OR (a = ?1 AND b < ?2) OR (a = ?1 AND b = ?2)".
        for (std::size_t j = 0; j < keyCount; ++j) {
            from += "(";
            for (std::size_t i = 0; i < j; ++i) {
                from += names[i] + " = " + parameter(i + 1) + " AND ";
            }
            from += names[j] + (indexFields_[j].descending ? " < " : " > ") + parameter(j + 1) + ") OR ";
        }
        from += equal;
    }

    // The equal test is selected after every field, at column fields_.size()+1, where seek reads
    // it.
    statement = std::make_unique<Statement>(database_.connection(),
                                            "SELECT " + selectList() + ", " + equal + " FROM " +
                                                quoteIdentifier(table_, operation) + " WHERE " + from +
                                                " ORDER BY " + orderBy(),
                                            operation);
    return *statement;
}

Statement& Recordset::writeStatement(EditMode mode) {
    // The cache is keyed by the set flags, so each combination of set fields gets its own
    // statement. Setting fields 0 and 2 of three gives INSERT … (f0, f2) VALUES (?1, ?2).
    auto& cache = mode == EditMode::Adding ? inserts_ : updates_;
    auto& statement = cache[pendingSet_];
    if (statement) {
        return *statement;
    }
    const std::string operation =
        (mode == EditMode::Adding ? "add record to " : "update record of ") + table_;
    const std::string table = quoteIdentifier(table_, operation);
    std::string sql;
    std::size_t count = 0;
    if (mode == EditMode::Adding) {
        std::string columns;
        std::string values;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (pendingSet_[i]) {
                ++count;
                columns += (count == 1 ? "" : ", ") + quoteIdentifier(fields_[i].name, operation);
                values += (count == 1 ? "" : ", ") + parameter(count);
            }
        }
        // When no field is set, every field of the new record takes its default.
        sql = count == 0 ? "INSERT INTO " + table + " DEFAULT VALUES"
                         : "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")";
    } else {
        sql = "UPDATE " + table + " SET ";
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (pendingSet_[i]) {
                ++count;
                sql += (count == 1 ? "" : ", ") + quoteIdentifier(fields_[i].name, operation) + " = " +
                       parameter(count);
            }
        }
        // The row id is the parameter after the set values: two set fields give "WHERE rowid =
        // ?3", which matches update's bindInteger(parameterNumber + 1).
        sql += " WHERE rowid = " + parameter(count + 1);
    }
    statement = std::make_unique<Statement>(database_.connection(), sql, operation);
    return *statement;
}

// ---- Position ------------------------------------------------------------------------------

void Recordset::setCurrentIndex(std::string_view name) {
    // Looked up before anything changes, so an unknown name leaves the index and the position as
    // they were.
    auto index = database_.index(table_, name);
    if (!index) {
        throw DbException("set index", RefusalText(Refusal::NoIndex, {name, table_}));
    }
    // The cursor is reset first because cursor_ may point into scan_ or seeks_, which are dropped
    // next.
    resetCursor();
    scan_.reset();
    seeks_.clear();
    indexName_ = std::move(index->name);
    indexFields_ = std::move(index->fields);
}

void Recordset::resetCursor() const {
    if (cursor_ != nullptr) {
        // Resets the statement so it can be stepped again from its first row.
        cursor_->reset();
    }
    cursor_ = nullptr;
    position_ = Position::NotStarted;
    currentEdited_ = false;
}

void Recordset::stepCursor() const {
    // AtEnd is set first, so a step that finds no row leaves the recordset past the last record.
    position_ = Position::AtEnd;
    currentEdited_ = false;
    if (cursor_->step()) {
        position_ = Position::OnRecord;
    }
}

// Read from the cursor's row when asked rather than at every step: a walk of a million records
// that never edits them does not pay for it.
long long Recordset::currentRowId() const {
    return cursor_->integerAt(0);
}

void Recordset::ensurePositioned() const {
    // Only a recordset that has not started begins a full scan here; after moveFirst or a seek
    // this does nothing.
    if (position_ == Position::NotStarted) {
        cursor_ = &scanStatement();
        stepCursor();
    }
}

void Recordset::requireCurrentRecord(const char* operation) const {
    ensurePositioned();
    if (position_ != Position::OnRecord) {
        throw DbException(operation, RefusalText(Refusal::NoCurrentRecord, {table_}));
    }
}

void Recordset::moveFirst() {
    resetCursor();
    ensurePositioned();
}

void Recordset::moveNext() {
    // From NotStarted this lands on the first record, and the step below then moves past it, so
    // the first moveNext ends on the second record.
    ensurePositioned();
    if (position_ == Position::AtEnd) {
        throw DbException("move to next record", RefusalText(Refusal::NoCurrentRecord, {table_}));
    }
    stepCursor();
}

bool Recordset::isEOF() const {
    ensurePositioned();
    return position_ == Position::AtEnd;
}

bool Recordset::seek(std::string_view comparisonText, const std::vector<Value>& key) {
    // The comparison is checked before the index, so an unknown comparison is refused even when no
    // index is set.
    const Comparison comparison = comparisonOf(comparisonText);
    if (indexFields_.empty()) {
        throw DbException("seek", RefusalText(Refusal::NoCurrentIndex, {table_}));
    }
    // The key may cover the leading fields of the index but not more fields than it has, and not
    // none.
    if (key.empty() || key.size() > indexFields_.size()) {
        throw DbException("seek", RefusalText(Refusal::KeyNotOfIndex, {indexName_}));
    }
    resetCursor();
    Statement& statement = seekStatement(key.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
        statement.bind(static_cast<int>(i + 1), key[i]);
    }
    cursor_ = &statement;
    // Column 0 is rowid and columns 1..n are the fields, so the equality flag is column n+1.
    const int equalColumn = static_cast<int>(fields_.size()) + 1;
    stepCursor();
    // The statement starts at the key itself, so ">" skips the records whose key equals it. With
    // key 5 and records 5, 5, 7, it stops on 7.
    if (comparison == Comparison::Greater) {
        while (position_ == Position::OnRecord && statement.integerAt(equalColumn) != 0) {
            stepCursor();
        }
    }
    // Only the first record at or after the key can equal it. When it does not, the cursor is
    // reset and the recordset reports AtEnd.
    if (comparison == Comparison::Equal && position_ == Position::OnRecord &&
        statement.integerAt(equalColumn) == 0) {
        statement.reset();
        position_ = Position::AtEnd;
    }
    return position_ == Position::OnRecord;
}

// ---- Reading -------------------------------------------------------------------------------

void Recordset::loadEditedRecord() const {
    // The record is read again by rowid, because the cursor's row still holds the values from
    // before update.
    if (!reread_) {
        reread_ =
            std::make_unique<Statement>(database_.connection(),
                                        "SELECT " + selectList() + " FROM " +
                                            quoteIdentifier(table_, "read record") + " WHERE rowid = ?1",
                                        "read " + table_);
    }
    reread_->bindInteger(1, currentRowId());
    editedValues_.clear();
    if (reread_->step()) {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            editedValues_.push_back(reread_->valueAt(static_cast<int>(i + 1), fields_[i].type));
        }
        reread_->reset();
    } else {
        // The record is gone since the cursor stepped onto it, so it counts as deleted and the
        // requireCurrentRecord that follows in value refuses.
        position_ = Position::Deleted;
    }
}

Value Recordset::value(int field) const {
    requireCurrentRecord("read field");
    if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) {
        throw DbException("read field", RefusalText(Refusal::NoFieldNumber, {table_, std::to_string(field)}));
    }
    // update clears editedValues_ and this fills it once, so repeated reads of an edited record
    // cost one query.
    if (currentEdited_) {
        if (editedValues_.empty()) {
            loadEditedRecord();
            requireCurrentRecord("read field");
        }
        return editedValues_[static_cast<std::size_t>(field)];
    }
    return cursor_->valueAt(field + 1, fields_[static_cast<std::size_t>(field)].type);
}

Value Recordset::value(std::string_view field) const {
    return value(fieldIndex(field));
}

// A record edited through this recordset holds what setValue converted to the field's type:
// there is nothing else to see in it.
Value Recordset::storedValue(int field) const {
    // An edited record goes through value, which does its own position and range checks.
    if (currentEdited_) {
        return value(field);
    }
    requireCurrentRecord("read field");
    if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) {
        throw DbException("read field", RefusalText(Refusal::NoFieldNumber, {table_, std::to_string(field)}));
    }
    return cursor_->storedValueAt(field + 1);
}

Value Recordset::storedValue(std::string_view field) const {
    return storedValue(fieldIndex(field));
}

// ---- Writing -------------------------------------------------------------------------------

void Recordset::addNew() {
    mode_ = EditMode::Adding;
    // Only the flags are cleared. The old pendingValues_ are never written, since only flagged
    // fields enter the statement.
    std::fill(pendingSet_.begin(), pendingSet_.end(), false);
}

void Recordset::edit() {
    requireCurrentRecord("edit record");
    mode_ = EditMode::Editing;
    // The row id is kept apart from the cursor, so update still targets this record after the
    // cursor moves.
    editedRowId_ = currentRowId();
    std::fill(pendingSet_.begin(), pendingSet_.end(), false);
}

void Recordset::cancelUpdate() {
    // The pending flags stay as they are; the next addNew or edit clears them.
    mode_ = EditMode::None;
}

Value Recordset::convertForField(int field, const Value& value) const {
    const FieldInfo& info = fields_[static_cast<std::size_t>(field)];
    // Null stays Null in any field, and a field of type Other takes the value unchanged.
    if (value.isNull() || info.type == FieldType::Other) {
        return value;
    }
    if (info.type == FieldType::Boolean) {
        return Value(value.toBool());
    }
    if (info.type == FieldType::Text || info.type == FieldType::Memo) {
        return Value(value.toText());
    }
    if (isFloatingType(info.type)) {
        return Value(value.toDouble());
    }
    // The types left here are integer types. A number outside the range that integerRangeOf gives
    // for the type is refused rather than cut down.
    const long long number = value.toInteger();
    const auto range = integerRangeOf(info.type);
    if (range && (number < range->minimum || number > range->maximum)) {
        throw DbException("set field", RefusalText(Refusal::ValueDoesNotFit,
                                                   {std::to_string(number), fieldTypeName(info.type), info.name}));
    }
    return Value(number);
}

void Recordset::setValue(int field, Value value) {
    if (mode_ == EditMode::None) {
        throw DbException("set field", RefusalText(Refusal::NotEditing, {table_}));
    }
    if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) {
        throw DbException("set field", RefusalText(Refusal::NoFieldNumber, {table_, std::to_string(field)}));
    }
    const auto position = static_cast<std::size_t>(field);
    // An AutoNumber may be given when adding a record but not changed when editing one.
    if (mode_ == EditMode::Editing && fields_[position].type == FieldType::AutoNumber) {
        throw DbException("set field", RefusalText(Refusal::AutoNumberUnchanged, {fields_[position].name}));
    }
    // The value is converted now, so a value that does not fit is refused at setValue rather than
    // at update.
    pendingValues_[position] = convertForField(field, value);
    pendingSet_[position] = true;
}

void Recordset::setValue(std::string_view field, Value value) {
    setValue(fieldIndex(field), std::move(value));
}

long long Recordset::update() {
    if (mode_ == EditMode::None) {
        throw DbException("update", RefusalText(Refusal::NotEditing, {table_}));
    }
    // An edit with nothing set writes nothing, but it still ends the edit and returns the row id.
    const bool anySet = std::find(pendingSet_.begin(), pendingSet_.end(), true) != pendingSet_.end();
    if (mode_ == EditMode::Editing && !anySet) {
        mode_ = EditMode::None;
        lastModified_ = editedRowId_;
        return editedRowId_;
    }
    Statement& statement = writeStatement(mode_);
    int parameterNumber = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (pendingSet_[i]) {
            statement.bind(++parameterNumber, pendingValues_[i]);
        }
    }
    long long rowId = editedRowId_;
    if (mode_ == EditMode::Editing) {
        statement.bindInteger(parameterNumber + 1, editedRowId_);
        statement.execute();
        // The cursor's values are marked stale only when it still sits on the edited record; value
        // then reads them again.
        if (position_ == Position::OnRecord && currentRowId() == editedRowId_) {
            currentEdited_ = true;
            editedValues_.clear();
        }
    } else {
        statement.execute();
        // For an insert, the row id comes from the last insert made on this connection.
        rowId = sqlite3_last_insert_rowid(database_.connection());
    }
    // This line is reached only after execute returns, so when execute throws the mode and the
    // pending values stay as they were.
    mode_ = EditMode::None;
    lastModified_ = rowId;
    return rowId;
}

void Recordset::deleteCurrent() {
    requireCurrentRecord("delete record");
    if (!delete_) {
        delete_ = std::make_unique<Statement>(database_.connection(),
                                              "DELETE FROM " + quoteIdentifier(table_, "delete record") +
                                                  " WHERE rowid = ?1",
                                              "delete record from " + table_);
    }
    const long long rowId = currentRowId();
    delete_->bindInteger(1, rowId);
    delete_->execute();
    // Deleting the record being edited ends the edit, while an addNew in progress stays open.
    if (mode_ == EditMode::Editing && editedRowId_ == rowId) {
        mode_ = EditMode::None;
    }
    // The cursor stays where it was, so moveNext goes on to the next record while reads of this
    // one are refused.
    position_ = Position::Deleted;
    currentEdited_ = false;
}

} // namespace db
