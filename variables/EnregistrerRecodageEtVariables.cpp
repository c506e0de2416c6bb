#include "variables/EnregistrerRecodageEtVariables.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/Recodage.h"
#include "recodes/EnregistrerRecodage.h"
#include "variables/ConstructionVariable.h"
#include "variables/QuestionUsers.h"

#include <algorithm>
#include <vector>

namespace {

// The first question the recode makes in the survey; null when it makes none.
const CQuestionEtendue* FirstRecodedQuestion(const CContexteEtude& context, const CRecodage& recode) {
    const auto found = std::find_if(context.questions.begin(), context.questions.end(),
                                    [&](const auto& question) { return recode.EstPortePar(*question); });
    return found != context.questions.end() ? found->get() : nullptr;
}

// The computed questions that read the recode's questions, when storing it changes what they answer
// (an edit that writes another record); found before the edit, while the names their scripts
// write still name the recode's questions.
std::vector<CQuestionEtendue*> ReadersOfTheEdit(const CContexteEtude& context, const CRecodage& recode) {
    const CQuestionEtendue* before = recode.id != 0 ? FirstRecodedQuestion(context, recode) : nullptr;
    if (before == nullptr ||
        (before->GetRecodage() != nullptr && before->GetRecodage()->MemeEnregistrement(recode)))
        return {};
    return QuestionUsers::QuestionsCalculeesUtilisatrices(context, *before);
}

} // namespace

bool EnregistrerRecodageEtVariables(CRecodage& recode, CContexteEtude& context, CQuestionEtendue* source,
                                    std::string& error, const CorrespondanceModalites* correspondance,
                                    SelectionsSuivies* followed) {
    const std::vector<CQuestionEtendue*> readers = ReadersOfTheEdit(context, recode);
    if (!EnregistrerRecodage(recode, context, source, error, correspondance, followed))
        return false;
    if (!readers.empty())
        CConstructionVariable::SignalerEchecs(context.GetUserInterface(),
                                              CConstructionVariable::RecalculerEnChaine(context, readers));
    return true;
}
