/*
 * Stores, deletes and copies study fields, keeping the questionnaire database and the survey's
 * list in step. Each change goes to the database first, unless the survey has no base path and
 * keeps its fields only in memory, and the list changes only once that write succeeded. New names
 * come from DefinitionNames. The loop copy finds the one condition asked in a loop, stores one
 * numbered field per interview-level question of the same code and recode, and reports through
 * MessageChampsEtudeCrees. Storing and deleting also keep the study's default field code and label
 * in step.
 */
#include "recodes/StockageChampsEtude.h"

#include "app/ChampEtude.h"
#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "recodes/DefinitionNames.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::int32_t kAllInterviews = -1;
constexpr int kInterviewLevel = 0;

bool InMemoryOnly(const CContexteEtude& context) {
    return context.DonnerCheminBase().empty();
}

// One past the largest key in the list: keys 3 and 7 give 8, and an empty list gives 1.
std::int32_t NextKeyInMemory(const CContexteEtude& context) {
    std::int32_t largest = 0;
    for (const auto& existing : context.studyFields)
        largest = std::max(largest, existing->id);
    return largest + 1;
}

// A condition without a question is never in a loop; otherwise it is in one when its question is
// not at the interview level.
bool AskedInLoop(const CChampCondition& condition, const CContexteEtude& context) {
    return condition.question != nullptr && !EstDansNiveau(*condition.question, kInterviewLevel, context);
}

// The slot of the one condition asked in a loop; none (after telling the user) when there is no
// such condition or more than one.
std::optional<std::size_t> LoopCondition(const CChampEtude& model, CContexteEtude& context) {
    std::optional<std::size_t> found;
    for (std::size_t slot = 0; slot < model.conditions.size(); ++slot) {
        if (!AskedInLoop(model.conditions[slot], context))
            continue;
        // A second loop condition refuses the copy even though one was found, since only one
        // condition can take each iteration's place.
        if (found) {
            context.GetUserInterface().ShowMessage(Message(StringTable::kUneSeuleConditionAutreNiveau),
                                                   UserInterface::Icon::Warning);
            return std::nullopt;
        }
        found = slot;
    }
    if (!found)
        context.GetUserInterface().ShowMessage(Message(StringTable::kConditionAutreNiveauRequise),
                                               UserInterface::Icon::Warning);
    return found;
}

bool IsIterationOf(const CQuestionEtendue& candidate, const CQuestionEtendue& loopQuestion,
                   const CContexteEtude& context) {
    // An iteration is a question of the loop question's code and recode that is itself asked at
    // the interview level.
    return candidate.code == loopQuestion.code && candidate.recodeId == loopQuestion.recodeId &&
           EstDansNiveau(candidate, kInterviewLevel, context);
}

} // namespace

bool EnregistrerChampEtude(CChampEtude& field, CContexteEtude& context, std::string& error) {
    // The name is checked before anything is written, so a refused name leaves the database and
    // the list untouched.
    if (const auto refused =
            DefinitionNames::RefuseName(context, DefinitionNames::Kind::StudyField, field.name, field.id)) {
        error = StringTable::Format(*refused);
        return false;
    }
    if (InMemoryOnly(context)) {
        // Only a new field gets a key here; a stored one keeps its id.
        if (field.id == 0)
            field.id = NextKeyInMemory(context);
    } else {
        CDBQuestionnaire file(context, &context.GetUserInterface());
        if (!file.SaveSubPopulation(field)) {
            error = file.GetLastError();
            return false;
        }
    }
    // The list changes only after a successful write, or in memory only.
    context.MettreAJourChampEtude(field);
    // The study's default keeps the name it is shown with.
    if (context.universeCode == field.id)
        context.universeLabel = field.name;
    return true;
}

bool EnregistrerNouveauChampEtude(CChampEtude& field, const std::vector<std::string>& wanted,
                                  CContexteEtude& context, std::string& error, std::vector<NomRemplace>& renamed) {
    // The id is reset so the field is always stored as a new one, whatever the caller's copy held.
    field.id = 0;
    field.name = DefinitionNames::FreeName(context, DefinitionNames::Kind::StudyField, wanted);
    if (!EnregistrerChampEtude(field, context, error))
        return false;
    // The rename is recorded only once the field is stored, and only when it was given something
    // other than the first wanted name.
    if (!wanted.empty() && field.name != wanted.front())
        renamed.push_back({wanted.front(), field.name});
    return true;
}

