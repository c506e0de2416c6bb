#pragma once

#include <cstdint>
#include <string>

class CContexteEtude;
class CVecteurDouble;

// Rakes the weighting `weightingId` of the survey into weights and carries them to the units of
// level `levelIndex` (0: the interviews). True when weights were produced, converged or not; the
// vector then holds one weight per unit of the level. When raking does not converge the message
// naming the question adjusted most often (or, when the last adjustments held weights at
// MinWeight or MaxWeight times the mean weight, the question and the bound that held them) is
// shown and also left in `errorText`.
//
// False, with one sentence naming the weighting and why in `errorText` and `weights` untouched,
// when the scheme cannot be applied as it was defined: it is unknown or its stored definition
// does not read whole; a target's question or recode, or the initial-weight question, is no
// longer in the questionnaire (named by its stored codes) or cannot be read at the interviews'
// level; a target's question is no longer closed with one answer; what the weighting dialog
// refuses at OK (a modality without desired value, values that do not add up to the total their
// place gives when the scheme has a total, an initial weight negative or missing); targets
// raking cannot meet (negative values, a wanted modality nobody answers); initial weights all 0.
// Never are the analyst's values rescaled, nor a part of the scheme left out, in its place.
bool CalculerRedressement(std::int32_t weightingId, int levelIndex, CVecteurDouble& weights, std::string& errorText,
                          CContexteEtude& context);
