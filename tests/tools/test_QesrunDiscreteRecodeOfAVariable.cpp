// qesrun, run as a program of its own, on a discrete recode of a computed question whose script
// was changed after the recode was made: the table counts the answers the recode has no value
// for as not asked, as the program does, and the error stream says how many there are.
#include "ToolsTestSupport.h"
#include "app/ContexteEtude.h"
#include "app/StringTable.h"
#include "recodes/EnregistrerRecodage.h"
#include "recodes/RecodageDiscrete.h"
#include "support/RecordingUserInterface.h"
#include "tools/cli/RunScope.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "tools/qesrun/Command.h"
#include "variables/ConstructionVariable.h"
#include "variables/VariableCalculee.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using tools_test::Outcome;
using tools_test::TempFolder;

// FOYER per interview: 1, 2, 3, 5, 2 and a non-response.
constexpr const char* kSurvey = R"(
questionnaire "Foyers" language=fr
language 1036 fr "Français"
question 1 FOYER numeric
records
Cle1,1;1
1,1
2,2
3,3
4,5
5,2
6,-999999.99
end
)";

CQuestionEtendue* BuildScript(CContexteEtude& context, CQuestionEtendue* edited, const char* script) {
    PartiesVariable parts;
    parts.label = "M";
    parts.kind = CVariableCalculee::kScript;
    parts.definition = script;
    Message error;
    CQuestionEtendue* built = CConstructionVariable::Construire(context, edited, parts, error);
    EXPECT_NE(built, nullptr) << StringTable::Format(error);
    return built;
}

TEST(QesrunDiscreteRecodeOfAVariable, CountsTheAnswersWithoutAValueAsNotAskedAndSaysHowMany) {
    TempFolder folder;
    const std::string path = folder.Sub("foyers.qes");
    qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(kSurvey, "foyers.txt", folder.path());
    qesbuild::WriteFixture(fixture, path);
    const std::string request = folder.Sub("request.req");
    tools_test::WriteText(request, "type tri-simple\nlignes WVD\n");
    {
        cli::RunScope scope;
        CContexteEtude context;
        context.SetUserInterface(std::make_unique<RecordingUserInterface>());
        CContexteEtude::RegisterContext(&context);
        ASSERT_TRUE(qesrun::Command::OpenStudy(context, path)) << context.GetLastError();
        // M is 0, 1, 0, 0, 1, 0 (the non-response is not 2).
        CQuestionEtendue* m = BuildScript(context, nullptr, "??FOYER?? = 2");
        ASSERT_NE(m, nullptr);
        CRecodageDiscrete recode(&context);
        recode.AjouterValeur(0);
        recode.AjouterValeur(1);
        recode.sourceQuestionCode = m->code;
        recode.label = "WVD";
        std::string error;
        ASSERT_TRUE(EnregistrerRecodage(recode, context, m, error)) << error;
        CContexteEtude::RegisterContext(nullptr);
    }
    const Outcome before = tools_test::RunProgram("qesrun", {path, request}, folder);
    EXPECT_EQ(before.exitCode, qesrun::Command::kTablesPrinted) << before.err;
    EXPECT_EQ(before.err, "");
    EXPECT_EQ(before.out, "WVD\nBase : 6\nBase : 6\tEffectifs\tPourcentage\n0 \t4\t66.7 %\n1 \t2\t33.3 %\n"
                          "Non interrogé\t0\t0.0 %\n");
    {
        cli::RunScope scope;
        CContexteEtude context;
        context.SetUserInterface(std::make_unique<RecordingUserInterface>());
        CContexteEtude::RegisterContext(&context);
        ASSERT_TRUE(qesrun::Command::OpenStudy(context, path)) << context.GetLastError();
        // M becomes FOYER itself: 1, 2, 3, 5, 2, NR. Of the values 0 and 1, only the first
        // interview's has one; 2, 3, 5 and 2 have none, and the non-response is not asked.
        ASSERT_NE(BuildScript(context, context.TrouverQuestionParNom("M"), "??FOYER??"), nullptr);
        CContexteEtude::RegisterContext(nullptr);
    }
    const Outcome after = tools_test::RunProgram("qesrun", {path, request}, folder);
    EXPECT_EQ(after.exitCode, qesrun::Command::kTablesPrinted) << after.err;
    EXPECT_EQ(after.out, "WVD\nBase : 6\nBase : 6\tEffectifs\tPourcentage\n0 \t0\t0.0 %\n1 \t1\t16.7 %\n"
                         "Non interrogé\t5\t83.3 %\n");
    EXPECT_EQ(after.err, "qesrun: attention : La question 'M' contient 4 réponse(s) qui ne sont aucune des valeurs "
                         "discrètes de 'WVD' : elles sont comptées dans « Non interrogé ».\n");
}

} // namespace
