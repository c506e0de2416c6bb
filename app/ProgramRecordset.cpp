/*
 * Binds an object's members to the columns of one table, following a layout, and copies values
 * between them. Open binds each field that the file version has and the table holds. Every move or
 * successful seek loads the bound columns into the members. Update stores the members into the row
 * and, after AddNew, loads the new row id into any auto-number members. Reading is lenient: Null,
 * text that is not a number and values out of range give each field's null value.
 */
#include "app/ProgramRecordset.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/db/Refusal.h"

namespace {

// A whole number read leniently: Null, a text that is not a number and a value out of the
// member's range all give the null value.
template <class Integer>
Integer ReadInteger(const db::Value& value, double nullValue) {
    const auto fallback = static_cast<Integer>(nullValue);
    if (value.isNull())
        return fallback;
    try {
        const long long number = value.toInteger();
        // The check uses the member's own range, so 300 into a std::uint8_t member or 70000 into a
        // std::int16_t gives the null value rather than wrapping.
        if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max())
            return fallback;
        return static_cast<Integer>(number);
    } catch (const db::DbException&) {
        return fallback;
    }
}

double ReadDouble(const db::Value& value, double nullValue) {
    if (value.isNull())
        return nullValue;
    try {
        const double number = value.toDouble();
        // Infinity and NaN give the null value too.
        return std::isfinite(number) ? number : nullValue;
    } catch (const db::DbException&) {
        return nullValue;
    }
}

bool ReadBool(const db::Value& value) {
    try {
        // There is no null check here: Null gives whatever toBool answers, and only a DbException
        // becomes false.
        return value.toBool();
    } catch (const db::DbException&) {
        return false;
    }
}

void Load(const ProgramMember& member, const db::Value& value, double nullValue) {
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            // Text has no fallback: a DbException from toText is not caught here.
            if constexpr (std::is_same_v<T, std::string>)
                *target = value.toText();
            else if constexpr (std::is_same_v<T, bool>)
                *target = ReadBool(value);
            else if constexpr (std::is_same_v<T, double>)
                *target = ReadDouble(value, nullValue);
            else
                *target = ReadInteger<T>(value, nullValue);
        },
        member);
}

db::Value Store(const ProgramMember& member) {
    return std::visit(
        [](auto* source) -> db::Value {
            using T = std::remove_pointer_t<decltype(source)>;
            // A std::uint8_t member is widened to int, so the byte is stored as a whole number.
            if constexpr (std::is_same_v<T, std::uint8_t>)
                return db::Value(static_cast<int>(*source));
            else
                return db::Value(*source);
        },
        member);
}

} // namespace

ProgramRecordset::ProgramRecordset(db::Database& database, const ProgramTableLayout& layout, int fileVersion)
    : database_(database), layout_(layout), fileVersion_(fileVersion) {}

ProgramRecordset::~ProgramRecordset() = default;

void ProgramRecordset::Open() {
    // Close runs first, so an open that throws leaves no recordset and no bound fields.
    Close();
    auto recordset = std::make_unique<db::Recordset>(database_, layout_.name);
    std::vector<BoundField> bound;
    for (const ProgramField& field : layout_.fields) {
        // A field added in a later file version is neither bound nor required.
        if (field.sinceVersion > fileVersion_)
            continue;
        const auto column = recordset->findField(field.name);
        // An optional field absent from the table stays unbound, and its member is never loaded or
        // stored.
        if (column) {
            bound.push_back({&field, *column});
        } else if (field.presence == ProgramField::Presence::Required) {
            throw db::DbException("open " + layout_.name, db::RefusalText(db::Refusal::NoField, {field.name, layout_.name}));
        }
    }
    // The object changes only once the whole layout has passed the checks.
    recordset_ = std::move(recordset);
    bound_ = std::move(bound);
    LoadIfOnRecord();
}

void ProgramRecordset::Close() {
    recordset_.reset();
    bound_.clear();
    adding_ = false;
}

// A field skipped for its version or absent from the table answers false.
bool ProgramRecordset::IsBound(std::string_view field) const {
    for (const BoundField& entry : bound_) {
        if (entry.field->name == field)
            return true;
    }
    return false;
}

// The record operations go through here, so using them before Open or after Close throws a
// TableNotOpen refusal that names the table.
db::Recordset& ProgramRecordset::Require(const char* operation) const {
    if (!recordset_)
        throw db::DbException(operation, db::RefusalText(db::Refusal::TableNotOpen, {layout_.name}));
    return *recordset_;
}

void ProgramRecordset::SetCurrentIndex(std::string_view name) {
    Require("set index").setCurrentIndex(name);
    LoadIfOnRecord();
}

void ProgramRecordset::MoveFirst() {
    Require("move first").moveFirst();
    LoadIfOnRecord();
}

void ProgramRecordset::MoveNext() {
    Require("move next").moveNext();
    LoadIfOnRecord();
}

bool ProgramRecordset::IsEOF() const {
    return Require("end of records").isEOF();
}

bool ProgramRecordset::Seek(std::string_view comparison, const std::vector<db::Value>& key) {
    const bool found = Require("seek").seek(comparison, key);
    // Only a found record is loaded; a miss leaves the members holding the previous values.
    if (found)
        LoadFields();
    return found;
}

void ProgramRecordset::AddNew() {
    Require("add record").addNew();
    // Remembered so that Update fills the auto-number members of the new row.
    adding_ = true;
}

void ProgramRecordset::Edit() {
    Require("edit record").edit();
    adding_ = false;
}

long long ProgramRecordset::Update() {
    db::Recordset& recordset = Require("update");
    StoreFields();
    const long long rowId = recordset.update();
    // The row id goes through the same lenient reading: a row id above 32767 in a std::int16_t
    // member gives the null value.
    if (adding_) {
        for (const BoundField& entry : bound_) {
            if (entry.field->autoNumber)
                Load(entry.field->member(*this), db::Value(rowId), entry.field->nullValue);
        }
    }
    adding_ = false;
    return rowId;
}

void ProgramRecordset::CancelUpdate() {
    Require("cancel update").cancelUpdate();
    // Cancelling an add also forgets it.
    adding_ = false;
}

void ProgramRecordset::Delete() {
    // Nothing is reloaded, so the members keep the deleted record's values.
    Require("delete record").deleteCurrent();
}

void ProgramRecordset::LoadIfOnRecord() {
    // Reads recordset_ directly, with no check that a table is open: callers reach it only once
    // one is.
    if (!recordset_->isEOF())
        LoadFields();
}

void ProgramRecordset::LoadFields() {
    for (const BoundField& entry : bound_)
        Load(entry.field->member(*this), recordset_->value(entry.column), entry.field->nullValue);
}

void ProgramRecordset::StoreFields() {
    for (const BoundField& entry : bound_) {
        // Auto-number columns are never written; their values come back through Update.
        if (!entry.field->autoNumber)
            recordset_->setValue(entry.column, Store(entry.field->member(*this)));
    }
}
