#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ContexteEtude.h"
#include "app/Message.h"
#include "app/StringTable.h"
#include "app/Redressement.h"
#include "app/VecteurDouble.h"
#include "support/LocaleGuard.h"
#include "recodes/CalculRedressement.h"
#include "recodes/ObjectifRedressement.h"
#include "ReferenceRaking.h"
#include "support/HostileFiles.h"
#include "support/InstalledOpenDocuments.h"
#include "support/RecordingUserInterface.h"
#include "support/SettingsFixture.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"

namespace {

// Eight interviews. Q1: 0,0,0,0,0,1,1,1 (modality indexes); Q2: 0,1,0,1,0,1,0,1; Q1BIS answers
// as Q1; nobody answers modality 3 of Q4. Numeric questions for initial weights: W positive,
// NEG with a negative value, ZERO all 0, MISS with interviews 2 and 3 unanswered.
constexpr const char* kEightInterviews = R"(
questionnaire "Poids" language=fr
language 1036 fr "Français"
question 1 Q1 closed
  modality 1 fr "A"
  modality 2 fr "B"
question 2 Q2 closed
  modality 1 fr "X"
  modality 2 fr "Y"
question 3 W numeric
question 4 Q4 closed
  modality 1 fr "P"
  modality 2 fr "R"
  modality 3 fr "S"
question 5 NEG numeric
question 6 ZERO numeric
question 7 MISS numeric
question 8 Q1BIS closed
  modality 1 fr "A"
  modality 2 fr "B"
records
Cle1,1;1,2;1,3;1,4;1,5;1,6;1,7;1,8;1
1,1,1,1,1,1,0,1,1
2,1,2,1,2,1,0,,1
3,1,1,2,1,1,0,,1
4,1,2,2,2,1,0,2,1
5,1,1,1,1,-1,0,2,1
6,2,2,1,2,1,0,2,2
7,2,1,2,1,1,0,2,2
8,2,2,2,2,1,0,2,2
end
)";

class RakingTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "morvane-raking-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        context.questionnairePath = folder + "/poids.qes";
        qesbuild::FixtureDescription fixture =
            qesbuild::DescriptionParser::Parse(kEightInterviews, "poids.txt", folder);
        qesbuild::WriteFixture(fixture, context.questionnairePath);
        auto recorder = std::make_unique<RecordingUserInterface>();
        ui = recorder.get();
        context.SetUserInterface(std::move(recorder));
        ASSERT_TRUE(context.OuvrirEtude()) << context.GetLastError();
        ASSERT_EQ(context.DonnerNbreInterviews(), 8);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        SettingsFixture::TearDown();
    }

    CQuestionEtendue* Question(const std::string& name) const { return context.TrouverQuestionParNom(name); }

    // A plain target on the question with these desired values.
    std::unique_ptr<CObjectifRedressement> Target(const std::string& name, const std::vector<double>& desired) {
        auto target = std::make_unique<CObjectifRedressement>(Question(name));
        for (std::size_t k = 0; k < desired.size(); ++k)
            target->SetObjectif(static_cast<int>(k), desired[k]);
        return target;
    }

    // Stores a scheme of these plain targets under the root and answers its id.
    std::int32_t Scheme(std::vector<std::unique_ptr<CObjectifRedressement>> targets, const std::string& weight = {},
                        double total = 0.0) {
        CObjectifRedressement root;
        for (auto& target : targets)
            root.AjouterObjectif(std::move(target));
        CRedressement scheme;
        scheme.id = nextId++;
        scheme.name = "Cible/" + std::to_string(scheme.id);
        scheme.NTotal = total;
        std::int32_t code = 0;
        std::string keys;
        std::int32_t recode = 0;
        CEnquete::DonnerReferenceQuestion(weight.empty() ? nullptr : Question(weight), code, keys, recode);
        scheme.definition = std::to_string(code) + "@" + keys + "@" + std::to_string(recode) + "~" +
                            root.EcrireDefinition(context, false, 0);
        context.MettreAJourRedressement(scheme);
        return scheme.id;
    }

    // Q1 split by its modalities, 25 and 75 of a total of 100, with Q2 targets within each: 12.5
    // and 12.5 within A, 18.75 and 56.25 within B.
    std::unique_ptr<CObjectifRedressement> SplitOfQ1() {
        auto split = std::make_unique<CObjectifRedressement>(Question("Q1"), CObjectifRedressement::kModeEclate);
        split->SetObjectif(0, 25);
        split->SetObjectif(1, 75);
        for (const std::vector<double>& desired : {std::vector<double>{12.5, 12.5}, std::vector<double>{18.75, 56.25}}) {
            auto node = std::make_unique<CObjectifRedressement>();
            node->AjouterObjectif(Target("Q2", desired));
            split->AjouterObjectif(std::move(node));
        }
        return split;
    }

    std::vector<std::string> ReportLines(std::int32_t id) const {
        std::ifstream in(context.DonnerRepertoireInversion() + "/Report of Cible_" + std::to_string(id) + ".txt",
                         std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string folder;
    CContexteEtude context;
    RecordingUserInterface* ui = nullptr;
    std::int32_t nextId = 10;
};

std::vector<std::unique_ptr<CObjectifRedressement>> Targets(std::unique_ptr<CObjectifRedressement> a,
                                                             std::unique_ptr<CObjectifRedressement> b = nullptr) {
    std::vector<std::unique_ptr<CObjectifRedressement>> list;
    list.push_back(std::move(a));
    if (b != nullptr)
        list.push_back(std::move(b));
    return list;
}

// Reference: iterative proportional fitting by hand of the 2 × 2 table (3, 2 / 1, 2) to the
// margins 4, 4 and 2.4, 5.6, carried on until the change is below 1e-12; tolerance 1e-5.
TEST_F(RakingTest, EightInterviewsConvergeToTheHandComputedWeights) {
    Store().WriteInteger("Weighting", "RakingReport", 1);
    const std::int32_t id = Scheme(Targets(Target("Q1", {50, 50}), Target("Q2", {30, 70})));
    CVecteurDouble weights(8);
    weights.Remplir(1.0);
    std::string error;
    ASSERT_TRUE(CalculerRedressement(id, 0, weights, error, context)) << error;
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(weights.GetSize(), 8);
    const double expected[8] = {0.548241, 1.177641, 0.548241, 1.177641, 0.548241, 1.622359, 0.755276, 1.622359};
    double sum = 0.0;
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(weights.GetAt(i), expected[i], 1e-5) << "interview " << i;
        sum += weights.GetAt(i);
    }
    EXPECT_NEAR(sum, 8.0, 1e-9); // NTotal 0 and no initial weight: the interview count
    const std::vector<std::string> lines = ReportLines(id);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Min poids = 0\r");
    EXPECT_EQ(lines[1], "Max poids = 5\r");
    EXPECT_EQ(lines[2], "Max nombre d'itérations=60\r");
    EXPECT_EQ(lines[4], "Iteration\tQuestion\tDeviation\r");
    // Q2 first: chi-square (4 - 2.4)²/2.4 + (4 - 5.6)²/5.6 = 1.5238095..., divided by its K = 2
    // modalities (the program's "non interrogé" modality takes no target) and by s = 1; Q1 gives
    // 0.5 / 2.
    EXPECT_EQ(lines[5], "1\tQ2\t0.7619047619047619\r");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Redressement réussi\r"), lines.end());
    EXPECT_TRUE(ui->shown.empty());
}

// An initial-weight question: its values start the weights and their sum is the total.
TEST_F(RakingTest, InitialWeightsStartTheRunAndTheirSumIsTheTotal) {
    const std::int32_t id = Scheme(Targets(Target("Q1", {50, 50})), "W", 0.0);
    CVecteurDouble weights(8);
    weights.Remplir(1.0);
    std::string error;
    ASSERT_TRUE(CalculerRedressement(id, 0, weights, error, context)) << error;
    // W = 1, 1, 2, 2, 1, 1, 2, 2 sums to 12; Q1 A (interviews 1-5) holds 7 of it, B (6-8) 5: each
    // is brought to 6.
    EXPECT_NEAR(weights.GetAt(0), 1.0 * 6.0 / 7.0, 1e-9);
    EXPECT_NEAR(weights.GetAt(2), 2.0 * 6.0 / 7.0, 1e-9);
    EXPECT_NEAR(weights.GetAt(5), 1.0 * 6.0 / 5.0, 1e-9);
    EXPECT_NEAR(weights.GetAt(7), 2.0 * 6.0 / 5.0, 1e-9);
}

