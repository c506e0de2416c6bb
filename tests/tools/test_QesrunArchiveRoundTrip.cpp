// A request of every table type, stored as the program stores it and given back to qesrun with
// --archive, prints what its text prints: nothing of a request is lost between storing it and
// reading it back ("Réponses selon" with its closed question included).
#include "StoredRequest.h"
#include "ToolsTestSupport.h"
#include "app/ContexteEtude.h"
#include "support/RequestTypeCases.h"
#include "tools/cli/RunScope.h"
#include "tools/qesbuild/DemoSurvey.h"
#include "tools/qesrun/Command.h"
#include "tools/qesrun/RequestText.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qesrun::Command;
using tools_test::Outcome;

// Runs qesrun's Command::Run in-process through RunTool, giving back its exit code and both of its
// streams.
Outcome Qesrun(const std::vector<std::string>& arguments) {
    return tools_test::RunTool(&Command::Run, arguments);
}

// The first line where two printed texts part, to keep a failure readable.
std::string FirstDifference(const std::string& left, const std::string& right) {
    // Both texts are read one line at a time in step.
    std::istringstream a(left);
    std::istringstream b(right);
    std::string lineA;
    std::string lineB;
    while (true) {
        // Both getline calls run on every pass even when one text has already ended, so the lines
        // stay paired.
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        // Both ended together: no line differs and the result is empty.
        if (!moreA && !moreB)
            return {};
        // The pair of first differing lines is quoted, with "(end)" for the text that ran out
        // first; for "a\nb" against "a" the result is "b" / "(end)".
        if (!moreA || !moreB || lineA != lineB)
            return "\"" + (moreA ? lineA : "(end)") + "\" / \"" + (moreB ? lineB : "(end)") + "\"";
    }
}

class QesrunArchiveRoundTrip : public ::testing::Test {
protected:
    // Runs once for the whole suite: writes the demo questionnaire into a new temporary folder,
    // then adds the sub-total recode to it through a context pointed at that questionnaire, before
    // any case is run.
    static void SetUpTestSuite() {
        folder = std::make_unique<tools_test::TempFolder>();
        qesbuild::DemoSurvey::Write(folder->path());
        cli::RunScope scope;
        CContexteEtude context;
        context.questionnairePath = Demo();
        ASSERT_TRUE(request_type_cases::AddSubTotalRecode(context));
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::string Demo() { return folder->Sub("demo.qes"); }

    static std::string Stored(const std::string& text) { return tools_test::StoredRequest(Demo(), text); }

    static std::unique_ptr<tools_test::TempFolder> folder;
};

// Created by SetUpTestSuite, shared by every case and released by TearDownTestSuite.
std::unique_ptr<tools_test::TempFolder> QesrunArchiveRoundTrip::folder;

TEST_F(QesrunArchiveRoundTrip, EveryTableTypeStoredAndReadBackPrintsWhatItsTextPrints) {
    for (const request_type_cases::RequestCase& request : request_type_cases::Cases()) {
        SCOPED_TRACE(request.name);
        const std::string text = request_type_cases::Text(request);
        ASSERT_FALSE(text.empty());
        const std::string textFile = folder->Sub(std::string(request.name) + ".req");
        tools_test::WriteText(textFile, text);
        const Outcome direct = Qesrun({Demo(), textFile});
        // The text run must print tables, or an identical read-back would prove nothing.
        ASSERT_EQ(direct.exitCode, Command::kTablesPrinted) << direct.err;
        ASSERT_FALSE(direct.out.empty());

        const std::string archiveFile = folder->Sub(std::string(request.name) + ".bin");
        // The stored form of the request is written to a file that qesrun reads back with
        // --archive.
        tools_test::WriteText(archiveFile, Stored(text));
        const Outcome readBack = Qesrun({Demo(), "--archive", archiveFile});
        EXPECT_EQ(readBack.exitCode, Command::kTablesPrinted) << readBack.err;
        EXPECT_EQ(readBack.err, "");
        // Compared with EXPECT_TRUE rather than EXPECT_EQ so that a failure shows only the first
        // differing line instead of two whole printouts.
        EXPECT_TRUE(readBack.out == direct.out)
            << "first difference: " << FirstDifference(readBack.out, direct.out);
    }
}

} // namespace
