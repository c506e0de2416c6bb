/*
 * Points the study context at the questionnaire path and opens it. When the opening fails without
 * having shown any message of its own, one information message naming the path is added.
 */
#include "tools/cli/OpenQuestionnaire.h"

#include "app/ContexteEtude.h"
#include "app/StringTable.h"
#include "tools/cli/StreamUserInterface.h"

namespace cli {

bool OpenQuestionnaire(CContexteEtude& context, const std::string& path, StreamUserInterface& shown) {
    const int before = shown.MessageCount();
    context.questionnairePath = path;
    if (context.OuvrirEtude())
        return true;
    if (shown.MessageCount() == before)
        shown.ShowMessage(Message(StringTable::kOutilQuestionnaireNonOuvert, {path}), UserInterface::Icon::Information);
    return false;
}

} // namespace cli
