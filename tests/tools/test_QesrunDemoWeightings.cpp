// The weightings docs/how-numbers-are-made.md works through on the demo questionnaire, computed by
// the program and printed by qesrun. The reference values are R's, from the demo's stored codes:
// tools/reference/how-numbers-are-made.R prints each of them (survey::rake for what the targets
// ask, the bounded raking of the page written again in R for what the program gives).
//
//   - "Sexe et CSP": SEXE 1000 / 1000 and CSP 200, 100, 300, 350, 300, 250, 350, 150 out of 2000.
//     The 27 farmers cannot reach 200 with weights of at most 5 times the mean weight (1): each
//     stays at 5, 135 in all; CSP remains the target farthest from its margins at every step, so
//     it is adjusted 61 times (30 per question x 2 + 1) and SEXE never: men 969.163574, women
//     1030.836426 (R). The raking does not converge. With a bound of 8 times the mean it meets
//     every target, with survey::rake's weights.
//   - "Sexe": SEXE alone, 1000 / 1000: it converges.
//   - "Population": no target, 30,000,000 interviews: every interview weighs 15,000. The tests
//     count the weighted total as interviews: SATISF x REGION's chi-square is 15,000 times the
//     unweighted 133.590243 (R's chisq.test), 2003853.652, and the test value of "Très satisfait"
//     in "Île-de-France" sqrt(15,000) times -3.791382, -464.347569.
#include "ToolsTestSupport.h"
#include "app/ContexteEtude.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "app/DataAccess.h"
#include "app/IdName.h"
#include "app/MatriceCodes.h"
#include "app/VecteurDouble.h"
#include "recodes/CalculRedressement.h"
#include "recodes/EditionRedressement.h"
#include "support/PrintedGrid.h"
#include "support/RecordingUserInterface.h"
#include "tools/cli/RunScope.h"
#include "tools/qesbuild/DemoSurvey.h"
#include "tools/qesrun/Command.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tools_test::Outcome;
using tools_test::TempFolder;

constexpr const char* kNotConverged = "Sexe et CSP (le redressement ne converge pas)";

struct Target {
    const char* question;
    std::vector<double> desired; // by modality code 1, 2, ...
};

class QesrunDemoWeightings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TempFolder>();
        qesbuild::DemoSurvey::Write(folder->path());
        cli::RunScope scope;
        CContexteEtude context;
        context.SetUserInterface(std::make_unique<RecordingUserInterface>());
        CContexteEtude::RegisterContext(&context);
        ASSERT_TRUE(qesrun::Command::OpenStudy(context, Demo())) << context.GetLastError();
        Store(context, "Sexe et CSP", 2000, {{"SEXE", {1000, 1000}}, {"CSP", {200, 100, 300, 350, 300, 250, 350, 150}}});
        Store(context, "Sexe", 2000, {{"SEXE", {1000, 1000}}});
        Store(context, "Population", 30e6, {});
        CContexteEtude::RegisterContext(nullptr);
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::string Demo() { return folder->Sub("demo.qes"); }

    // A scheme of plain targets, each question's modalities of code 1, 2, ... given their desired
    // counts and the others (its "Non interrogé") none, as the raking dialog stores it.
    static void Store(CContexteEtude& context, const std::string& name, double total, const std::vector<Target>& targets) {
        CRedressement scheme;
        scheme.name = name;
        scheme.NTotal = total;
        scheme.AttacherRacine(std::make_unique<CObjectifRedressement>());
        for (const Target& wanted : targets) {
            CQuestionEtendue* question = context.TrouverQuestionParNom(wanted.question);
            ASSERT_NE(question, nullptr) << wanted.question;
            auto target = NouvelObjectif(*question, false);
            for (int k = 0; k < question->GetNbreModalite(); ++k) {
                const int code = question->GetCodeModalite(k);
                target->SetObjectif(k, code >= 1 && code <= static_cast<int>(wanted.desired.size())
                                           ? wanted.desired[static_cast<std::size_t>(code - 1)]
                                           : 0.0);
            }
            scheme.GetRacine()->AjouterObjectif(std::move(target));
        }
        const std::optional<Message> refused = VerifierRedressement(scheme, context);
        ASSERT_FALSE(refused.has_value()) << name << ": " << StringTable::Format(*refused);
        std::string error;
        ASSERT_TRUE(EnregistrerRedressement(scheme, context, error)) << error;
    }

    static Outcome Qesrun(const std::string& request, const std::vector<std::string>& exports = {}) {
        const std::string file = folder->Sub("request.req");
        tools_test::WriteText(file, request);
        std::vector<std::string> arguments = {Demo(), file};
        arguments.insert(arguments.end(), exports.begin(), exports.end());
        return tools_test::RunTool(&qesrun::Command::Run, arguments);
    }

    // The lines of a printout.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The cells of the printed line whose first cell is `label`.
    static std::vector<std::string> Row(const std::string& printed, const std::string& label) {
        for (const std::vector<std::string>& cells : PrintedGrid(printed))
            if (cells.front() == label)
                return cells;
        return {};
    }

    static std::unique_ptr<TempFolder> folder;
};

