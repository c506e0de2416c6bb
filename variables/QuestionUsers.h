#pragma once

#include <string>
#include <vector>

#include "app/Message.h"

class CEnquete;
class CQuestionEtendue;

// What uses a derived question the analyst is about to delete (a computed question, or a
// recoded question with every question its recode makes): the study fields, recodes, weightings
// and computed questions whose definitions name it. After the deletion those definitions refer
// to a question that is gone, so the prompt names them before anything is deleted.
struct QuestionUser {
    enum class Kind { ChampEtude, Recodage, Redressement, QuestionCalculee };
    Kind kind = Kind::ChampEtude;
    std::string name;

    bool operator==(const QuestionUser&) const = default;
};

namespace QuestionUsers {

// The questions that deleting the question takes away: a computed question with the recoded
// questions made from it (they stand right after it, deeper in the tree); a recoded question
// with every question of its recode (one per loop instance). Nothing for another question.
std::vector<const CQuestionEtendue*> QuestionsRetirees(const CEnquete& survey, const CQuestionEtendue& question);

// The definitions that use one of those questions, each once, in the order study fields (their
// conditions, or their formula when they are defined by one), recodes (those made from it, which
// go with a computed question), weightings (a target's question or the initial-weight question),
// computed questions (their source questions, the questions of their profile or superposition,
// the questions their script names); within a kind, in the survey's order. Definitions that go
// with the deletion themselves are not counted as computed questions.
std::vector<QuestionUser> Utilisateurs(CEnquete& survey, const CQuestionEtendue& question);

// The question put before deleting: "Souhaitez-vous vraiment supprimer cette question ?" when
// nothing uses it; otherwise the same question after "Cette question est utilisée par : " and the
// users, such as "champ d'étude 'Âgés'".
Message Confirmation(CEnquete& survey, const CQuestionEtendue& question);

} // namespace QuestionUsers