TEST_F(RakingTest, ContradictoryTargetsStopAtTheCapNamingTheQuestionAdjustedMostOften) {
    Store().WriteInteger("Weighting", "RakingReport", 1);
    context.IterationPerQuestion = 5;
    const std::int32_t id = Scheme(Targets(Target("Q1", {50, 50}), Target("Q1BIS", {80, 20})));
    CVecteurDouble weights(8);
    std::string error;
    ASSERT_TRUE(CalculerRedressement(id, 0, weights, error, context));
    const std::string message =
        "Le redressement ne converge pas, probablement à cause des objectifs fixés pour la question 'Q1BIS'...";
    EXPECT_EQ(error, message);
    ASSERT_EQ(ui->ShownTexts(), std::vector<std::string>{message});
    const std::vector<std::string> lines = ReportLines(id);
    const auto iterations = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return !line.empty() && line[0] >= '1' && line[0] <= '9' && line.find("\tQ1") != std::string::npos;
    });
    EXPECT_EQ(iterations, 5 * 2 + 1); // the cap, IterationPerQuestion × 2 questions, plus one
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(std::isfinite(weights.GetAt(i)));
}

// Q1 has five interviews in A and three in B, of eight weighing 1 on average. B wanted at 90 %
// needs 2.4 each, A at 10 % needs 0.16; with MinWeight 0.5 and MaxWeight 2 the bound holds the
// weights short of it at every adjustment, and the message says which bound, not the targets.
TEST_F(RakingTest, ARakingHeldAtItsBoundSaysWhichBound) {
    struct Case {
        const char* name;
        std::vector<double> desired;
        double minWeight;
        double maxWeight;
        const char* said;
    };
    const Case cases[] = {
        {"the maximum", {10, 90}, 0.0, 2.0,
         "Le redressement ne converge pas : les objectifs fixés pour la question 'Q1' demandent des poids de plus "
         "de 2 fois le poids moyen, où ils sont retenus (réglage « MaxWeight »)..."},
        {"the minimum", {90, 10}, 0.5, 5.0,
         "Le redressement ne converge pas : les objectifs fixés pour la question 'Q1' demandent des poids de moins "
         "de 0.5 fois le poids moyen, où ils sont retenus (réglage « MinWeight »)..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.MinWeight = c.minWeight;
        context.MaxWeight = c.maxWeight;
        context.IterationPerQuestion = 5;
        ui->shown.clear();
        const std::int32_t id = Scheme(Targets(Target("Q1", c.desired)));
        CVecteurDouble weights(8);
        std::string error;
        ASSERT_TRUE(CalculerRedressement(id, 0, weights, error, context));
        EXPECT_EQ(error, c.said);
        EXPECT_EQ(ui->ShownTexts(), std::vector<std::string>{c.said});
        if (c.maxWeight == 2.0) {
            // At each adjustment B's 2.4 is held at 2, and A takes what B lacks: 0.16 × (0.8 + 1.2) / 0.8.
            EXPECT_NEAR(weights.GetAt(5), 2.0, 1e-12);
            EXPECT_NEAR(weights.GetAt(0), 0.4, 1e-12);
        }
    }
}

// A stored definition that does not read whole is not run on what is left of it.
TEST_F(RakingTest, ADamagedDefinitionIsRefusedRatherThanRunWithoutWhatCannotBeRead) {
    const std::string q1 = "1@@0|1|2|4@4@#";
    const std::vector<std::string> definitions = {
        "0@@0~0@@0|0|1|#" + q1 + "2@@0|1|x|4@4@#",   // a mode that is no number
        "0@@0~0@@0|0|1|#" + q1 + "2@@0|3|2|4@4@#",   // a depth without parent
        "0@@0~0@@0|0|1|#" + q1 + "2@@0|1#",          // too few fields
        "poids~0@@0|0|1|#" + q1,                     // an initial weight that does not read
        "0@@0|0|1|#" + q1,                           // no initial weight at all
    };
    for (const std::string& definition : definitions) {
        SCOPED_TRACE(definition);
        CRedressement scheme;
        scheme.id = nextId++;
        scheme.name = "Abîmé";
        scheme.NTotal = 8;
        scheme.definition = definition;
        context.MettreAJourRedressement(scheme);
        CVecteurDouble weights(8);
        std::string error;
        EXPECT_FALSE(CalculerRedressement(scheme.id, 0, weights, error, context));
        EXPECT_EQ(error, "Le redressement 'Abîmé' ne peut pas être calculé : sa définition enregistrée est "
                         "endommagée. Définissez de nouveau ses objectifs.");
    }
}

// The report is a file of the program's own: a link at its name is replaced by the report, never
// written through, and nothing planted at the names its writer tries is touched.
TEST_F(RakingTest, TheReportReplacesALinkAtItsNameAndWritesThroughNothing) {
    Store().WriteInteger("Weighting", "RakingReport", 1);
    const std::int32_t id = Scheme(Targets(Target("Q1", {50, 50}), Target("Q2", {30, 70})));
    ASSERT_TRUE(context.CreerRepertoireInversion());
    const std::string report =
        context.DonnerRepertoireInversion() + "/Report of Cible_" + std::to_string(id) + ".txt";
    const std::string victim = folder + "/victime.txt";
    hostile::Write(victim, "à garder");
    std::filesystem::create_symlink(victim, report);
    std::filesystem::create_directory(folder + "/ailleurs");
    {
        const hostile::PlantedTemporaryNames planted(report, folder + "/ailleurs");
        CVecteurDouble weights(8);
        std::string error;
        ASSERT_TRUE(CalculerRedressement(id, 0, weights, error, context)) << error;
        planted.Check();
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(report)));
    EXPECT_EQ(ReportLines(id).at(0), "Min poids = 0\r");
    EXPECT_EQ(hostile::Bytes(victim), "à garder");
}