std::unique_ptr<TempFolder> QesrunDemoWeightings::folder;

// The weights themselves, to the precision of R's figures: held by the default bound (5 times the
// mean weight), and with a bound of 8 times, which lets the raking reach survey::rake's weights
// (its largest 7.685544 times the mean) in 5 adjustments.
TEST_F(QesrunDemoWeightings, TheBoundHoldsTheFarmersAtFiveTimesTheMeanWeight) {
    const struct {
        double maxWeight;
        bool converged;
        double farmers;
        double largest; // the largest weight, a farmer's
        double men;
        double women;
        double tolerance; // a raking that converged stops within its precision of the targets
    } cases[] = {
        {5.0, false, 135.0, 5.0, 969.163574, 1030.836426, 1e-6},
        {8.0, true, 200.0, 7.685544, 1000.0, 1000.0, 1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "MaxWeight " << c.maxWeight);
        cli::RunScope scope;
        CContexteEtude context;
        context.SetUserInterface(std::make_unique<RecordingUserInterface>());
        CContexteEtude::RegisterContext(&context);
        ASSERT_TRUE(qesrun::Command::OpenStudy(context, Demo())) << context.GetLastError();
        context.MaxWeight = c.maxWeight;
        std::vector<std::unique_ptr<CIdName>> schemes;
        ASSERT_TRUE(context.DonnerListeRedressements(schemes));
        std::int32_t id = -1;
        for (const auto& scheme : schemes)
            if (scheme->name == "Sexe et CSP")
                id = scheme->id;
        ASSERT_NE(id, -1);
        CVecteurDouble weights;
        std::string message;
        ASSERT_TRUE(CalculerRedressement(id, 0, weights, message, context)) << message;
        // Not converged, the message names the question adjusted most often.
        EXPECT_EQ(message.empty(), c.converged) << message;
        if (!c.converged) {
            EXPECT_NE(message.find("CSP"), std::string::npos) << message;
        }

        // Each interview's modality of CSP and of SEXE, as positions in their questions.
        CDataAccess access(context, true);
        CMatriceCodes csp;
        CMatriceCodes sex;
        CQuestionEtendue* cspQuestion = context.TrouverQuestionParNom("CSP");
        CQuestionEtendue* sexQuestion = context.TrouverQuestionParNom("SEXE");
        ASSERT_TRUE(cspQuestion != nullptr && sexQuestion != nullptr);
        ASSERT_TRUE(access.LireReponsesFermeesNiveau(*cspQuestion, 0, csp));
        ASSERT_TRUE(access.LireReponsesFermeesNiveau(*sexQuestion, 0, sex));
        const int farmer = cspQuestion->TrouverModalite(1);
        const int man = sexQuestion->TrouverModalite(1);
        ASSERT_EQ(weights.GetSize(), 2000);
        ASSERT_EQ(csp.GetNbLignes(), 2000);
        double farmers = 0.0;
        double men = 0.0;
        double women = 0.0;
        double largest = 0.0;
        for (int i = 0; i < weights.GetSize(); ++i) {
            if (csp.GetAt(i, 0) == farmer)
                farmers += weights.GetAt(i);
            (sex.GetAt(i, 0) == man ? men : women) += weights.GetAt(i);
            largest = std::max(largest, weights.GetAt(i));
        }
        EXPECT_NEAR(farmers, c.farmers, c.tolerance);
        EXPECT_NEAR(largest, c.largest, c.tolerance);
        EXPECT_NEAR(men, c.men, c.tolerance);
        EXPECT_NEAR(women, c.women, c.tolerance);
        CContexteEtude::RegisterContext(nullptr);
    }
}

