/*
 * Defines the "MFW Compteur" layout: a 50-character text Nom as primary key and a long Valeur,
 * bound to CTblCompteur's members; the constructor, ExisteTable and CreerTable all work from this
 * one layout.
 */
#include "app/TblCompteur.h"

#include "app/DBQuestionnaire.h"
#include "platform/db/Database.h"

CTblCompteur::CTblCompteur(db::Database& database) : ProgramRecordset(database, Layout()) {}

const ProgramTableLayout& CTblCompteur::Layout() {
    using Field = ProgramField;
    // A function-local static, built on the first call and then shared, so every caller sees the
    // same layout.
    static const ProgramTableLayout layout = [] {
        ProgramTableLayout table{"MFW Compteur", {
            Field{"Nom", db::FieldType::Text, 50, false, ProgramTable::Member(&CTblCompteur::m_Nom)},
            Field{"Valeur", db::FieldType::Long, 4, false, ProgramTable::Member(&CTblCompteur::m_Valeur)},
        }, {
            ProgramTable::PrimaryKey("Nom"),
        }};
        return table;
    }();
    return layout;
}

bool CTblCompteur::ExisteTable(const db::Database& database) {
    return CDBQuestionnaire::ExisteTable(database, Layout().name);
}

bool CTblCompteur::CreerTable(db::Database& database, const CreationReport& report) {
    return ProgramTable::Create(database, Layout(), report);
}
