#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Message.h"

class CObjectifRedressement;
class CQuestionEtendue;

// What the weighting dialog refuses at OK, found by the same checks when a weighting is run: a
// run refuses it too, since values the analyst would be asked to type again are never rescaled
// in their place. Each cause has the dialog's sentence, about what is on screen, and the run's,
// which names the weighting and stops whatever asked for its weights.
class DefautRedressement {
public:
    enum class Cause {
        ValeurDesireeManquante, // the question, the modality
        ObjectifsMalTotalises,  // the question, the values' sum, the total they should reach
        ModaliteSansInterview,  // the question, the modality
        PoidsInitialInvalide,   // the question
    };

    DefautRedressement(Cause cause, std::vector<std::string> arguments)
        : m_cause(cause), m_arguments(std::move(arguments)) {}

    Cause GetCause() const { return m_cause; }
    Message PourLeDialogue() const;
    Message PourLeCalcul(const std::string& weightingName) const;

private:
    Cause m_cause;
    std::vector<std::string> m_arguments;
};

// The desired values of the targets that take part in the raking (those under a plain target
// take none): a value for every modality of a target's question; when `total` is positive, the
// values of each target adding up to the total its place gives it (`total` at the top, the
// desired value of its modality under a split target); with `observed`, no value wanted of a
// modality that nobody of the target's population answers (the observed values of the tree being
// counted). A target on a question that cannot take it, and what is under it, is not looked at:
// the run refuses it on its own, and the dialog keeps it as it is.
std::optional<DefautRedressement> VerifierObjectifs(const CObjectifRedressement& root, double total, bool observed);

// Initial weights as read at the interviews' level: none negative, missing or not a number. When
// they pass and `sum` is given, it receives their sum, added in pieces of a fixed cut (the same
// on any number of threads).
std::optional<DefautRedressement> VerifierPoidsInitiaux(const CQuestionEtendue& question,
                                                        std::span<const double> values, double* sum = nullptr);
