#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace db {

// What this layer refuses by itself, before or beside SQLite: a table, field or index the file
// lacks, a record or index that is not there, a value that does not fit its field. The texts
// reach the analyst inside the messages of the readers and writers (DbException::cause), so
// they are French, as SqliteCause gives SQLite's own.
enum class Refusal {
    NoTable,              // table
    NoField,              // field, table
    NoIndex,              // index, table
    NoFieldNumber,        // table, number
    NoCurrentRecord,      // table
    NoCurrentIndex,       // table
    KeyNotOfIndex,        // index
    NotEditing,           // table
    AutoNumberUnchanged,  // field
    ValueDoesNotFit,      // value, field type, field
    FieldWithoutType,     // field
    InvalidIndexName,     // index
    IndexWithoutField,    // index
    TableWithoutField,
    AutoNumberAfterTable,
    ZeroByteInName,
    UnsupportedComparison, // comparison
    NotANumber,           // text
    NumberTooLarge,
    TableNotOpen,         // table
    TableNotOfInterviews, // table
};

// The refusal's text with its names, in the order the comments above give them.
std::string RefusalText(Refusal refusal, std::initializer_list<std::string_view> names = {});

} // namespace db
