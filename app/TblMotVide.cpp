/*
 * Defines the "MotVide" layout: one 50-character text field, Libelle, which is also the primary
 * key and is bound to m_Libelle; the constructor opens the recordset on it and CreerTable creates
 * it.
 */
#include "app/TblMotVide.h"

#include "platform/db/Database.h"

CTblMotVide::CTblMotVide(db::Database& database) : ProgramRecordset(database, Layout()) {}

const ProgramTableLayout& CTblMotVide::Layout() {
    using Field = ProgramField;
    static const ProgramTableLayout layout = [] {
        ProgramTableLayout table{"MotVide", {
            Field{"Libelle", db::FieldType::Text, 50, false, ProgramTable::Member(&CTblMotVide::m_Libelle)},
        }, {
            ProgramTable::PrimaryKey("Libelle"),
        }};
        return table;
    }();
    return layout;
}

bool CTblMotVide::CreerTable(db::Database& database, const CreationReport& report) {
    return ProgramTable::Create(database, Layout(), report);
}
