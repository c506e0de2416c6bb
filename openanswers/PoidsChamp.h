#pragma once

#include <cstdint>
#include <vector>

#include "app/Message.h"

class CContexteEtude;

// Which units of a level a study field keeps, read as the tables read it (the survey's weight
// cache, no weighting): the open-answer tables count the answers of those units only, so that a
// dictionary, a segment inventory or a listing computed on a field follows it as a table does.
namespace PoidsChamp {

// The pseudo-field "Toutes les interviews", which keeps every unit.
constexpr std::int32_t kToutesLesInterviews = -1;

// One weight per unit of the level, 0 for a unit the field leaves out (1 otherwise). False, with
// the reason, when the field cannot be applied.
bool Donner(CContexteEtude& survey, std::int32_t studyField, int level, std::vector<double>& weights,
            Message& error);

// Whether the unit `index` is kept by the weights above (a unit past their end is not).
inline bool Garde(const std::vector<double>& weights, std::size_t index) {
    return index < weights.size() && weights[index] > 0.0;
}

} // namespace PoidsChamp
