#pragma once

#include <cstdint>
#include <string>

#include "app/ContexteEtude.h"
#include "app/Redressement.h"
#include "recodes/ObjectifRedressement.h"

// A weighting that takes the weight question's values as they are (no target to rake to), named
// after the question; neither stored nor registered, and bound to no question until the caller
// binds it.
inline CRedressement WeightingByQuestion(CContexteEtude& context, const CQuestionEtendue& weight) {
    std::int32_t code = 0;
    std::string keys;
    std::int32_t recode = 0;
    CEnquete::DonnerReferenceQuestion(&weight, code, keys, recode);
    CObjectifRedressement root;
    CRedressement scheme;
    scheme.name = weight.name;
    scheme.definition = std::to_string(code) + "@" + keys + "@" + std::to_string(recode) + "~" +
                        root.EcrireDefinition(context, false, 0);
    return scheme;
}

// Registers that weighting in the context under the id given; answers the id.
inline std::int32_t WeightByQuestion(CContexteEtude& context, const CQuestionEtendue& weight, std::int32_t id) {
    CRedressement scheme = WeightingByQuestion(context, weight);
    scheme.id = id;
    context.MettreAJourRedressement(scheme);
    return id;
}
