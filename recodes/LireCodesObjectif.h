#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDataAccess;
class CEnquete;
class CQuestionEtendue;

// The answers of a weighting target's question, as the dialog counts them and the raking weighs
// them: the modality index each interview answers (a negative code for none), one per interview.
// False, with the reason as a sentence in `reason`, when the question is not one of the
// interviews' or its answers cannot be read whole (a damaged question, a read error).
bool LireCodesObjectif(CQuestionEtendue& question, CDataAccess& access, const CEnquete& survey,
                       std::vector<std::int16_t>& codes, std::string& reason);
