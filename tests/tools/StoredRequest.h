#pragma once

#include "app/ContexteEtude.h"
#include "platform/questionnaire/ArchiveVersion.h"
#include "support/RecordingUserInterface.h"
#include "tools/cli/RunScope.h"
#include "tools/qesrun/Command.h"
#include "tools/qesrun/RequestArchive.h"
#include "tools/qesrun/RequestText.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tools_test {

// The bytes the program stores for the request of this text on this questionnaire
// (CTraitement::Serialize at the version stored requests have, behind its marker), as qesrun
// --archive reads them;
// empty, with a test failure, when the questionnaire cannot be opened or the text is refused.
inline std::string StoredRequest(const std::string& questionnaire, const std::string& text) {
    cli::RunScope scope;
    CContexteEtude context;
    context.SetUserInterface(std::make_unique<RecordingUserInterface>());
    CContexteEtude::RegisterContext(&context);
    if (!qesrun::Command::OpenStudy(context, questionnaire)) {
        ADD_FAILURE() << context.GetLastError();
        return {};
    }
    qesrun::RequestText::Result parsed = qesrun::RequestText::Parse(text, context);
    if (!parsed.request) {
        ADD_FAILURE() << parsed.error;
        return {};
    }
    const std::vector<std::uint8_t> bytes = qesrun::RequestArchive::Stocker(*parsed.request);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace tools_test
