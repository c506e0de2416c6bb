#pragma once

#include <cstdint>

namespace db {
class Database;
}

// The numbers of computed variables (the variable numbered n is the question -n). Unlike the
// other definitions, whose keys the database numbers, the program gives these numbers itself; a
// number once given is never given again in the questionnaire, so that what still refers to a
// deleted variable (a study field, a weighting, a list, its answer fields) never comes to name a
// newcomer. The questionnaire keeps the highest number ever given ("MFW Compteur"), so that
// deleting the highest variable does not lower it.
namespace VariableNumbers {

// The highest number given in the questionnaire: the kept one, and every number its stored
// definitions mention, so that a file written before the number was kept (or by a program that
// does not keep it) counts as given every number still referred to: the variables' own numbers
// and source questions, the questions of study-field conditions, recodes, weightings and lists,
// and the answer fields of the response tables. 0 when none. Tables or fields that are missing
// are passed over. Raises db::DbException on a database error.
std::int32_t PlusHautDonne(db::Database& database);

// Records `number` as given (a higher one kept stays), creating the table when missing; written
// inside the caller's transaction. Raises db::DbException on a database error.
void Retenir(db::Database& database, std::int32_t number);

} // namespace VariableNumbers
