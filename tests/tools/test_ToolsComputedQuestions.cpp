// The three command-line tools, run as programs of their own, on a questionnaire holding computed
// questions made as the program makes them: a script, a crossing, a dictionary and a grouping
// variable. Each tool reads them as the program does: the counts, means and analyses of qesrun and
// statistics-run, the per-interview values of qesformula, and tables under a study field and a
// weighting that read a computed question. Every expected number is counted by hand from the
// eight interviews below (the analyses' also computed with R from the indicator matrix).
#include "StatisticsRunSupport.h"
#include "ToolsTestSupport.h"
#include "app/ChampEtude.h"
#include "app/ContexteEtude.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "platform/questionnaire/ArchiveVersion.h"
#include "recodes/EditionRedressement.h"
#include "recodes/StockageChampsEtude.h"
#include "support/RecordingUserInterface.h"
#include "tools/cli/RunScope.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "tools/qesrun/Command.h"
#include "tools/qesrun/RequestArchive.h"
#include "tools/qesrun/RequestText.h"
#include "variables/ConstructionVariable.h"
#include "variables/VariableCalculee.h"
#include "variables/VariableGroupes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using tools_test::Outcome;
using tools_test::TempFolder;

//   interview  SEXE   AGE  REGION  AVIS                       VDOUBLE  CROISE         THEMES          GROUPES
//   1          Homme  25   Nord    "Trop cher"                50       Homme du Nord  Prix            1
//   2          Femme  40   Sud     "Bon service"              80       Femme du Sud   Service         1
//   3          Femme  31   Nord    "prix correct"             62       Autres         Prix            1
//   4          Homme  60   Sud     (none)                     120      Autres         (none)          2
//   5          Homme  18   Nord    "service lent, trop cher"  36       Homme du Nord  Prix, Service   1
//   6          Femme  52   Sud     "cher"                     104      Femme du Sud   Prix            2
//   7          Homme  45   Sud     "Bon prix"                 90       Autres         Prix            2
//   8          Femme  36   Nord    "rien"                     72       Autres         (none)          2
constexpr const char* kSurvey = R"(
questionnaire "Variables des outils" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 AGE numeric
question 3 REGION closed
  modality 1 fr "Nord"
  modality 2 fr "Sud"
question 4 AVIS open
records
Cle1,1;1,2;1,3;1,4;1
1,1,25,1,"Trop cher"
2,2,40,2,"Bon service"
3,2,31,1,"prix correct"
4,1,60,2,
5,1,18,1,"service lent, trop cher"
6,2,52,2,"cher"
7,1,45,2,"Bon prix"
8,2,36,1,"rien"
end
)";