Message MessageChampsEtudeCrees(int stored, const std::vector<NomRemplace>& renamed) {
    if (renamed.empty())
        return Message(StringTable::kChampsEtudeCrees, {std::to_string(stored)});
    std::string changes;
    for (const NomRemplace& name : renamed)
        changes += (changes.empty() ? "" : ", ") +
                   StringTable::Format(Message(StringTable::kNomRemplace, {name.voulu, name.donne}));
    return Message(StringTable::kChampsEtudeCreesRenommes, {std::to_string(stored), changes});
}

bool EffacerChampEtude(std::int32_t id, CContexteEtude& context, std::string& error) {
    // A field with id 0 was never stored, so only its entry in the list is removed.
    if (id != 0 && !InMemoryOnly(context)) {
        CDBQuestionnaire file(context, &context.GetUserInterface());
        if (!file.DeleteSubPopulation(id)) {
            error = file.GetLastError();
            return false;
        }
    }
    context.SupprimerChampEtude(id);
    if (context.universeCode == id) {
        context.universeCode = kAllInterviews;
        context.universeLabel = StringTable::Text(StringTable::kToutesLesInterviews);
    }
    return true;
}

int CopierChampEtudeBoucle(const CChampEtude& model, CContexteEtude& context,
                           std::vector<CChampEtude>& created) {
    UserInterface& ui = context.GetUserInterface();
    if (model.name.empty()) {
        ui.ShowMessage(Message(StringTable::kEntrerUnNom), UserInterface::Icon::Warning);
        return 0;
    }
    // LoopCondition has already told the user why it found none.
    const std::optional<std::size_t> slot = LoopCondition(model, context);
    if (!slot)
        return 0;
    const CQuestionEtendue& loopQuestion = *model.conditions[*slot].question;
    // The questions first: storing a field does not change them, but the list is walked once.
    std::vector<CQuestionEtendue*> iterations;
    for (const auto& question : context.questions)
        if (IsIterationOf(*question, loopQuestion, context))
            iterations.push_back(question.get());
    const auto numbered = [&model](int number) { return model.name + " - " + std::to_string(number); };
    int stored = 0;
    // The number the next copy takes: past those that other fields' names hold already.
    int number = 1;
    std::string error;
    std::vector<NomRemplace> renamed;
    for (CQuestionEtendue* iteration : iterations) {
        CChampEtude copy = model;
        // The copy's condition counts as complex only when the model has a formula text.
        copy.complexCondition = !model.complexConditionText.empty();
        copy.conditions[*slot].SetQuestion(iteration);
        // Numbers held by other fields are skipped: with "Age - 1" taken, number becomes 2, the
        // wanted names are "Age - 1" then "Age - 2", and the rename is reported.
        while (DefinitionNames::RefuseName(context, DefinitionNames::Kind::StudyField, numbered(number), 0))
            ++number;
        // A refused copy is skipped; `error` keeps the last refusal's text for the message when
        // none is stored.
        if (!EnregistrerNouveauChampEtude(copy, {numbered(stored + 1), numbered(number)}, context, error, renamed))
            continue;
        created.push_back(copy);
        ++stored;
        // The number moves past the one just used, so the next copy does not try it first.
        ++number;
    }
    // None stored: the analyst is told why rather than a bare count.
    if (stored == 0 && iterations.empty())
        ui.ShowMessage(Message(StringTable::kCopieBoucleSansIteration, {loopQuestion.name}),
                       UserInterface::Icon::Warning);
    else if (stored == 0)
        ui.ShowMessage(Message(StringTable::kCopieBoucleEchouee, {error}), UserInterface::Icon::Warning);
    else
        ui.ShowMessage(MessageChampsEtudeCrees(stored, renamed), UserInterface::Icon::Information);
    return stored;
}
