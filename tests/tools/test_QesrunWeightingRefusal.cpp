// A weighting that cannot be applied as it was defined gives no table in the tools: qesrun's
// `redressement` and statistics-run's `--weighting` print nothing, say why in one sentence naming
// the weighting and the question, and end with a failure status. Read as no weighting, each of
// them would print the households' plain counts and end well.
#include "StatisticsRunSupport.h"
#include "ToolsTestSupport.h"
#include "recodes/ChampEtudeTestSupport.h"
#include "support/ExecuteSql.h"
#include "support/UnappliableStudyFields.h"
#include "support/UnappliableWeightings.h"
#include "tools/qesrun/Command.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace champ_etude_test;

namespace {

using qesrun::Command;
using tools_test::Outcome;

class QesrunWeightingRefusalTest : public HouseholdsFixture {
protected:
    Outcome Qesrun(const std::string& text) const {
        const std::string request = (folder / "request.req").string();
        std::ofstream(request) << text;
        return tools_test::RunTool(&Command::Run, {context.questionnairePath, request});
    }
};

// AGE is unanswered by household 4; REGION is damaged behind the program's back.
TEST_F(QesrunWeightingRefusalTest, AWeightingThatCannotBeAppliedPrintsNoTableAndSaysWhy) {
    const auto weightings = test_support::StoreUnappliableWeightings(context, "REGION", "AGE");
    test_support::ExecuteSql(context.questionnairePath, test_support::DamageSql("REGION"));
    for (const auto& weighting : weightings) {
        SCOPED_TRACE(weighting.name);
        const Outcome run = Qesrun("type tri-simple\nlignes SEXE\nredressement " + weighting.name + "\n");
        EXPECT_EQ(run.exitCode, Command::kNoTable);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(weighting.said), std::string::npos) << run.err;

        const statistics_run_test::RunResult test = statistics_run_test::StatisticsRun(
            {"chi2", context.questionnairePath, "--rows", "SEXE", "--columns", "SEXE", "--weighting", weighting.name});
        EXPECT_NE(test.status, 0);
        EXPECT_EQ(test.out, "");
        EXPECT_NE(test.err.find(weighting.said), std::string::npos) << test.err;
    }
}

} // namespace