class ToolsComputedQuestions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TempFolder>();
        const std::string path = Questionnaire();
        qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(kSurvey, "outils.txt", folder->path());
        qesbuild::WriteFixture(fixture, path);
        // Made in this process as the program makes them; the tools then read the file alone.
        cli::RunScope scope;
        CContexteEtude context;
        context.SetUserInterface(std::make_unique<RecordingUserInterface>());
        CContexteEtude::RegisterContext(&context);
        ASSERT_TRUE(qesrun::Command::OpenStudy(context, path)) << context.GetLastError();
        BuildVariables(context);
        StoreFieldAndWeighting(context);
        archive = Stored(context, "type tri-simple\nlignes CROISE\n");
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::string Questionnaire() { return folder->Sub("outils.qes"); }

    static PartiesVariable Parts(const char* label, std::int16_t kind, const char* definition, const char* themes,
                                 CQuestionEtendue* source1 = nullptr, CQuestionEtendue* source2 = nullptr) {
        PartiesVariable parts;
        parts.label = label;
        parts.kind = kind;
        parts.definition = definition;
        parts.themes = themes;
        parts.source1 = source1;
        parts.source2 = source2;
        return parts;
    }

    static void Build(CContexteEtude& context, const PartiesVariable& parts) {
        Message error;
        ASSERT_NE(CConstructionVariable::Construire(context, nullptr, parts, error), nullptr)
            << parts.label << ": " << StringTable::Format(error);
    }

    static void BuildVariables(CContexteEtude& context) {
        CQuestionEtendue* sexe = context.TrouverQuestionParNom("SEXE");
        CQuestionEtendue* region = context.TrouverQuestionParNom("REGION");
        CQuestionEtendue* avis = context.TrouverQuestionParNom("AVIS");
        ASSERT_TRUE(sexe && region && avis);
        Build(context, Parts("VDOUBLE", CVariableCalculee::kScript, "??AGE?? * 2", ""));
        // Pairs of modality positions (SEXE;REGION) under each caption.
        Build(context, Parts("CROISE", CVariableCalculee::kCroisement, "0;0@|1;1@|0;1@1;0@|",
                             "Homme du Nord|Femme du Sud|Autres|", sexe, region));
        Build(context, Parts("THEMES", CVariableCalculee::kDictionnaire, "prix cher|service|", "Prix|Service|", avis));
        // A typology's run of the eight interviews: group number and distance per row.
        const std::vector<std::int32_t> rows = {0, 1, 2, 3, 4, 5, 6, 7};
        const std::vector<double> groups = {1, 0, 1, 0, 1, 0, 2, 0, 1, 0, 2, 0, 2, 0, 2, 0};
        Message error;
        ASSERT_NE(CVariableGroupes::Generer(context, "GROUPES", 2, rows, groups, error), nullptr)
            << StringTable::Format(error);
    }

    // The field "Doubles au-dessus de 70" reads VDOUBLE; the weighting "Par croisement" rakes
    // CROISE to 4, 8 and 4 out of 16.
    static void StoreFieldAndWeighting(CContexteEtude& context) {
        CChampEtude field;
        field.name = "Doubles au-dessus de 70";
        field.complexCondition = true;
        field.complexConditionText = "??VDOUBLE?? > 70";
        std::string error;
        ASSERT_TRUE(EnregistrerChampEtude(field, context, error)) << error;

        CRedressement scheme;
        scheme.name = "Par croisement";
        scheme.NTotal = 16;
        scheme.AttacherRacine(std::make_unique<CObjectifRedressement>());
        auto target = NouvelObjectif(*context.TrouverQuestionParNom("CROISE"), false);
        const double desired[] = {4, 8, 4};
        for (int k = 0; k < 3; ++k)
            target->SetObjectif(k, desired[k]);
        scheme.GetRacine()->AjouterObjectif(std::move(target));
        const std::optional<Message> refused = VerifierRedressement(scheme, context);
        ASSERT_FALSE(refused.has_value()) << StringTable::Format(*refused);
        ASSERT_TRUE(EnregistrerRedressement(scheme, context, error)) << error;
    }

    // The bytes the program stores for the request of this text.
    static std::string Stored(CContexteEtude& context, const std::string& text) {
        qesrun::RequestText::Result parsed = qesrun::RequestText::Parse(text, context);
        if (!parsed.request) {
            ADD_FAILURE() << parsed.error;
            return {};
        }
        const std::vector<std::uint8_t> bytes = qesrun::RequestArchive::Stocker(*parsed.request);
        return std::string(bytes.begin(), bytes.end());
    }

    static Outcome Qesrun(const std::string& request) {
        const std::string file = folder->Sub("request.req");
        tools_test::WriteText(file, request);
        return tools_test::RunProgram("qesrun", {Questionnaire(), file}, *folder);
    }

    static std::unique_ptr<TempFolder> folder;
    static std::string archive;
};

std::unique_ptr<TempFolder> ToolsComputedQuestions::folder;
std::string ToolsComputedQuestions::archive;

struct PrintedCase {
    const char* what;
    const char* request;
    const char* printed;
};

