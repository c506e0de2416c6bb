/*
 * Carries out the single ordered walk of one response table. The constructor reads the table's
 * field list and counts its consecutive "CleN" key fields. AddField and AddReader collect the
 * fields to select and the readers to serve, and Run opens one forward scan whose columns are the
 * key fields first, then the asked fields in handle order. A Record therefore reads handle h at
 * column KeyCount() + h. LevelRows lets a reader match each record's keys to a row of a level,
 * moving forward in step with the table.
 */
#include "app/ResponseTableScan.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/ForwardScan.h"
#include "platform/db/Refusal.h"
#include "platform/db/SqlNames.h"

namespace {

constexpr const char* kPrimaryKey = "PrimaryKey";

// For table number 2 this gives "VEL Reponse2", the name that every query and error message uses.
std::string TableNameOf(int number) {
    return "VEL Reponse" + std::to_string(number);
}

// Positions count from 1: position 1 gives "Cle1".
std::string KeyFieldName(int position) {
    return "Cle" + std::to_string(position);
}

} // namespace

// ---- Record -------------------------------------------------------------------------------------

db::Value ResponseTableScan::Record::Value(int field) const {
    // Run selects the key fields before the asked fields, so the handle is offset by the key
    // count. With two key fields, handle 0 is column 2.
    return m_row.value(static_cast<int>(m_keys.size()) + field);
}

db::Value ResponseTableScan::Record::StoredValue(int field) const {
    return m_row.storedValue(static_cast<int>(m_keys.size()) + field);
}

// ---- LevelRows ------------------------------------------------------------------------------------

ResponseTableScan::LevelRows::LevelRows(const CRecordKeys& records, int keyLength)
    : m_records(records), m_keyLength(std::max(keyLength, 0)), m_lastKey(static_cast<std::size_t>(m_keyLength)) {}

// <0, 0 or >0 as the level's key of the row is before, equal to or after the record's keys.
int ResponseTableScan::LevelRows::Compare(std::size_t row, const std::int32_t* keys) const {
    // The comparison runs over the shorter of the two key lengths. If they match there, the
    // shorter key comes first. For example, a level key {5,1} against keys {5,1,3} of length 3
    // gives -1. The same level key against {5,2} gives -1 at the second value.
    const std::int32_t* levelKey = m_records.Key(row);
    const int levelLength = m_records.KeyLength();
    const int length = std::min(levelLength, m_keyLength);
    for (int i = 0; i < length; ++i) {
        if (levelKey[i] != keys[i])
            return levelKey[i] < keys[i] ? -1 : 1;
    }
    if (levelLength == m_keyLength)
        return 0;
    return levelLength < m_keyLength ? -1 : 1;
}

int ResponseTableScan::LevelRows::Find(const std::int32_t* keys) {
    // A key is "backwards" when it sorts before the last key that moved the walk forward. For
    // example, after {7,2}, a record keyed {7,1} is backwards. It is answered by binary search
    // without touching m_nextRow or m_lastKey, so the forward walk resumes where it was.
    const bool backwards =
        m_started && std::lexicographical_compare(keys, keys + m_keyLength, m_lastKey.begin(), m_lastKey.end());
    if (backwards)
        return SearchSorted(keys);
    m_started = true;
    // m_lastKey was sized to m_keyLength by the constructor, so the copy fits. The caller must
    // pass at least that many values.
    std::copy(keys, keys + m_keyLength, m_lastKey.begin());
    const std::size_t count = m_records.size();
    // m_nextRow only ever moves forward, so over a whole walk in key order the level's rows are
    // passed once. The loop stops on a row equal to the key and does not step past it, so several
    // records with the same key all find the same row.
    while (m_nextRow < count && Compare(m_nextRow, keys) < 0)
        ++m_nextRow;
    // The row stopped at is either the key's own row or the first row after it. In the second case
    // the key has no level record and -1 is returned.
    return m_nextRow < count && Compare(m_nextRow, keys) == 0 ? static_cast<int>(m_nextRow) : -1;
}

