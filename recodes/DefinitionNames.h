#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/IdName.h"
#include "app/Message.h"

class CEnquete;

// A name that a request or a dialog gives stands for one study field, or one weighting, or for
// none of them ("Toutes les interviews", "Aucun redressement", the first entry of each list).
// Requests keep the name (portfolios, archives, qesrun's request lines), so a name two
// definitions hold, or the caption of "none" held by a definition, could only be resolved by
// guessing: every reader asks here, and such a name is refused, naming every definition it could
// stand for. What is stored under a name goes through RefuseName, so a questionnaire written
// from now on never holds such a name; an older one may, and keeps it until the analyst renames.
// Two names that differ only by their capitals or by blanks at their ends look the same in a
// list: nothing is stored under a name that differs so from another's. A name is looked for as
// written first, so that one a file holds with its blanks is still found, then without the blanks
// at its ends, as the dialogs store it; capitals count, as requests have always written them.
namespace DefinitionNames {

enum class Kind { StudyField, Weighting };

struct Lookup {
    enum class Outcome {
        Found,      // `entry` is the one definition, or the entry -1 and the caption for none
        Unknown,    // no definition holds the name (the caller says so in its own words)
        Unreadable, // the survey's list could not be read: `refusal` holds the reason
        Ambiguous,  // several stand for it: `refusal` names each
    };
    Outcome outcome = Outcome::Unknown;
    CIdName entry{-1, {}};
    Message refusal;
};

// The caption of the first entry of the kind's list, which stands for no definition: "Toutes les
// interviews", "Aucun redressement".
std::string CaptionOfNone(Kind kind);

// The name without the blanks at its ends, as an analyst's name is stored.
std::string Trimmed(const std::string& name);

// The definition of that name: the names as written first, then without the blanks at their
// ends; the first of these that any definition answers decides.
// The caption of none answers the entry -1 while no definition holds it.
Lookup Find(CEnquete& survey, Kind kind, const std::string& name);

// Why the definition of id `ownId` (0 for one not stored yet) cannot be stored under `name`: an
// empty name or the caption of none, which stand for no definition; a name another definition
// of the kind holds, or one that differs from it only by its capitals or blanks at its ends.
// Nothing when it can.
std::optional<Message> RefuseName(CEnquete& survey, Kind kind, const std::string& name, std::int32_t ownId);

// The first of `wanted` under which a new definition can be stored; when none can, the last
// followed by a blank and the first number from 2 that makes it one.
std::string FreeName(CEnquete& survey, Kind kind, const std::vector<std::string>& wanted);

} // namespace DefinitionNames
