// A weighted table's base is the sum of the weights of the interviews it counts, printed with the
// table's decimals of real values by every kind of table, a cross or a profile as a flat table:
// never rounded to a whole number on the way. An unweighted base stays the whole count it is.
//
// qesrun runs as a program of its own on six interviews weighed by the weight question POIDS as
// it stands (a weighting with no target: its total is the sum of the weights). Every interview
// answers every question, so every table counts all six. The expected bases, by sqlite3 over the
// file the test writes:
//   SELECT SUM("4;1"), COUNT(*) FROM "VEL Reponse1";   -- 22.5|6
// (POIDS is question 4; its answers are the column "4;1" of the response table.)
#include "ToolsTestSupport.h"
#include "app/ContexteEtude.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "recodes/EditionRedressement.h"
#include "support/RecordingUserInterface.h"
#include "support/WeightByQuestion.h"
#include "tools/cli/RunScope.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "tools/qesrun/Command.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

using tools_test::Outcome;
using tools_test::TempFolder;

constexpr const char* kSurvey = R"(
questionnaire "Bases pondérées" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 REGION closed
  modality 1 fr "Nord"
  modality 2 fr "Sud"
question 3 AGE numeric
question 4 POIDS numeric min=0 max=100
records
Cle1,1;1,2;1,3;1,4;1
1,1,1,25,1.5
2,1,2,40,2.25
3,2,1,31,3
4,2,2,60,4.75
5,1,1,18,5
6,2,2,52,6
end
)";

constexpr const char* kWeighting = "Par le poids";

class QesrunWeightedBases : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TempFolder>();
        qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(kSurvey, "bases.txt", folder->path());
        qesbuild::WriteFixture(fixture, Questionnaire());
        cli::RunScope scope;
        CContexteEtude context;
        context.SetUserInterface(std::make_unique<RecordingUserInterface>());
        CContexteEtude::RegisterContext(&context);
        ASSERT_TRUE(qesrun::Command::OpenStudy(context, Questionnaire())) << context.GetLastError();
        StoreWeighting(context);
        CContexteEtude::RegisterContext(nullptr);
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::string Questionnaire() { return folder->Sub("bases.qes"); }

    // The weights of POIDS as they are: the scheme's total is their sum, so that nothing rescales them.
    static void StoreWeighting(CContexteEtude& context) {
        CQuestionEtendue* weight = context.TrouverQuestionParNom("POIDS");
        ASSERT_NE(weight, nullptr);
        CRedressement scheme = WeightingByQuestion(context, *weight);
        scheme.name = kWeighting;
        scheme.NTotal = 22.5;
        scheme.initialWeightQuestion = weight;
        const std::optional<Message> refused = VerifierRedressement(scheme, context);
        ASSERT_FALSE(refused.has_value()) << StringTable::Format(*refused);
        std::string error;
        ASSERT_TRUE(EnregistrerRedressement(scheme, context, error)) << error;
    }

    static Outcome Qesrun(const std::string& request) {
        const std::string file = folder->Sub("request.req");
        tools_test::WriteText(file, request);
        return tools_test::RunProgram("qesrun", {Questionnaire(), file}, *folder);
    }

    static std::unique_ptr<TempFolder> folder;
};

std::unique_ptr<TempFolder> QesrunWeightedBases::folder;

// One request of every kind the fixture can make, each one's table counting all six interviews.
const struct {
    const char* kind;
    const char* request;
} kRequests[] = {
    {"flat", "type tri-simple\nlignes SEXE\n"},
    {"cross", "type tri-croise\nlignes SEXE\ncolonnes REGION\n"},
    {"cross with its calculations side by side", "type tri-croise\nlignes SEXE\ncolonnes REGION\ncalculs 0 2\nfusion 1\n"},
    {"importance rates", "type taux-importance\nlignes SEXE\ncolonnes REGION\n"},
    {"statistics", "type statistiques\nlignes AGE\n"},
    {"means", "type moyenne\nlignes SEXE\ncolonnes AGE\n"},
    {"mixed", "type mixte\nlignes SEXE stat:0\n"},
    {"ranking", "type classement\nlignes SEXE\n"},
    {"simple profile", "type profils-simples\nlignes SEXE REGION\n"},
    {"statistical profile", "type profils-statistiques\nlignes AGE\n"},
    {"comparison", "type comparaison\nlignes SEXE\ncalculs-colonnes 0\n"},
    {"crossed profiles", "type profils-croises\nlignes SEXE\ncolonnes REGION\n"},
    {"mean profiles", "type profils-moyennes\nlignes SEXE\ncolonnes AGE\n"},
    {"advanced table", "type tableau-evolue\nlignes SEXE\ncolonnes REGION\nstyle cellule 0\n"},
};

// The title block's first line, then the corner cell of the grid, which holds it again.
std::string BaseLines(const std::string& printed) {
    const std::size_t first = printed.find('\n');
    const std::size_t second = printed.find('\n', first + 1);
    const std::size_t corner = printed.find('\t', second + 1);
    if (first == std::string::npos || second == std::string::npos || corner == std::string::npos)
        return printed;
    return printed.substr(first + 1, second - first) + printed.substr(second + 1, corner - second - 1);
}

TEST_F(QesrunWeightedBases, EveryKindOfTablePrintsTheSumOfTheWeightsAsItIs) {
    for (const auto& [kind, request] : kRequests) {
        SCOPED_TRACE(kind);
        const Outcome run = Qesrun(std::string(request) + "redressement " + kWeighting + "\n");
        ASSERT_EQ(run.exitCode, qesrun::Command::kTablesPrinted) << run.err;
        EXPECT_EQ(BaseLines(run.out), "Base : 22.5\nBase : 22.5") << run.out;
    }
}

TEST_F(QesrunWeightedBases, WithoutWeightingTheBaseIsTheWholeCountOfInterviews) {
    for (const auto& [kind, request] : kRequests) {
        SCOPED_TRACE(kind);
        const Outcome run = Qesrun(request);
        ASSERT_EQ(run.exitCode, qesrun::Command::kTablesPrinted) << run.err;
        EXPECT_EQ(BaseLines(run.out), "Base : 6\nBase : 6") << run.out;
    }
}

} // namespace
