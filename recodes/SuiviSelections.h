#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ChampEtude.h"
#include "app/Message.h"
#include "app/Recodage.h"
#include "app/Redressement.h"

class CEnquete;
class CorrespondanceModalites;

// The definitions that select modalities of a recoded question by position, as an edit of the
// recode makes them: copies of the survey's study fields, weightings and of the recodes built on
// the recoded question, to be stored with the recode. Beside them, by id, those the edit leaves
// to be defined again.
struct SelectionsSuivies {
    std::vector<CChampEtude> champs;
    std::vector<CRedressement> redressements;
    std::vector<std::unique_ptr<CRecodage>> recodages;
    // Fields of which a condition selected modalities and selects none now: refused when applied.
    std::set<std::int32_t> champsSansSelection;
    // Weightings with a target on the question whose modalities were removed or added: their
    // desired values no longer stand for the question's modalities.
    std::set<std::int32_t> redressementsARedefinir;
    // Recodes built on the question that lost a sub-total with its every modality: its caption.
    std::map<std::int32_t, std::string> sousTotauxVides;

    bool Vide() const { return champs.empty() && redressements.empty() && recodages.empty(); }
};

// Every study field, weighting and recode of the survey that selects modalities of the questions
// made by the recode `recodeId` of the question `questionCode` (in every loop instance), as the
// correspondence moves them. A condition keeps its moved modalities selected, in its own order,
// and drops the removed ones. A weighting's target on such a question takes each desired value to
// its modality's new place and drops the removed ones; a new modality has no desired value stored,
// and under a target split by its modalities the targets nested in a modality move with it, a
// removed modality's go, and a new modality gets a population node; such a weighting is also to be
// defined again. A sub-total recode built on the question follows as SuivreSousTotaux says, and
// what selects its own modalities follows in turn, down the chain of recodes. Answers only the
// definitions that change or are to be defined again; a field given by a formula keeps its
// conditions as stored, a weighting whose text cannot be read whole and a recode whose stored
// definition did not read whole are left as they are.
SelectionsSuivies SuivreSelections(CEnquete& survey, std::int32_t questionCode, std::int32_t recodeId,
                                   const CorrespondanceModalites& correspondance);

// What the analyst is told once they are stored: the recode's label, then each definition that
// followed its modalities, saying which are to be defined again.
Message MessageSelectionsSuivies(const std::string& recodeLabel, const SelectionsSuivies& followed);
