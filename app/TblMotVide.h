#pragma once

#include <cstdint>
#include <string>

#include "app/ProgramRecordset.h"

// The recordset of "MotVide", the stop words of the library database. The table is made with
// the library (CBibliotheque); a library that lacks it is not repaired behind the analyst's back.
class CTblMotVide : public ProgramRecordset {
public:
    explicit CTblMotVide(db::Database& database);

    static const ProgramTableLayout& Layout();
    // Creates the table when missing (see ProgramTable::Create).
    static bool CreerTable(db::Database& database, const CreationReport& report = {});

    std::string m_Libelle;
};
