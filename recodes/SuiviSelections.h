#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ChampEtude.h"
#include "app/Message.h"
#include "app/Redressement.h"

class CEnquete;
class CorrespondanceModalites;

// The study fields and weightings that select modalities of a recoded question by position, as
// an edit of the recode makes them: copies of the survey's, to be stored with the recode.
struct SelectionsSuivies {
    std::vector<CChampEtude> champs;
    std::vector<CRedressement> redressements;

    bool Vide() const { return champs.empty() && redressements.empty(); }
};

// Every study field and weighting of the survey that selects modalities of the questions made by
// the recode `recodeId` of the question `questionCode` (in every loop instance), as the
// correspondence moves them. A condition keeps its moved modalities selected, in its own order,
// and drops the removed ones. A weighting's target on such a question takes each desired value to
// its modality's new place and drops the removed ones; a new modality has no desired value stored
// (it takes its observed count when the scheme is read), and under a target split by its
// modalities the targets nested in a modality move with it, a removed modality's go, and a new
// modality gets a population node. Answers only the definitions that change; a field given by a
// formula keeps its conditions as stored, and a weighting whose text cannot be read whole is left
// as it is.
SelectionsSuivies SuivreSelections(CEnquete& survey, std::int32_t questionCode, std::int32_t recodeId,
                                   const CorrespondanceModalites& correspondance);

// What the analyst is told once they are stored: the recode's label, then each definition that
// followed its modalities.
Message MessageSelectionsSuivies(const std::string& recodeLabel, const SelectionsSuivies& followed);