// The report's name is not the analyst's to choose, yet a portfolio may stand open under it: the
// weights are computed, the report is not written over it, and the analyst is told why.
TEST_F(RakingTest, TheReportNeverReplacesAPortfolioOpenUnderItsName) {
    Store().WriteInteger("Weighting", "RakingReport", 1);
    const std::int32_t id = Scheme(Targets(Target("Q1", {50, 50}), Target("Q2", {30, 70})));
    ASSERT_TRUE(context.CreerRepertoireInversion());
    const std::string report =
        context.DonnerRepertoireInversion() + "/Report of Cible_" + std::to_string(id) + ".txt";
    hostile::Write(report, "un dossier");
    CVecteurDouble weights(8);
    std::string error;
    {
        const InstalledOpenDocuments open({report});
        ASSERT_TRUE(CalculerRedressement(id, 0, weights, error, context)) << error;
    }
    EXPECT_EQ(hostile::Bytes(report), "un dossier");
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].message, Message(StringTable::kExportSurDossierOuvert, {report}));
    // The same weights as once the portfolio is closed, when the report takes that name again.
    CVecteurDouble closed(8);
    ASSERT_TRUE(CalculerRedressement(id, 0, closed, error, context)) << error;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(weights.GetAt(i), closed.GetAt(i)) << i;
    EXPECT_EQ(ReportLines(id).at(0), "Min poids = 0\r");
}

struct BadScheme {
    const char* name;
    const char* question;
    std::vector<double> desired;
    const char* weight;
    double total;
    const char* said; // after "Le redressement 'Cible/N' ne peut pas être calculé : "
};

