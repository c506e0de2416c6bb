#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Message.h"

class CContexteEtude;
class CEnquete;
class CQuestionEtendue;
class CRecodage;
struct PartiesVariable;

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
// with every question of its recode (one per loop instance) and of the recodes built on it,
// down the chain. Nothing for another question.
std::vector<const CQuestionEtendue*> QuestionsRetirees(const CEnquete& survey, const CQuestionEtendue& question);

// The definitions that use one of those questions, each once, in the order study fields (their
// conditions, or their formula when they are defined by one), recodes (those made from it, which
// go with a computed question), weightings (a target's question or the initial-weight question),
// computed questions (their source questions, the questions of their profile or superposition,
// the questions their script names); within a kind, in the survey's order. Definitions that go
// with the deletion themselves are not counted as computed questions.
std::vector<QuestionUser> Utilisateurs(CEnquete& survey, const CQuestionEtendue& question);

// The computed questions among those users, in the survey's order: what reads the question's
// answers, and must be built again when they change.
std::vector<CQuestionEtendue*> QuestionsCalculeesUtilisatrices(const CEnquete& survey,
                                                               const CQuestionEtendue& question);

// The question put before deleting: "Souhaitez-vous vraiment supprimer cette question ?" when
// nothing uses it; otherwise the same question after "Cette question est utilisée par : " and the
// users, such as "champ d'étude 'Âgés'".
Message Confirmation(CEnquete& survey, const CQuestionEtendue& question);

// ---- Before a question is edited ----

// The question put before an edit of the question (a computed question's definition, a recode)
// is saved, when definitions are built on it (Utilisateurs): "Cette question est utilisée par :
// ..." and whether to save. None when nothing is built on it.
std::optional<Message> ConfirmationModification(CEnquete& survey, const CQuestionEtendue& question);

// ---- Before a question takes a name ----

// Formula fields and scripts name questions by name, so a question that takes a name such a
// definition writes becomes what that definition stands for (it referred to nothing, or to
// another question). The definitions that write one of `names`: the study fields given by a
// formula (a reference to the name, or to one of its modalities), then the computed questions
// given by a script, other than `except`; in the survey's order, each once.
std::vector<QuestionUser> UtilisateursDuNom(CEnquete& survey, const std::vector<std::string>& names,
                                            const CQuestionEtendue* except = nullptr);

// The question put before a question takes `names` (the names a new or renamed computed
// question, or a recode's questions, would bear): the names and the definitions that write them,
// and whether to go on. None when no definition writes one of them; a name one of the edited
// question's own questions bears already (QuestionsRetirees) changes nothing and is not asked
// about.
std::optional<Message> ConfirmationNom(CEnquete& survey, const std::vector<std::string>& names,
                                       const CQuestionEtendue* edited);

// What the dialogs ask before they build: the name, then (for an edit) the users, when the edit
// would store another definition than the stored one (CConstructionVariable::ChangeraitDefinition,
// CRecodage::MemeEnregistrement): an edit accepted as it was opened asks nothing. False when the
// analyst answers "Non" to one of them; nothing has been changed then. True without a question.
bool ConfirmerVariable(CContexteEtude& context, const PartiesVariable& parts, const CQuestionEtendue* edited);
bool ConfirmerRecodage(CContexteEtude& context, const std::string& label, const CRecodage& recode,
                       const CQuestionEtendue* edited);

} // namespace QuestionUsers
