#pragma once

#include <cstdint>
#include <string>

#include "app/ProgramRecordset.h"

// The recordset of "MFW Compteur": one record per kind of number the program hands out itself
// (not through an AutoNumber key), holding the highest number it ever gave in this questionnaire.
class CTblCompteur : public ProgramRecordset {
public:
    explicit CTblCompteur(db::Database& database);

    static const ProgramTableLayout& Layout();
    // Whether the database has the table, by its exact name.
    static bool ExisteTable(const db::Database& database);
    // Creates the table when missing (see ProgramTable::Create).
    static bool CreerTable(db::Database& database, const CreationReport& report = {});

    std::string m_Nom;
    std::int32_t m_Valeur = 0;
};
