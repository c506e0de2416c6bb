/*
 * Finds what in a survey depends on a question before it is deleted or changed, and what writes a
 * name before a question takes it, then words the confirmation the user answers. QuestionsRetirees
 * first widens the question into the set of questions that would go with it: a recode's carriers,
 * or a computed question and the recodes beneath it. Utilisateurs then scans the study fields,
 * recodes, weightings and computed questions for any use of that set. UtilisateursDuNom works on
 * written names instead, scanning complex field formulas and script definitions. The confirmation
 * functions turn either list into a message, and ConfirmerVariable and ConfirmerRecodage ask it
 * through the context's user interface.
 */
#include "variables/QuestionUsers.h"

#include <algorithm>
#include <memory>
#include <set>

#include "app/ChampEtude.h"
#include "app/ContexteEtude.h"
#include "app/Enquete.h"
#include "app/IdName.h"
#include "app/QuestionCalculee.h"
#include "app/QuestionEtendue.h"
#include "app/Recodage.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "formula/DecouperFormule.h"
#include "recodes/ObjectifRedressement.h"
#include "recodes/RecodeChecks.h"
#include "tabulation/Profil.h"
#include "variables/ConstructionVariable.h"
#include "variables/ScriptLexer.h"
#include "variables/SuperpositionSources.h"
#include "variables/VariableCalculee.h"