TEST_F(RakingTest, SchemesThatCannotBeRunAreRefusedWithAMessageAndTheWeightsUntouched) {
    const BadScheme cases[] = {
        {"targets summing to nothing", "Q2", {0, 0}, "", 0.0,
         "les valeurs désirées de la question 'Q2' doivent être des nombres positifs ou nuls, de somme non nulle."},
        {"a negative target", "Q2", {-30, 130}, "", 0.0,
         "les valeurs désirées de la question 'Q2' doivent être des nombres positifs ou nuls, de somme non nulle."},
        {"a target on a modality nobody holds", "Q4", {40, 40, 20}, "", 0.0,
         "aucune interview n'a répondu à la question 'Q4' par sa modalité 'S', dont la valeur désirée ne peut pas "
         "être atteinte."},
        {"targets short of the total", "Q1", {3, 4}, "", 8.0,
         "les valeurs désirées de la question 'Q1' totalisent 7 au lieu de 8. Ses objectifs doivent être définis à "
         "nouveau."},
        {"a negative initial weight", "Q1", {50, 50}, "NEG", 0.0,
         "sa question de poids initial 'NEG' a des valeurs négatives ou manquantes."},
        // Interviews 2 and 3 have no answer: they would weigh nothing where the dialog refuses them.
        {"a missing initial weight", "Q1", {50, 50}, "MISS", 0.0,
         "sa question de poids initial 'MISS' a des valeurs négatives ou manquantes."},
        {"initial weights all zero", "Q1", {50, 50}, "ZERO", 0.0,
         "les poids initiaux donnés par sa question 'ZERO' sont tous nuls."},
    };
    for (const BadScheme& bad : cases) {
        SCOPED_TRACE(bad.name);
        const std::int32_t id = Scheme(Targets(Target(bad.question, bad.desired)), bad.weight, bad.total);
        CVecteurDouble weights(8);
        weights.Remplir(1.0);
        std::string error;
        EXPECT_FALSE(CalculerRedressement(id, 0, weights, error, context));
        EXPECT_EQ(error, "Le redressement 'Cible/" + std::to_string(id) + "' ne peut pas être calculé : " + bad.said);
        ASSERT_EQ(weights.GetSize(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(weights.GetAt(i), 1.0);
    }
    CVecteurDouble weights(8);
    std::string error;
    EXPECT_FALSE(CalculerRedressement(999, 0, weights, error, context));
    EXPECT_EQ(error, "Le redressement n° 999 n'existe plus dans le questionnaire.");
}

// A split of Q1 whose modalities hold Q2 targets: the two sub-populations each reach their own.
TEST_F(RakingTest, TargetsInsideTheModalitiesOfASplitQuestionApplyWithinThem) {
    const std::int32_t id = Scheme(Targets(SplitOfQ1()), "", 100.0);
    CVecteurDouble weights(8);
    std::string error;
    ASSERT_TRUE(CalculerRedressement(id, 0, weights, error, context)) << error;
    // A (interviews 1-5): 25 shared 12.5 / 12.5 over X (3) and Y (2); B (6-8): 75 as 18.75 on X
    // (1) and 56.25 on Y (2). Tolerance 1e-6.
    EXPECT_NEAR(weights.GetAt(0), 12.5 / 3, 1e-6);
    EXPECT_NEAR(weights.GetAt(1), 12.5 / 2, 1e-6);
    EXPECT_NEAR(weights.GetAt(6), 18.75, 1e-6);
    EXPECT_NEAR(weights.GetAt(7), 56.25 / 2, 1e-6);
}

// Every scheme of this file (cells of alike interviews, initial weights, a split, no target at
// all, binding bounds, a run that does not converge, a refusal) gives the weights and the
// message of the plain one-interview-at-a-time computation, to 1e-12 relative.
TEST_F(RakingTest, WeightsAgreeWithThePlainComputationOnEveryScheme) {
    struct Case {
        const char* name;
        std::int32_t id;
        double minWeight = 0.0;
        double maxWeight = 5.0;
        int iterations = 30;
    };
    const std::vector<Case> cases = {
        {"two margins", Scheme(Targets(Target("Q1", {50, 50}), Target("Q2", {30, 70})))},
        {"initial weights", Scheme(Targets(Target("Q1", {50, 50})), "W", 0.0)},
        {"initial weights and a total", Scheme(Targets(Target("Q1", {8, 12}), Target("Q2", {7, 13})), "W", 20.0)},
        {"a split", Scheme(Targets(SplitOfQ1()), "", 100.0)},
        {"a numeric question alone", Scheme({}, "W", 0.0)},
        {"a numeric question and a total", Scheme({}, "W", 16.0)},
        {"no target and no question", Scheme({}, "", 12.0)},
        {"binding bounds", Scheme(Targets(Target("Q1", {20, 80}), Target("Q2", {10, 90}))), 0.9, 1.3},
        {"binding bounds and initial weights", Scheme(Targets(Target("Q1", {20, 80})), "W", 0.0), 0.8, 1.2},
        {"no convergence", Scheme(Targets(Target("Q1", {50, 50}), Target("Q1BIS", {80, 20}))), 0.0, 5.0, 5},
        {"a refusal", Scheme(Targets(Target("Q4", {40, 40, 20})))},
    };
    for (const Case& c : cases) {
        context.MinWeight = c.minWeight;
        context.MaxWeight = c.maxWeight;
        context.IterationPerQuestion = c.iterations;
        CVecteurDouble fast(8);
        CVecteurDouble plain(8);
        fast.Remplir(-1.0);
        plain.Remplir(-1.0);
        std::string fastError;
        std::string plainError;
        const bool fastDone = CalculerRedressement(c.id, 0, fast, fastError, context);
        const bool plainDone = CalculerRedressementReference(c.id, 0, plain, plainError, context);
        EXPECT_EQ(fastDone, plainDone) << c.name;
        EXPECT_EQ(fastError, plainError) << c.name;
        ASSERT_EQ(fast.GetSize(), plain.GetSize()) << c.name;
        for (int i = 0; i < plain.GetSize(); ++i)
            EXPECT_NEAR(fast.GetAt(i), plain.GetAt(i), 1e-12 * std::abs(plain.GetAt(i))) << c.name << ", interview " << i;
    }
}

TEST_F(RakingTest, DefinitionTextRoundTripsByReferenceAndByName) {
    test_support::LocaleGuard comma("fr_FR.UTF-8");
    CObjectifRedressement root;
    auto split = std::make_unique<CObjectifRedressement>(Question("Q1"), CObjectifRedressement::kModeEclate);
    split->SetObjectif(0, 12.5);
    split->SetObjectif(1, 87.5);
    auto node = std::make_unique<CObjectifRedressement>();
    node->AjouterObjectif(Target("Q2", {1.0 / 3, 2.0 / 3}));
    split->AjouterObjectif(std::move(node));
    split->AjouterObjectif(std::make_unique<CObjectifRedressement>());
    root.AjouterObjectif(std::move(split));
    root.AjouterObjectif(Target("Q4", {1, 2, 3}));

    for (const bool byName : {false, true}) {
        const std::string text = root.EcrireDefinition(context, byName, 0);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        CObjectifRedressement read;
        read.LireDefinition(context, byName, text);
        EXPECT_EQ(read.EcrireDefinition(context, byName, 0), text);
        ASSERT_EQ(read.DonnerNombreObjectifs(), 2);
        const CObjectifRedressement* q2 = read.DonnerObjectif(0)->DonnerObjectif(0)->DonnerObjectif(0);
        ASSERT_NE(q2, nullptr);
        EXPECT_EQ(q2->DonnerValeurDesiree(0), 1.0 / 3);
    }
    EXPECT_EQ(root.EcrireDefinition(context, true, 0).substr(0, 16), " |0|1|#Q1|1|0|12");

    // Values typed with a decimal comma; an item whose parent depth is missing is dropped.
    CObjectifRedressement read;
    read.LireDefinition(context, true, " |0|1|#Q1|1|2|12,5@87,5@#Q2|3|2|1@2@#Q4|1|x|1@#");
    ASSERT_EQ(read.DonnerNombreObjectifs(), 1);
    EXPECT_EQ(read.DonnerObjectif(0)->DonnerValeurDesiree(0), 12.5);
    EXPECT_EQ(read.DonnerObjectif(0)->DonnerPourcentageDesire(1), 87.5);
    EXPECT_EQ(read.DonnerObjectif(0)->DonnerNombreObjectifs(), 0);
}

// The scheme's reader: the initial-weight question from the part before '~', no root target
// unless the text splits in two.
TEST_F(RakingTest, SchemeValuesRebuildTheInitialWeightQuestionAndTheTargets) {
    CRedressement scheme;
    scheme.definition = "3@0~0@@0|0|1|#2@@0|1|2|30@70@#";
    scheme.LireValeurs(context);
    EXPECT_EQ(scheme.initialWeightQuestion, Question("W"));
    ASSERT_NE(scheme.GetRacine(), nullptr);
    ASSERT_EQ(scheme.GetRacine()->DonnerNombreObjectifs(), 1);
    EXPECT_EQ(scheme.GetRacine()->DonnerObjectif(0)->GetQuestion(), Question("Q2"));
    scheme.definition = "3@0";
    scheme.LireValeurs(context);
    EXPECT_EQ(scheme.GetRacine(), nullptr);
}

} // namespace