// A table on weights that did not converge says so in its printed title block and its exports; a
// table on weights that converged keeps the title block of the defaults (the base alone).
TEST_F(QesrunDemoWeightings, ATableOnWeightsThatDidNotConvergeSaysSoUnderItsBase) {
    const struct {
        const char* weighting;
        const char* line;    // the title block's line after the base, or "" for none
        const char* farmers; // "Agriculteur exploitant" weighted
    } cases[] = {
        {"Sexe et CSP", kNotConverged, "135"},
        {"Sexe", "", "27"}, // 12 men and 15 women farmers: 12 x 1000 / 973 + 15 x 1000 / 1027 = 26.94
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weighting);
        const std::string txt = folder->Sub("csp.txt");
        const std::string rtf = folder->Sub("csp.rtf");
        const Outcome run = Qesrun(std::string("type tri-simple\nlignes CSP\ncalculs 0\nredressement ") + c.weighting + "\n",
                                   {"--txt", txt, "--rtf", rtf});
        ASSERT_EQ(run.exitCode, qesrun::Command::kTablesPrinted) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_GE(lines.size(), 4u) << run.out;
        EXPECT_EQ(lines[1], "Base : 2000.0");
        const std::string line = c.line;
        if (line.empty()) {
            EXPECT_EQ(lines[2].rfind("Base : 2000.0\t", 0), 0u) << run.out;
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(lines[2], line) << run.out;
            EXPECT_EQ(lines[3].rfind("Base : 2000.0\\n" + line + "\t", 0), 0u) << "the corner holds the block";
            EXPECT_NE(run.err.find("CSP"), std::string::npos) << run.err;
        }
        EXPECT_EQ(Row(run.out, "Agriculteur exploitant"), (std::vector<std::string>{"Agriculteur exploitant", c.farmers}));
        for (const std::string& exported : {txt, rtf})
            EXPECT_EQ(tools_test::ReadBytes(exported).find(kNotConverged) != std::string::npos, !line.empty()) << exported;
    }
}

// The tests take the weighted total for a number of interviews: weights summing to 30,000,000
// give the chi-square and the test values of 30,000,000 interviews.
TEST_F(QesrunDemoWeightings, TestsOnAPopulationCountItsWeightsAsInterviews) {
    const std::string request = "type tableau-evolue\nlignes SATISF\ncolonnes REGION\nstyle cellule 6\n"
                                "style test khi2=??K?? ddl=??D??\n";
    const struct {
        const char* weighting; // "" for none
        const char* chiSquare;
        const char* testValue;
    } cases[] = {
        {"", "khi2=133.6 ddl=20", "-3.8"},
        {"Population", "khi2=2003853.7 ddl=20", "-464.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weighting);
        const std::string weighting = c.weighting;
        const Outcome run = Qesrun(request + (weighting.empty() ? "" : "redressement " + weighting + "\n"));
        ASSERT_EQ(run.exitCode, qesrun::Command::kTablesPrinted) << run.err;
        EXPECT_NE(run.out.find(c.chiSquare), std::string::npos) << run.out;
        const std::vector<std::string> veryPleased = Row(run.out, "Satisfaction globale");
        ASSERT_GE(veryPleased.size(), 3u) << run.out;
        EXPECT_EQ(veryPleased[1], "Très satisfait");
        EXPECT_EQ(veryPleased[2], c.testValue);
    }
}

} // namespace