int ResponseTableScan::LevelRows::SearchSorted(const std::int32_t* keys) const {
    // A lower-bound search over rows [low, high). It ends on the first row not before the key. For
    // example, with rows {1},{3},{5} and key {3}: middle 1 compares equal, so high becomes 1.
    // Middle 0 compares before, so low becomes 1. Row 1 then compares equal and is returned.
    std::size_t low = 0;
    std::size_t high = m_records.size();
    while (low < high) {
        // The midpoint is taken as low plus half the span, which cannot overflow the way (low +
        // high) / 2 could.
        const std::size_t middle = low + (high - low) / 2;
        if (Compare(middle, keys) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low < m_records.size() && Compare(low, keys) == 0 ? static_cast<int>(low) : -1;
}

// ---- The scan -------------------------------------------------------------------------------------

// A key that is not a whole number of 32 bits would be rounded onto the key of another record and
// its answers counted as that record's: the table is refused instead.
std::int32_t ResponseTableScan::KeyOf(const db::Value& value, std::size_t position, long long record) const {
    long long key = 0;
    // Only an exact whole number inside the int32 range is accepted. A fractional value, or one
    // beyond 2147483647, is refused rather than truncated onto another record's key.
    if (value.toWholeNumber(key) != db::Value::Whole::Exact || key < std::numeric_limits<std::int32_t>::min() ||
        key > std::numeric_limits<std::int32_t>::max())
        throw db::DbException("read keys", "la clé '" + m_keyFields[position] + "' de l'enregistrement " +
                                               std::to_string(record + 1) + " de la table '" + m_tableName +
                                               "' n'est pas un entier de 32 bits : '" + value.toText() + "'");
    return static_cast<std::int32_t>(key);
}

ResponseTableScan::ResponseTableScan(db::Database& database, int tableNumber)
    : m_database(database), m_tableNumber(tableNumber), m_tableName(TableNameOf(tableNumber)) {
    // An empty field list is taken to mean the table does not exist, and the constructor throws
    // before any key field is looked for.
    m_tableFields = m_database.fields(m_tableName);
    if (m_tableFields.empty())
        throw db::DbException("open recordset", db::RefusalText(db::Refusal::NoTable, {m_tableName}));
    // Key fields are counted from "Cle1" upward and the count stops at the first missing one. A
    // table with Cle1, Cle2 and Cle4 has two key fields, and Cle4 is not read as a key.
    while (HasField(KeyFieldName(KeyFieldCount() + 1)))
        m_keyFields.push_back(KeyFieldName(KeyFieldCount() + 1));
}

ResponseTableScan::~ResponseTableScan() = default;

const db::FieldInfo* ResponseTableScan::FindTableField(std::string_view name) const {
    // Names are matched with db::sameIdentifier rather than ==. The pointer returned points into
    // m_tableFields, which is only filled by the constructor, so it stays valid for the scan's
    // life.
    const auto found = std::find_if(m_tableFields.begin(), m_tableFields.end(),
                                    [&](const db::FieldInfo& field) { return db::sameIdentifier(field.name, name); });
    return found != m_tableFields.end() ? &*found : nullptr;
}

bool ResponseTableScan::HasField(std::string_view name) const {
    return FindTableField(name) != nullptr;
}

int ResponseTableScan::AddField(std::string_view name) {
    // Asking for a field already asked for returns its first handle, so two readers needing the
    // same field share one selected column.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (db::sameIdentifier(m_fields[i].name, name))
            return static_cast<int>(i);
    }
    const db::FieldInfo* field = FindTableField(name);
    if (field == nullptr)
        return -1;
    // The handle is the field's index in m_fields, which is also its position after the key
    // columns in Run's selection.
    m_fields.push_back(*field);
    return static_cast<int>(m_fields.size() - 1);
}

void ResponseTableScan::AddReader(Reader& reader) {
    // Only the address is kept: the reader must stay alive until Run returns, and adding it twice
    // hands it every record twice.
    m_readers.push_back(&reader);
}

// A key stored as a whole number is read without building a value; anything else goes through
// the checks of KeyOf.
void ResponseTableScan::ReadKeys(const db::ForwardScan& row, Record& record) const {
    for (std::size_t k = 0; k < m_keyFields.size(); ++k) {
        const int column = static_cast<int>(k);
        // Column k is key field k because Run selects the key fields first.
        const std::optional<long long> key = row.storedInteger(column);
        // The fast path takes a stored integer that fits 32 bits directly. Anything else, such as
        // a value not stored as an integer or an integer above 2147483647, goes through KeyOf,
        // which either returns an exact in-range whole number or throws.
        record.m_keys[k] = key && *key >= std::numeric_limits<std::int32_t>::min() &&
                                   *key <= std::numeric_limits<std::int32_t>::max()
                               ? static_cast<std::int32_t>(*key)
                               : KeyOf(row.storedValue(column), k, record.m_number);
    }
}

bool ResponseTableScan::Run() {
    // With no reader the table is not opened at all, and the walk counts as complete.
    if (m_readers.empty())
        return true;
    std::vector<db::FieldInfo> selected;
    // Dereferencing is only valid because each name in m_keyFields was found in the table by the
    // constructor.
    for (const std::string& key : m_keyFields)
        selected.push_back(*FindTableField(key));
    selected.insert(selected.end(), m_fields.begin(), m_fields.end());
    db::ForwardScan row(m_database, m_tableName, std::move(selected), kPrimaryKey);
    // The record refers to the scan's current row, so its Value and StoredValue read whatever row
    // next() last reached. This is why a record is valid only during Read.
    Record record(row);
    record.m_keys.assign(m_keyFields.size(), 0);
    while (row.next()) {
        // m_number starts at -1, so the first record handed out is number 0.
        ++record.m_number;
        ReadKeys(row, record);
        for (Reader* reader : m_readers)
            reader->Read(record);
        // walked counts the records handed out so far. With kRecordsPerPace at 1024, the pace
        // hears 1024 after record number 1023, then 2048, and so on. When it answers false, every
        // reader has already had that record.
        const long long walked = record.m_number + 1;
        if (m_pace && walked % kRecordsPerPace == 0 && !m_pace(walked))
            return false;
    }
    return true;
}
