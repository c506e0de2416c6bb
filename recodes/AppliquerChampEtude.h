#pragma once

#include <cstdint>
#include <string>

class CChampCondition;
class CContexteEtude;
class CEnquete;
class CQuestionEtendue;
class CVecteurDouble;

// Applying a study field to the weights of one level, describing its conditions, and creating
// study fields in bulk.

// Sets to 0.0 the weight of every unit of `level` that lies outside the study field `id`; the
// others keep their weight (weights are never raised). The id -1 ("Toutes les interviews")
// filters nothing.
//
// A field given by a formula keeps the units whose result is a number other than 0; the results
// belong to the interviews, and every unit of another level takes the result of the interview it
// belongs to (a unit without one fails). The formula is compiled at each application, so that a
// stored formula that no longer compiles (a question renamed or removed since) is found then.
//
// A field given by conditions: a slot that names no question holds for every unit; the others
// are joined by their connectors.
//
// False, the weights left as they were and the reason in `error`, when the field cannot be
// applied: an id that names no field of the survey (a request still naming a deleted field), a
// formula that does not compile or cannot read its answers (the message names the field, the
// error code and its position), a level whose records cannot be listed, or a condition whose
// question is no longer in the questionnaire (named by its stored code), whose answers cannot be
// read (a damaged question, a read error) or cannot be carried to the level (a loop question at
// a level above its loop), or, on a closed question, whose selection cannot stand for the
// condition: no modality selected, a position the question has not, a stored selection that is
// not a list of positions ("abc;", "1.5;"), or a recode whose stored definition did not read
// whole. The message then names the field, the condition, the question and the reason. Such a
// condition fails the field whatever its connectors. Never is a table computed on everyone, or on
// no one, in place of the field.
bool AppliquerChampEtude(std::int32_t id, int level, CVecteurDouble& weights, CEnquete& survey, std::string& error);

// The same written into `out` in one pass: each unit of `level` takes its weight in `source`
// (1.0 for every unit without a source) when it lies in the field, 0.0 otherwise. `out` holds as
// many units as the source, or keeps its size without one. On failure `out` is left unspecified.
bool CalculerPoidsChampEtude(std::int32_t id, int level, const CVecteurDouble* source, CVecteurDouble& out,
                             CEnquete& survey, std::string& error);

// The condition as the editing dialogs show it: "Si 'name' operator list" for a closed question,
// "Si 'name' operator " for a free numeric one (its bounds with the decimal separator the
// program shows), empty for no question or another kind. A condition bound to no question that
// still names one (its question is gone from the questionnaire) says so with the code it stores:
// "Question supprimée (code 3)".
std::string DecrireCondition(const CChampCondition& condition);

// One stored study field per modality of the closed question (codes -1 and -2 left out), named by
// the modality's short caption, with condition 1 "= (au moins une)" on that modality. A caption
// that a field already holds is followed by the question's name, then by a number, so that each
// name stands for one field. Each field is stored in the questionnaire database (when the survey
// has one) and added to the survey. Answers the number of fields stored; the user is told that
// number and the names that were changed.
int CreerChampsEtudeParModalite(CQuestionEtendue& question, CContexteEtude& context);