// VDOUBLE: (50 + 80 + 62 + 120 + 36 + 104 + 90 + 72) / 8 = 76.75; the squared deviations add up
// to 5415.5, and sqrt(5415.5 / 8) = 26.02 (the population deviation the program prints).
// CROISE: interviews 1 and 5 are men of the north, 2 and 6 women of the south, the four others
// neither. THEMES: "prix" or "cher" in 1, 3, 5, 6 and 7, "service" in 2 and 5; 4 and 8 hold
// neither, so the base is 6. GROUPES: 1, 2, 3 and 5 in the first group.
const PrintedCase kPrinted[] = {
    {"script", "type statistiques\nlignes VDOUBLE\n",
     "VDOUBLE\nBase : 8\nBase : 8\t \nMoyenne\t76.8\nEcart-type\t26.0\n"},
    {"crossing", "type tri-simple\nlignes CROISE\n",
     "CROISE\nBase : 8\nBase : 8\tEffectifs\tPourcentage\nHomme du Nord\t2\t25.0 %\nFemme du Sud\t2\t25.0 %\n"
     "Autres\t4\t50.0 %\n"},
    {"dictionary", "type tri-simple\nlignes THEMES\n",
     "THEMES\nBase : 6\nBase : 6\tEffectifs\tPourcentage\nPrix\t5\t83.3 %\nService\t2\t33.3 %\n"},
    {"grouping", "type tri-simple\nlignes GROUPES\n",
     "GROUPES\nBase : 8\nBase : 8\tEffectifs\tPourcentage\nGroupe 1\t4\t50.0 %\nGroupe 2\t4\t50.0 %\n"
     "Non interrogé\t0\t0.0 %\n"},
    // Groupe 1 holds men of the north twice and one "Autres" (3); Groupe 2 woman 6 and three
    // "Autres" (4, 7, 8).
    {"crossing by grouping", "type tri-croise\nlignes CROISE\ncolonnes GROUPES 1 2\ncalculs 0\n",
     "CROISE x GROUPES\nBase : 8\nBase : 8\tGroupe 1\tGroupe 2\nHomme du Nord\t2\t0\nFemme du Sud\t1\t1\n"
     "Autres\t1\t3\n"},
    // The field keeps VDOUBLE above 70: interviews 2, 4, 6, 7 and 8.
    {"field reading the script", "type tri-simple\nlignes SEXE\nchamp Doubles au-dessus de 70\n",
     "SEXE\nBase : 5\nBase : 5\tEffectifs\tPourcentage\nHomme\t2\t40.0 %\nFemme\t3\t60.0 %\nNon interrogé\t0\t0.0 %\n"},
    {"grouping under the field", "type tri-simple\nlignes GROUPES\nchamp Doubles au-dessus de 70\n",
     "GROUPES\nBase : 5\nBase : 5\tEffectifs\tPourcentage\nGroupe 1\t1\t20.0 %\nGroupe 2\t4\t80.0 %\n"
     "Non interrogé\t0\t0.0 %\n"},
    // Raking CROISE alone to 4, 8 and 4 weighs men of the north 4 / 2 = 2, women of the south
    // 8 / 2 = 4 and the others 4 / 4 = 1: men 2 + 2 + 1 + 1 = 6, women 4 + 4 + 1 + 1 = 10.
    {"weighting raking the crossing", "type tri-simple\nlignes SEXE\nredressement Par croisement\n",
     "SEXE\nBase : 16.0\nBase : 16.0\tEffectifs\tPourcentage\nHomme\t6\t37.5 %\nFemme\t10\t62.5 %\n"
     "Non interrogé\t0\t0.0 %\n"},
    // Prix: 2 + 1 + 2 + 4 + 1 = 10 and Service: 4 + 2 = 6 of the base 2 + 4 + 1 + 2 + 4 + 1 = 14
    // (71.4 % and 42.9 %).
    {"dictionary under the weighting", "type tri-simple\nlignes THEMES\nredressement Par croisement\n",
     "THEMES\nBase : 14.0\nBase : 14.0\tEffectifs\tPourcentage\nPrix\t10\t71.4 %\nService\t6\t42.9 %\n"},
};