namespace {

using Removed = std::set<const CQuestionEtendue*>;

// The id of the first entry of the lists of study fields and weightings, which defines nothing.
constexpr std::int32_t kFixedEntry = -1;

// Pairs a kind of user with the string-table message that formats its name in the list; UserText
// looks the kind up here, so each kind this file pushes has one entry.
struct UserCaption {
    QuestionUser::Kind kind;
    int message;
};

constexpr UserCaption kUserTexts[] = {
    {QuestionUser::Kind::ChampEtude, StringTable::kUtilisateurChampEtude},
    {QuestionUser::Kind::Recodage, StringTable::kUtilisateurRecodage},
    {QuestionUser::Kind::Redressement, StringTable::kUtilisateurRedressement},
    {QuestionUser::Kind::QuestionCalculee, StringTable::kUtilisateurQuestionCalculee},
};

// Appends, in survey order, each question the recode is carried by, skipping those already in
// `out`, so that several recodes can fill one list without duplicates.
void AddCarriers(const CEnquete& survey, const CRecodage& recode, std::vector<const CQuestionEtendue*>& out) {
    for (int i = 0; i < survey.DonnerNbreQuestions(); ++i) {
        const CQuestionEtendue* question = survey.DonnerQuestion(i);
        if (recode.EstPortePar(*question) && std::find(out.begin(), out.end(), question) == out.end())
            out.push_back(question);
    }
}

// ---- Study fields ----

bool FormulaNames(CEnquete& survey, const std::string& formula, const Removed& removed) {
    // The formula is split against the survey, and the tokens produced are checked whatever error
    // the split reports; a question or modality token's code is taken as the index of a question
    // in the survey.
    std::vector<CValeurFormule> tokens;
    FormulaError error;
    DecouperFormule(formula, tokens, error, survey);
    return std::any_of(tokens.begin(), tokens.end(), [&](const CValeurFormule& token) {
        return (token.kind == CValeurFormule::kQuestion || token.kind == CValeurFormule::kModalite) &&
               removed.count(survey.DonnerQuestion(static_cast<int>(token.code))) != 0;
    });
}

// A field with a complex condition is judged by its formula text alone; otherwise by the questions
// of its slot conditions.
bool FieldUses(CEnquete& survey, const CChampEtude& field, const Removed& removed) {
    // Slots kept under a formula do not count: the formula decides alone.
    if (field.complexCondition)
        return FormulaNames(survey, field.complexConditionText, removed);
    // A slot with no question set cannot use a removed one and is passed over.
    return std::any_of(field.conditions.begin(), field.conditions.end(), [&](const CChampCondition& condition) {
        return condition.question != nullptr && removed.count(condition.question) != 0;
    });
}

// Each listed field is loaded by id; the fixed first entry and any field that fails to load are
// skipped.
void AddStudyFields(CEnquete& survey, const Removed& removed, std::vector<QuestionUser>& out) {
    std::vector<std::unique_ptr<CIdName>> fields;
    survey.DonnerListeChampsEtude(fields);
    for (const auto& entry : fields) {
        CChampEtude field;
        if (entry->id != kFixedEntry && survey.DonnerChampEtude(entry->id, field) && FieldUses(survey, field, removed))
            out.push_back({QuestionUser::Kind::ChampEtude, field.name});
    }
}

// ---- Recodes ----

bool IsSourceOf(const CQuestionEtendue& question, const CRecodage& recode) {
    // Both the code and the recode id must match, so a recoded question is told apart from the
    // plain question of the same code.
    return question.code == recode.sourceQuestionCode && question.recodeId == recode.sourceRecodeCode;
}

// Several questions can carry one recode, so `listed` keeps each recode id to name it once, in the
// order of its first carrying question.
void AddRecodes(const CEnquete& survey, const Removed& removed, std::vector<QuestionUser>& out) {
    std::set<std::int32_t> listed;
    for (int i = 0; i < survey.DonnerNbreQuestions(); ++i) {
        const CRecodage* recode = survey.DonnerQuestion(i)->GetRecodage();
        if (recode == nullptr || listed.count(recode->id) != 0)
            continue;
        const bool uses = std::any_of(removed.begin(), removed.end(),
                                      [&](const CQuestionEtendue* gone) { return IsSourceOf(*gone, *recode); });
        if (uses) {
            listed.insert(recode->id);
            out.push_back({QuestionUser::Kind::Recodage, recode->label});
        }
    }
}

// ---- Weightings ----

bool TargetsUse(const CObjectifRedressement& target, const Removed& removed) {
    // Walks the target tree depth first: a target uses the removed set when its own question is in
    // it or any sub-target's is.
    if (target.GetQuestion() != nullptr && removed.count(target.GetQuestion()) != 0)
        return true;
    for (int i = 0; i < target.DonnerNombreObjectifs(); ++i)
        if (TargetsUse(*target.DonnerObjectif(i), removed))
            return true;
    return false;
}

// Weightings are loaded by id like study fields, the fixed first entry and failed loads skipped.
void AddWeightings(CEnquete& survey, const Removed& removed, std::vector<QuestionUser>& out) {
    std::vector<std::unique_ptr<CIdName>> weightings;
    survey.DonnerListeRedressements(weightings);
    for (const auto& entry : weightings) {
        CRedressement weighting;
        if (entry->id == kFixedEntry || !survey.DonnerRedressement(entry->id, weighting))
            continue;
        // The weighting's values are read from the survey before its initial-weight question and
        // target tree are checked.
        weighting.LireValeurs(survey);
        const bool initial = weighting.initialWeightQuestion != nullptr &&
                             removed.count(weighting.initialWeightQuestion) != 0;
        if (initial || (weighting.GetRacine() != nullptr && TargetsUse(*weighting.GetRacine(), removed)))
            out.push_back({QuestionUser::Kind::Redressement, weighting.name});
    }
}

// ---- Computed questions ----

bool AnyRemoved(const std::vector<CQuestionEtendue*>& questions, const Removed& removed) {
    return std::any_of(questions.begin(), questions.end(),
                       [&](const CQuestionEtendue* question) { return removed.count(question) != 0; });
}

// Lexes the script in compiler mode against the survey and collects the question each token refers
// to.
std::vector<CQuestionEtendue*> ScriptQuestions(const CEnquete& survey, const std::string& script) {
    ScriptLexing lexing;
    LexerScript(script, ScriptLexer::kCompiler, survey, lexing);
    std::vector<CQuestionEtendue*> named;
    for (const CElementCompile& token : lexing.tokens)
        named.push_back(token.question);
    return named;
}

std::vector<CQuestionEtendue*> ProfileQuestions(const CProfil& profile) {
    std::vector<CQuestionEtendue*> questions;
    for (int i = 0; i < profile.GetCount(); ++i)
        questions.push_back(profile.GetQuestion(i));
    return questions;
}

// The questions a definition names beyond its two source questions.
std::vector<CQuestionEtendue*> NamedQuestions(const CEnquete& survey, const CQuestionCalculee& definition) {
    // Only a CVariableCalculee names questions beyond its sources; any other definition adds none.
    const auto* variable = dynamic_cast<const CVariableCalculee*>(&definition);
    if (variable == nullptr)
        return {};
    // Scripts are lexed, profile and entry-duration kinds list their profile's questions, and
    // superposition reads its sources from the captions and definition; every other kind names
    // only its two sources.
    switch (variable->kind) {
    case CVariableCalculee::kScript: return ScriptQuestions(survey, variable->definition);
    case CVariableCalculee::kProfil:
    case CVariableCalculee::kDureesSaisie: return ProfileQuestions(variable->GetProfil());
    case CVariableCalculee::kSuperposition:
        return SuperpositionSources::Lire(variable->themes, variable->definition, survey).questions;
    default: return {};
    }
}

// Scans in survey order; a computed question that is itself in the removed set is skipped, since
// it goes anyway. Its two source questions are added to the named ones before checking.
std::vector<CQuestionEtendue*> ComputedQuestionsUsing(const CEnquete& survey, const Removed& removed) {
    std::vector<CQuestionEtendue*> users;
    for (int i = 0; i < survey.DonnerNbreQuestions(); ++i) {
        CQuestionEtendue* question = survey.DonnerQuestion(i);
        const CQuestionCalculee* definition = question->GetQuestionCalculee();
        if (definition == nullptr || removed.count(question) != 0)
            continue;
        std::vector<CQuestionEtendue*> used = NamedQuestions(survey, *definition);
        used.push_back(definition->source1);
        used.push_back(definition->source2);
        if (AnyRemoved(used, removed))
            users.push_back(question);
    }
    return users;
}

void AddComputedQuestions(const CEnquete& survey, const Removed& removed, std::vector<QuestionUser>& out) {
    for (const CQuestionEtendue* question : ComputedQuestionsUsing(survey, removed))
        out.push_back({QuestionUser::Kind::QuestionCalculee, question->name});
}

// Formats the user's name through the message of its kind, e.g. a recode user through
// kUtilisateurRecodage.
std::string UserText(const QuestionUser& user) {
    const auto found = std::find_if(std::begin(kUserTexts), std::end(kUserTexts),
                                    [&](const UserCaption& text) { return text.kind == user.kind; });
    return StringTable::Format(Message(found->message, {user.name}));
}

// Users are joined with ", " in the order they were found.
std::string UserList(const std::vector<QuestionUser>& users) {
    std::string list;
    for (const QuestionUser& user : users)
        list += (list.empty() ? "" : ", ") + UserText(user);
    return list;
}

// ---- Names written in formulas and scripts ----

using Names = std::vector<std::string>;

bool Among(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A formula's "??NAME:N??" stands for a modality of NAME as soon as a question bears that name.
bool FormulaWrites(CEnquete& survey, const std::string& formula, const Names& names) {
    // A reference matches a name whole, or by what lies before its last colon: "Q1:3" with the
    // name "Q1" finds the colon at 2 and matches on "Q1".
    for (const std::string& reference : ReferencesEcrites(formula, survey)) {
        const std::size_t colon = reference.rfind(':');
        if (Among(names, reference) || (colon != std::string::npos && Among(names, reference.substr(0, colon))))
            return true;
    }
    return false;
}

// Unlike formulas, a script reference must equal a name whole.
bool ScriptWrites(CEnquete& survey, const std::string& script, const Names& names) {
    const Names written = ReferencesEcrites(script, survey);
    return std::any_of(written.begin(), written.end(),
                       [&](const std::string& reference) { return Among(names, reference); });
}

// Only fields with a complex condition are checked: their slot conditions point at questions, not
// at written names.
void AddFormulaFieldsWriting(CEnquete& survey, const Names& names, std::vector<QuestionUser>& out) {
    std::vector<std::unique_ptr<CIdName>> fields;
    survey.DonnerListeChampsEtude(fields);
    for (const auto& entry : fields) {
        CChampEtude field;
        if (entry->id != kFixedEntry && survey.DonnerChampEtude(entry->id, field) && field.complexCondition &&
            FormulaWrites(survey, field.complexConditionText, names))
            out.push_back({QuestionUser::Kind::ChampEtude, field.name});
    }
}

// `except` is passed over so that the edited question's own script does not count as writing its
// new name.
void AddScriptsWriting(CEnquete& survey, const Names& names, const CQuestionEtendue* except,
                       std::vector<QuestionUser>& out) {
    for (int i = 0; i < survey.DonnerNbreQuestions(); ++i) {
        const CQuestionEtendue* question = survey.DonnerQuestion(i);
        const auto* variable = dynamic_cast<const CVariableCalculee*>(question->GetQuestionCalculee());
        if (question != except && variable != nullptr && variable->kind == CVariableCalculee::kScript &&
            ScriptWrites(survey, variable->definition, names))
            out.push_back({QuestionUser::Kind::QuestionCalculee, question->name});
    }
}

// No message means nothing to confirm, which counts as accepted; otherwise the user's yes or no
// decides.
bool Accepted(CContexteEtude& context, const std::optional<Message>& question) {
    return !question || context.GetUserInterface().AskYesNo(*question);
}

} // namespace

namespace QuestionUsers {

// For a recoded question, the set is the carriers of its recode and of every recode built on it.
// For a computed question found in the survey, it is the question itself plus the carriers of the
// recodes of the questions that follow it at a greater depth: at index 4 and depth 1, questions 5
// and 6 at depth 2 are scanned and the scan stops at 7, at depth 1. Any other question gives an
// empty set.
std::vector<const CQuestionEtendue*> QuestionsRetirees(const CEnquete& survey, const CQuestionEtendue& question) {
    std::vector<const CQuestionEtendue*> removed;
    if (const CRecodage* recode = question.GetRecodage()) {
        AddCarriers(survey, *recode, removed);
        for (const CRecodage* built : survey.DonnerRecodagesConstruitsSur(*recode))
            AddCarriers(survey, *built, removed);
        return removed;
    }
    int index = -1;
    if (question.GetQuestionCalculee() == nullptr || !survey.TrouverIndexQuestion(&question, index))
        return removed;
    removed.push_back(&question);
    for (int i = index + 1; i < survey.DonnerNbreQuestions() && survey.DonnerQuestion(i)->depth > question.depth; ++i)
        if (const CRecodage* recode = survey.DonnerQuestion(i)->GetRecodage())
            AddCarriers(survey, *recode, removed);
    return removed;
}

// An empty removed set has no users; otherwise they come as study fields, then recodes, weightings
// and computed questions.
std::vector<QuestionUser> Utilisateurs(CEnquete& survey, const CQuestionEtendue& question) {
    const std::vector<const CQuestionEtendue*> taken = QuestionsRetirees(survey, question);
    const Removed removed(taken.begin(), taken.end());
    std::vector<QuestionUser> users;
    if (removed.empty())
        return users;
    AddStudyFields(survey, removed, users);
    AddRecodes(survey, removed, users);
    AddWeightings(survey, removed, users);
    AddComputedQuestions(survey, removed, users);
    return users;
}

// The computed-question part of Utilisateurs alone, answering the questions themselves rather than
// their names.
std::vector<CQuestionEtendue*> QuestionsCalculeesUtilisatrices(const CEnquete& survey,
                                                               const CQuestionEtendue& question) {
    const std::vector<const CQuestionEtendue*> taken = QuestionsRetirees(survey, question);
    return ComputedQuestionsUsing(survey, Removed(taken.begin(), taken.end()));
}

// Always answers a message: the plain deletion question when nothing uses the question, else the
// one that lists its users.
Message Confirmation(CEnquete& survey, const CQuestionEtendue& question) {
    const std::vector<QuestionUser> users = Utilisateurs(survey, question);
    if (users.empty())
        return Message(StringTable::kSupprimerQuestion);
    return Message(StringTable::kSupprimerQuestionUtilisee, {UserList(users)});
}

// Unlike Confirmation, nothing to ask (nullopt) when the question has no users.
std::optional<Message> ConfirmationModification(CEnquete& survey, const CQuestionEtendue& question) {
    const std::vector<QuestionUser> users = Utilisateurs(survey, question);
    if (users.empty())
        return std::nullopt;
    return Message(StringTable::kModifierQuestionUtilisee, {UserList(users)});
}

// No names, no users; fields are scanned before scripts, and `except` only spares scripts.
std::vector<QuestionUser> UtilisateursDuNom(CEnquete& survey, const std::vector<std::string>& names,
                                            const CQuestionEtendue* except) {
    std::vector<QuestionUser> users;
    if (names.empty())
        return users;
    AddFormulaFieldsWriting(survey, names, users);
    AddScriptsWriting(survey, names, except, users);
    return users;
}

// The names the edited question's own removed set already bears are not conflicts and are skipped,
// as is a name given twice. Each name is checked alone so that only the names actually written are
// quoted; users found for several names are listed once. The names are joined with "', '", so "A"
// and "B" give "A', 'B".
std::optional<Message> ConfirmationNom(CEnquete& survey, const std::vector<std::string>& names,
                                       const CQuestionEtendue* edited) {
    std::vector<const CQuestionEtendue*> own;
    if (edited != nullptr)
        own = QuestionsRetirees(survey, *edited);
    std::vector<std::string> taken;
    std::vector<QuestionUser> users;
    for (const std::string& name : names) {
        const bool borne = std::any_of(own.begin(), own.end(),
                                       [&](const CQuestionEtendue* question) { return question->name == name; });
        if (borne || Among(taken, name))
            continue;
        const std::vector<QuestionUser> writing = UtilisateursDuNom(survey, {name}, edited);
        if (writing.empty())
            continue;
        taken.push_back(name);
        for (const QuestionUser& user : writing)
            if (std::find(users.begin(), users.end(), user) == users.end())
                users.push_back(user);
    }
    if (users.empty())
        return std::nullopt;
    std::string quoted;
    for (const std::string& name : taken)
        quoted += (quoted.empty() ? "" : "', '") + name;
    return Message(StringTable::kNomQuestionEmploye, {quoted, UserList(users)});
}

// The label's name is confirmed first; a new variable, or an edit that would store the same
// definition, needs no second question, otherwise the modification confirmation is asked.
bool ConfirmerVariable(CContexteEtude& context, const PartiesVariable& parts, const CQuestionEtendue* edited) {
    if (!Accepted(context, ConfirmationNom(context, {parts.label}, edited)))
        return false;
    return edited == nullptr || !CConstructionVariable::ChangeraitDefinition(*edited, parts) ||
           Accepted(context, ConfirmationModification(context, *edited));
}

// The names the recode would give its questions are confirmed first; an edit whose stored recode
// has the same record skips the modification confirmation.
bool ConfirmerRecodage(CContexteEtude& context, const std::string& label, const CRecodage& recode,
                       const CQuestionEtendue* edited) {
    if (!Accepted(context, ConfirmationNom(context, RecodeChecks::NomsQuestions(context, label, recode), edited)))
        return false;
    if (edited == nullptr)
        return true;
    const CRecodage* stored = edited->GetRecodage();
    return (stored != nullptr && stored->MemeEnregistrement(recode)) ||
           Accepted(context, ConfirmationModification(context, *edited));
}

} // namespace QuestionUsers
