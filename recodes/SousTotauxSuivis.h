#pragma once

#include <memory>
#include <string>

#include "recodes/CorrespondanceModalites.h"

class CRecodageModalite;

// A sub-total recode built on a recoded question, as an edit of that question's recode leaves
// it. Its nodes name the source's modalities by code, and a recoded question's modalities are
// coded by their position (1, 2, 3...; the no-answer and not-asked modalities keep -1 and -2):
// each node follows its modality to its new place, and a node whose modality the edit removed
// goes, with what stands under it. A sub-total whose every modality went goes too: it would count
// no one under the analyst's caption.
struct SousTotauxSuivis {
    // The recode as it follows; null when none of its nodes moved or went.
    std::unique_ptr<CRecodageModalite> recodage;
    // What became of its own modalities (its top-level nodes): a top-level node that went takes
    // its modality with it, and what selects the recode's modalities follows that in turn.
    CorrespondanceModalites propres{0, {}};
    // The caption of a sub-total that went with its every modality (the first one); empty when
    // there is none.
    std::string sousTotalVide;
};

SousTotauxSuivis SuivreSousTotaux(const CRecodageModalite& recode, const CorrespondanceModalites& source);
