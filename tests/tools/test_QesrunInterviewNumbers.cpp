// The tools on a survey whose interviews are stored under the numbers 100001, 100002 and 100007,
// as an export of a study field's interviews keeps them: the listings of qesrun and the rows of
// statistics-run name each interview by that number, not by its place; and a listing of an open
// question asked in a loop is refused, as the dictionary is.
#include "StatisticsRunSupport.h"
#include "support/InterviewNumbersSurvey.h"
#include "ToolsTestSupport.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "tools/qesrun/Command.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace {

using qesrun::Command;
using tools_test::Outcome;
using tools_test::TempFolder;

using interview_numbers::kSurvey;

class InterviewNumbersInTools : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TempFolder>();
        qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(kSurvey, "numeros.txt", {});
        qesbuild::WriteFixture(fixture, Survey());
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::string Survey() { return folder->Sub("numeros.qes"); }

    static Outcome Qesrun(const std::string& text) {
        const std::string request = folder->Sub("request.req");
        tools_test::WriteText(request, text);
        return tools_test::RunTool(Command::Run, {Survey(), request});
    }

    static std::unique_ptr<TempFolder> folder;
};

std::unique_ptr<TempFolder> InterviewNumbersInTools::folder;

TEST_F(InterviewNumbersInTools, ListingsPrintTheInterviewsOwnNumbers) {
    const struct {
        const char* request;
        const char* printed;
    } cases[] = {
        {"type reponses\nlignes AVIS\n",
         "Votre avis\nBase : 3\nBase : 3\tNuméro d'interview\nchat noir\t100001\nle chat\t100007\n"},
        {"type reponses-selon\nlignes AVIS\ncolonnes GROUPE\n",
         "Votre avis x Groupe\nBase : 3\nBase : 3\t\tNuméro d'interview\nDeux\tchat noir\t100001\n"
         "Deux\tle chat\t100007\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const Outcome run = Qesrun(c.request);
        EXPECT_EQ(run.exitCode, Command::kTablesPrinted) << run.err;
        EXPECT_EQ(run.out, c.printed);
    }
}

TEST_F(InterviewNumbersInTools, AListingOfAnOpenQuestionAskedInALoopIsRefused) {
    for (const char* request : {"type reponses\nlignes PRENOM\n", "type reponses-selon\nlignes PRENOM\ncolonnes GROUPE\n"}) {
        SCOPED_TRACE(request);
        const Outcome run = Qesrun(request);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(interview_numbers::kLoopRefused), std::string::npos) << run.err;
    }
}

TEST_F(InterviewNumbersInTools, StatisticsRunNamesTheRowsByTheInterviewsOwnNumbers) {
    const statistics_run_test::RunResult run = statistics_run_test::StatisticsRun(
        {"kmeans", Survey(), "--questions", "GROUPE", "--data", "closed", "--groups", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* label : {"Intvw 100001\t", "Intvw 100002\t", "Intvw 100007\t"})
        EXPECT_NE(run.out.find(std::string("\n") + label), std::string::npos) << label << "\n" << run.out;
}

} // namespace