TEST_F(ToolsComputedQuestions, QesrunCountsComputedQuestionsAsTheProgramDoes) {
    for (const PrintedCase& c : kPrinted) {
        SCOPED_TRACE(c.what);
        const Outcome run = Qesrun(c.request);
        EXPECT_EQ(run.exitCode, qesrun::Command::kTablesPrinted) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.printed);
    }
}

TEST_F(ToolsComputedQuestions, QesrunReadsAStoredRequestOnAComputedQuestion) {
    const std::string file = folder->Sub("croise.bin");
    tools_test::WriteText(file, archive);
    const Outcome run = tools_test::RunProgram("qesrun", {Questionnaire(), "--archive", file}, *folder);
    EXPECT_EQ(run.exitCode, qesrun::Command::kTablesPrinted) << run.err;
    EXPECT_EQ(run.out, kPrinted[1].printed);
}

TEST_F(ToolsComputedQuestions, QesformulaGivesEachInterviewsValueOfEveryComputedQuestion) {
    const struct {
        const char* formula;
        const char* printed;
    } cases[] = {
        {"??VDOUBLE??", "1\t50\n2\t80\n3\t62\n4\t120\n5\t36\n6\t104\n7\t90\n8\t72\n"},
        {"??CROISE??", "1\t1\n2\t2\n3\t3\n4\t3\n5\t1\n6\t2\n7\t3\n8\t3\n"},
        {"??THEMES??", "1\t{1 }\n2\t{2 }\n3\t{1 }\n4\t{}\n5\t{1 2 }\n6\t{1 }\n7\t{1 }\n8\t{}\n"},
        {"??GROUPES??", "1\t1\n2\t1\n3\t1\n4\t2\n5\t1\n6\t2\n7\t2\n8\t2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const Outcome run = tools_test::RunProgram("qesformula", {Questionnaire(), c.formula}, *folder);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.printed);
    }
}

TEST_F(ToolsComputedQuestions, StatisticsRunAnalysesComputedQuestions) {
    // VDOUBLE is AGE doubled: the two standardised columns are one, whose whole inertia (2) the
    // first axis takes, each correlated 1 with it.
    const Outcome pca =
        tools_test::RunProgram("statistics-run", {"pca", Questionnaire(), "--questions", "AGE,VDOUBLE"}, *folder);
    ASSERT_EQ(pca.exitCode, 0) << pca.err;
    const std::vector<double> first = statistics_run_test::Line(pca.out, "Axe 1");
    const std::vector<double> second = statistics_run_test::Line(pca.out, "Axe 2");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(first[0], 2.0, 1e-9);
    EXPECT_NEAR(second[0], 0.0, 1e-9);
    EXPECT_NEAR(std::abs(statistics_run_test::Line(pca.out, "VDOUBLE").at(0)), 1.0, 1e-9);

    // Two questions: the eigenvalues are (1 ± sqrt(mu)) / 2 for the eigenvalue mu of the
    // correspondence analysis of their cross table, and 1 / 2 for the third modality of CROISE.
    // Cross table (rows CROISE, columns GROUPES): 2 0 / 1 1 / 1 3; expected counts 1 1 / 1 1 /
    // 2 2; chi-square 1 + 1 + 0 + 0 + 1/2 + 1/2 = 3, so mu = 3 / 8.
    const Outcome mca = tools_test::RunProgram(
        "statistics-run", {"mca", Questionnaire(), "--questions", "CROISE,GROUPES", "--axes", "3"}, *folder);
    ASSERT_EQ(mca.exitCode, 0) << mca.err;
    const double root = std::sqrt(3.0 / 8.0);
    const double expected[] = {(1 + root) / 2, 0.5, (1 - root) / 2};
    for (int axis = 1; axis <= 3; ++axis) {
        const std::vector<double> line = statistics_run_test::Line(mca.out, "Axe " + std::to_string(axis));
        ASSERT_FALSE(line.empty()) << axis;
        EXPECT_NEAR(line[0], expected[axis - 1], 1e-8) << axis;
    }
}

} // namespace
