#pragma once

#include <string>

class CContexteEtude;

namespace cli {

class StreamUserInterface;

// Opens the questionnaire `path` in a run's context, whose user interface is `shown`. One that
// cannot be opened is said once on the error stream: the opening itself says why, and only where
// it said nothing do the tools add "Le questionnaire '...' ne peut pas être ouvert."
bool OpenQuestionnaire(CContexteEtude& context, const std::string& path, StreamUserInterface& shown);

} // namespace cli
