#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Message.h"

class CChampEtude;
class CContexteEtude;

// Storing, deleting and copying study fields: what the study-field dialogs and the bulk commands
// do to the questionnaire database ("MFW ChampEtude") and to the survey's list together, so that
// the two never disagree.

// Stores the field (a new one, id 0, receives its key) and puts it in the survey's list, which
// drops the weights computed with its former definition. A survey without a questionnaire file
// keeps its fields in memory, numbered after the largest key it has. False, with the reason in
// `error` and the survey's list unchanged, for a name that DefinitionNames::RefuseName refuses,
// or when the record cannot be written.
bool EnregistrerChampEtude(CChampEtude& field, CContexteEtude& context, std::string& error);

// A name a command that makes fields in bulk wanted, and the name it gave instead.
struct NomRemplace {
    std::string voulu;
    std::string donne;
};

// Stores a new field (id 0) made in bulk under the first name of `wanted` that no field holds,
// else a numbered one (DefinitionNames::FreeName); a name other than the first wanted is
// appended to `renamed` once the field is stored. As EnregistrerChampEtude otherwise.
bool EnregistrerNouveauChampEtude(CChampEtude& field, const std::vector<std::string>& wanted,
                                  CContexteEtude& context, std::string& error, std::vector<NomRemplace>& renamed);

// What the analyst is told after a bulk command: how many fields were stored and, when names
// were taken, which names they were given instead.
Message MessageChampsEtudeCrees(int stored, const std::vector<NomRemplace>& renamed);

// Deletes the field's record (a field never stored, id 0, has none) and its entry in the survey.
// When it was the study's default field, the default becomes -1 "Toutes les interviews": the
// requests still naming it then find it missing rather than computing on another population.
// False, with the database's text and nothing changed, when the record cannot be deleted.
bool EffacerChampEtude(std::int32_t id, CContexteEtude& context, std::string& error);

// "Copier boucle": one new field per iteration of the loop of the one condition of `model` whose
// question is asked in a loop. Each iteration's question (the question of the same code and
// recode asked once per interview, in survey order) takes that condition's place, with its kind,
// modalities and bounds; the copy is named "NAME - n", n counting the fields stored from 1 (a
// name another field holds is numbered further, and the analyst is told), and keeps the model's
// description, formula and connectors. The model itself is not changed.
//
// Refused, with a message to the user and nothing stored, for a model without a name, or whose
// conditions name no question asked in a loop, or more than one. Otherwise the user is told how
// many fields were stored, or, when none was, why: the loop's question has no copy per iteration
// asked once per interview, or the database refused them (its text); they are appended to `created` (with their keys) in creation order.
// Answers the number stored.
int CopierChampEtudeBoucle(const CChampEtude& model, CContexteEtude& context,
                           std::vector<CChampEtude>& created);
