/*
 * Stores a recode and brings the survey's copies in line with it. For an edit, it first finds the
 * question the recode currently builds, matches its old modalities to the new ones unless the
 * caller gives the match, and collects the definitions that select those modalities by position.
 * SaveAll writes the recode alone, or everything in one SaveTogether call. Only after that
 * succeeds are the context's study fields, weightings and recode questions replaced, the recodes
 * built on this one last.
 */
#include "recodes/EnregistrerRecodage.h"

#include <optional>

#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/QuestionEtendue.h"
#include "app/Recodage.h"
#include "recodes/CorrespondanceModalites.h"
#include "recodes/SuiviSelections.h"

namespace {

// A question the recode made, as it stands before the edit.
const CQuestionEtendue* RecodedQuestion(const CContexteEtude& context, const CRecodage& recode) {
    // Takes the first question carried by this recode that has a recode, as it stands in the
    // context before the edit.
    for (const auto& question : context.questions)
        if (recode.EstPortePar(*question) && question->GetRecodage() != nullptr)
            return question.get();
    return nullptr;
}

SelectionsSuivies SelectionsOfTheEdit(CContexteEtude& context, const CRecodage& recode,
                                      const CorrespondanceModalites* given) {
    std::optional<CorrespondanceModalites> matched;
    if (given == nullptr) {
        const CQuestionEtendue* before = RecodedQuestion(context, recode);
        // With no recoded question there is nothing to match, so nothing is followed.
        if (before == nullptr)
            return {};
        matched = CorrespondanceModalites::EntreRecodages(*before->GetRecodage(), recode, before->hasNoAnswer != 0);
        // `matched` lives until the function returns, so `given` stays valid for SuivreSelections.
        given = &*matched;
    }
    return SuivreSelections(context, recode.sourceQuestionCode, recode.id, *given);
}

bool SaveAll(CDBQuestionnaire& file, CRecodage& recode, SelectionsSuivies& followed) {
    // With nothing followed, the recode is saved without a shared transaction.
    if (followed.Vide())
        return file.SauverRecodage(recode);
    // The recode is written first, then the fields, the weightings and the recodes built on it;
    // the first write that fails returns false, and the rest are not written.
    return file.SaveTogether([&] {
        if (!file.SauverRecodage(recode))
            return false;
        for (CChampEtude& field : followed.champs)
            if (!file.SaveSubPopulation(field))
                return false;
        for (CRedressement& weighting : followed.redressements)
            if (!file.SaveWeighting(weighting))
                return false;
        for (const auto& built : followed.recodages)
            if (!file.SauverRecodage(*built))
                return false;
        return true;
    });
}

// A question the recode is made from (the first loop instance): the recoded question of its
// source recode, or the survey's own question.
CQuestionEtendue* MadeFrom(CContexteEtude& context, const CRecodage& recode) {
    // Both the source question's code and the source recode's code must match, which separates a
    // survey question from the questions of recodes made from it.
    for (const auto& question : context.questions)
        if (question->code == recode.sourceQuestionCode && question->recodeId == recode.sourceRecodeCode)
            return question.get();
    return nullptr;
}

} // namespace

bool EnregistrerRecodage(CRecodage& recode, CContexteEtude& context, CQuestionEtendue* source, std::string& error,
                         const CorrespondanceModalites* correspondance, SelectionsSuivies* followed) {
    const bool adding = recode.id == 0;
    const std::int32_t keyBefore = recode.id;
    // The selections are found before anything is written, while the context still holds the
    // recode's former questions; a new recode follows nothing.
    SelectionsSuivies selections = adding ? SelectionsSuivies{} : SelectionsOfTheEdit(context, recode, correspondance);
    CDBQuestionnaire file(context, &context.GetUserInterface());
    if (!SaveAll(file, recode, selections)) {
        // A failed add hands back no key.
        recode.id = keyBefore;
        error = file.GetLastError();
        return false;
    }
    // The survey's copies are replaced only once every record has been written.
    for (const CChampEtude& field : selections.champs)
        context.MettreAJourChampEtude(field);
    for (const CRedressement& weighting : selections.redressements)
        context.MettreAJourRedressement(weighting);
    if (adding)
        context.InsererQuestionsRecodage(recode, true);
    else
        context.MettreAJourQuestionsRecodage(recode, source);
    // Down the chain: a recode built on another reads that one's modalities as they now stand.
    for (const auto& built : selections.recodages)
        context.MettreAJourQuestionsRecodage(*built, MadeFrom(context, *built));
    if (followed != nullptr)
        *followed = std::move(selections);
    return true;
}
