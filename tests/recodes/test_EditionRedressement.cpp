// A weighting scheme as the weighting dialog builds it: its tree of targets, the interviews counted
// under each target, the checks before it is stored, its definition text in the questionnaire
// and in the library, on six interviews counted by hand.
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Bibliotheque.h"
#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/IdName.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "platform/db/Database.h"
#include "recodes/DefautRedressement.h"
#include "recodes/EditionRedressement.h"
#include "recodes/EnregistrerRecodages.h"
#include "recodes/ObjectifRedressement.h"
#include "support/RecordingUserInterface.h"
#include "support/SettingsFixture.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"

namespace {

// Six interviews. SEXE: H H H F F F. AGE3: J M V J M M, so within H one of each, within F J 1,
// M 2, V 0. VIDE: nobody answers S. POIDS all 1; NEG has a negative value; MISS one unanswered.
constexpr const char* kSixInterviews = R"(
questionnaire "Calage" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 AGE3 closed
  modality 1 fr "Jeune"
  modality 2 fr "Moyen"
  modality 3 fr "Vieux"
question 3 POIDS numeric
question 4 NEG numeric
question 5 VIDE closed
  modality 1 fr "P"
  modality 2 fr "R"
  modality 3 fr "S"
question 6 MISS numeric
records
Cle1,1;1,2;1,3;1,4;1,5;1,6;1
1,1,1,1,1,1,1
2,1,2,1,1,1,
3,1,3,1,-1,2,1
4,2,1,1,1,1,1
5,2,2,1,1,2,1
6,2,2,1,1,1,1
end
)";

// The same questions under other names, as another questionnaire has them.
constexpr const char* kOtherSurvey = R"(
questionnaire "Autre" language=fr
language 1036 fr "Français"
question 7 GENRE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 8 AGE3 closed
  modality 1 fr "Jeune"
  modality 2 fr "Moyen"
  modality 3 fr "Vieux"
records
Cle1,7;1,8;1
1,1,1
2,2,2
end
)";

// Fixture shared by every test below: a fresh temporary folder holding the six-interview
// questionnaire opened in context, an empty library file beside it, and a recording user interface
// whose replies a test can script through ui.
class WeightingEditTest : public SettingsFixture {
protected:
    // The base settings are set up first and EnregistrerRecodages runs before the survey is
    // opened; the library path is set only after the questionnaire is open.
    void SetUp() override {
        SettingsFixture::SetUp();
        EnregistrerRecodages();
        // mkdtemp replaces the trailing XXXXXX of the pattern in place and creates that directory,
        // so the pattern string becomes the folder path; a null return means no folder exists and
        // SetUp stops there.
        std::string pattern = (std::filesystem::temp_directory_path() / "morvane-calage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Open(context, kSixInterviews, "calage");
        context.libraryPath = folder + "/bibliotheque.bib";
        // Opening with CreateIfMissing leaves an empty library database at libraryPath; the local
        // object is not kept, only the file it creates.
        db::Database created(context.libraryPath, db::Database::Access::ReadWrite,
                             db::Database::Creation::CreateIfMissing);
    }
    void TearDown() override {
        // remove_all takes the questionnaires and the library written into the folder with it, so
        // no test sees another's files.
        std::filesystem::remove_all(folder);
        SettingsFixture::TearDown();
    }

    // Writes the text description as a .qes file in the test folder and opens it in the given
    // survey; used for the fixture's own context and for the second questionnaire of the library
    // tests.
    void Open(CContexteEtude& survey, const char* description, const std::string& name) {
        survey.questionnairePath = folder + "/" + name + ".qes";
        qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(description, name + ".txt", folder);
        qesbuild::WriteFixture(fixture, survey.questionnairePath);
        auto recorder = std::make_unique<RecordingUserInterface>();
        // Only the recorder of the fixture's own context is remembered, and it is taken before the
        // unique_ptr moves into the survey, which then owns it; ui is therefore valid as long as
        // context lives.
        if (&survey == &context)
            ui = recorder.get();
        survey.SetUserInterface(std::move(recorder));
        // A fatal failure here returns from Open only, so callers that go on must not rely on the
        // survey being open.
        ASSERT_TRUE(survey.OuvrirEtude()) << survey.GetLastError();
    }

    // The lookup result is dereferenced directly, so the name must be one of the loaded
    // questionnaire's questions.
    CQuestionEtendue& Q(const std::string& name) const { return *context.TrouverQuestionParNom(name); }

    // Sets desired value k of the target to values[k], from modality 0 upward, leaving any later
    // modality as it was.
    static void Desire(CObjectifRedressement& target, const std::vector<double>& values) {
        for (std::size_t k = 0; k < values.size(); ++k)
            target.SetObjectif(static_cast<int>(k), values[k]);
    }

    // SEXE 2.5 / 3.5 and AGE3 2 / 2 / 2 over the six interviews, plain targets side by side.
    CRedressement TwoQuestions() {
        CRedressement scheme;
        scheme.name = "Sexe et âge";
        // 2.5 + 3.5 and 2 + 2 + 2 both make 6, matching this total, so the scheme passes the total
        // checks.
        scheme.NTotal = 6;
        // A default-built node is the root; the two targets become its children, side by side, in
        // the order they are added.
        scheme.AttacherRacine(std::make_unique<CObjectifRedressement>());
        auto sexe = NouvelObjectif(Q("SEXE"), false);
        Desire(*sexe, {2.5, 3.5});
        auto age = NouvelObjectif(Q("AGE3"), false);
        Desire(*age, {2, 2, 2});
        scheme.GetRacine()->AjouterObjectif(std::move(sexe));
        scheme.GetRacine()->AjouterObjectif(std::move(age));
        return scheme;
    }

    // Observed and Desired read one value per modality in modality order, so they compare directly
    // with a Values literal.
    static std::vector<double> Observed(const CObjectifRedressement& target) {
        std::vector<double> values;
        for (int k = 0; k < target.DonnerNombreModalites(); ++k)
            values.push_back(target.DonnerValeurObservee(k));
        return values;
    }
    static std::vector<double> Desired(const CObjectifRedressement& target) {
        std::vector<double> values;
        for (int k = 0; k < target.DonnerNombreModalites(); ++k)
            values.push_back(target.DonnerValeurDesiree(k));
        return values;
    }

    std::string folder;
    CContexteEtude context;
    RecordingUserInterface* ui = nullptr;
};

using Values = std::vector<double>;

// ---- The tree and its counts ---------------------------------------------------------------

TEST_F(WeightingEditTest, ANewTargetStartsFromTheCountsOfItsModalities) {
    // Split on AGE3, whose answers are J M V J M M: J is interviews 1 and 4, M 2, 5 and 6, V 3,
    // giving 2, 3, 1, and the desired values start as those counts.
    auto split = NouvelObjectif(Q("AGE3"), true);
    EXPECT_EQ(split->GetMode(), CObjectifRedressement::kModeEclate);
    EXPECT_EQ(Observed(*split), (Values{2, 3, 1}));
    EXPECT_EQ(Desired(*split), (Values{2, 3, 1}));
    EXPECT_EQ(split->DonnerTotalDesire(), 6.0);
    // One population node per modality, the "non interrogé" modality taking none.
    ASSERT_EQ(split->DonnerNombreObjectifs(), 3);
    // Each of the three child nodes is a population node and is recognised as a modality node of
    // the split target.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(split->DonnerObjectif(k)->GetMode(), CObjectifRedressement::kModePopulation);
        EXPECT_TRUE(EstNoeudModalite(*split->DonnerObjectif(k), split.get()));
    }
    // A plain target gets no child nodes, and it is not a modality node of the split target.
    auto plain = NouvelObjectif(Q("SEXE"), false);
    EXPECT_EQ(plain->GetMode(), CObjectifRedressement::kModeSimple);
    EXPECT_EQ(plain->DonnerNombreObjectifs(), 0);
    EXPECT_FALSE(EstNoeudModalite(*plain, split.get()));
}

TEST_F(WeightingEditTest, TargetsUnderAModalityCountTheInterviewsOfThatModalityOnly) {
    CObjectifRedressement root;
    // SEXE split, with a plain AGE3 target under Homme and another under Femme, and a plain VIDE
    // target beside SEXE at the root.
    auto sexe = NouvelObjectif(Q("SEXE"), true);
    sexe->DonnerObjectif(0)->AjouterObjectif(NouvelObjectif(Q("AGE3"), false));
    sexe->DonnerObjectif(1)->AjouterObjectif(NouvelObjectif(Q("AGE3"), false));
    root.AjouterObjectif(std::move(sexe));
    root.AjouterObjectif(NouvelObjectif(Q("VIDE"), false));
    std::string error;
    // Recounting the whole tree: Homme holds interviews 1 to 3 (AGE3 J, M, V, so 1, 1, 1), Femme 4
    // to 6 (J, M, M, so 1, 2, 0); VIDE answers P P R P R P, so 4, 2, 0.
    ASSERT_TRUE(RecompterObservees(root, context, error)) << error;
    const CObjectifRedressement& split = *root.DonnerObjectif(0);
    EXPECT_EQ(Observed(split), (Values{3, 3}));
    EXPECT_EQ(Observed(*split.DonnerObjectif(0)->DonnerObjectif(0)), (Values{1, 1, 1}));
    EXPECT_EQ(Observed(*split.DonnerObjectif(1)->DonnerObjectif(0)), (Values{1, 2, 0}));
    EXPECT_EQ(Observed(*root.DonnerObjectif(1)), (Values{4, 2, 0}));
}

TEST_F(WeightingEditTest, ATargetAddedUnderAModalityWantsWhatThatModalityAnswers) {
    CObjectifRedressement root;
    std::string error;
    // The target is added under the given parent and counted against the whole tree passed as
    // root; a null result comes with its reason in error.
    CObjectifRedressement* sexe = AjouterObjectifArbre(root, root, Q("SEXE"), true, context, error);
    ASSERT_NE(sexe, nullptr) << error;
    CObjectifRedressement* women = sexe->DonnerObjectif(1);
    // Added under the Femme node, the AGE3 target counts only interviews 4 to 6, giving J 1, M 2,
    // V 0, and it becomes that node's first child.
    CObjectifRedressement* age = AjouterObjectifArbre(root, *women, Q("AGE3"), false, context, error);
    ASSERT_NE(age, nullptr) << error;
    EXPECT_EQ(women->DonnerObjectif(0), age);
    EXPECT_EQ(Observed(*age), (Values{1, 2, 0}));
    EXPECT_EQ(Desired(*age), (Values{1, 2, 0}));
    // Adding under a modality leaves the split SEXE target's desired values at the counts 3 and 3.
    EXPECT_EQ(Desired(*sexe), (Values{3, 3}));
}

// ---- Checks before storing -----------------------------------------------------------------

struct RefusalCase {
    const char* what;
    double total;
    const char* initialWeight; // "" for none
    Values sexe;               // desired values of the plain target on SEXE
    Values vide;               // of a plain target on VIDE; empty for none
    int expectedId;            // -1: accepted
    // The texts the expected message is formatted with, in order.
    std::vector<std::string> arguments;
};

class WeightingRefusalTest : public WeightingEditTest, public ::testing::WithParamInterface<RefusalCase> {};

// Builds a scheme with a plain SEXE target, adds a VIDE target when the case has values for it,
// and checks it; an empty optional means the scheme is accepted.
TEST_P(WeightingRefusalTest, TheSchemeIsCheckedBeforeItIsStored) {
    const RefusalCase& c = GetParam();
    CRedressement scheme;
    scheme.NTotal = c.total;
    scheme.initialWeightQuestion = *c.initialWeight != '\0' ? &Q(c.initialWeight) : nullptr;
    scheme.AttacherRacine(std::make_unique<CObjectifRedressement>());
    auto sexe = NouvelObjectif(Q("SEXE"), false);
    Desire(*sexe, c.sexe);
    scheme.GetRacine()->AjouterObjectif(std::move(sexe));
    if (!c.vide.empty()) {
        auto vide = NouvelObjectif(Q("VIDE"), false);
        Desire(*vide, c.vide);
        scheme.GetRacine()->AjouterObjectif(std::move(vide));
    }
    const std::optional<Message> refused = VerifierRedressement(scheme, context);
    if (c.expectedId < 0) {
        // The streamed text is built only when the expectation fails, that is when refused holds a
        // message, so dereferencing it here does not read an empty optional.
        EXPECT_FALSE(refused.has_value()) << c.what << ": " << StringTable::Format(*refused);
        return;
    }
    ASSERT_TRUE(refused.has_value()) << c.what;
    EXPECT_EQ(*refused, Message(c.expectedId, c.arguments)) << c.what << ": " << StringTable::Format(*refused);
}

// Refusals by hand: SEXE 2 + 3 = 5 against a total of 6, or 3 + 3 = 6 against 10; VIDE wants 1 on
// S, which nobody answers; NEG is -1 in interview 3; MISS is unanswered in interview 2. Test names
// are Case0 to Case8 by position.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightingRefusalTest,
    ::testing::Values(
        RefusalCase{"accepted", 6, "", {2.5, 3.5}, {3, 3, 0}, -1, {}},
        RefusalCase{"accepted with initial weights", 6, "POIDS", {3, 3}, {}, -1, {}},
        RefusalCase{"total 0", 0, "", {3, 3}, {}, StringTable::kEntrerNombrePositif, {}},
        RefusalCase{"negative total", -6, "", {3, 3}, {}, StringTable::kEntrerNombrePositif, {}},
        RefusalCase{"desired values short of the total", 6, "", {2, 3}, {}, StringTable::kObjectifsMalTotalises,
                    {"SEXE", "5", "6"}},
        RefusalCase{"desired values over the total", 10, "", {3, 3}, {}, StringTable::kObjectifsMalTotalises,
                    {"SEXE", "6", "10"}},
        RefusalCase{"a modality nobody answers is wanted", 6, "", {3, 3}, {3, 2, 1},
                    StringTable::kRedressementNeConvergePas, {"VIDE"}},
        RefusalCase{"negative initial weight", 6, "NEG", {3, 3}, {}, StringTable::kPoidsInitialInvalide, {"NEG"}},
        RefusalCase{"missing initial weight", 6, "MISS", {3, 3}, {}, StringTable::kPoidsInitialInvalide,
                    {"MISS"}}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return "Case" + std::to_string(param.index); });

// Each initial weight alone: a number, neither negative nor infinite, a missing one refused as the
// dialog refuses it; the sum of accepted weights is theirs.
TEST_F(WeightingEditTest, AnInitialWeightIsAFiniteNumberThatIsNotNegative) {
    const struct {
        double value;
        bool accepted;
    } cases[] = {{1.0, true},
                 {0.0, true},
                 {-0.0, true},
                 {1e308, true},
                 {-1.0, false},
                 {CVecteurDouble::kNoAnswer, false},
                 {CVecteurDouble::kNotAsked, false},
                 {std::numeric_limits<double>::infinity(), false},
                 {-std::numeric_limits<double>::infinity(), false},
                 {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& c : cases) {
        // The weight under test sits between 2 and 3, so an accepted sum is 5 plus it; sum starts
        // at -1 so an untouched value would show.
        const std::vector<double> values = {2.0, c.value, 3.0};
        double sum = -1.0;
        const auto refused = VerifierPoidsInitiaux(Q("POIDS"), values, &sum);
        EXPECT_EQ(!refused.has_value(), c.accepted) << c.value;
        if (refused.has_value())
            EXPECT_EQ(refused->PourLeDialogue(), Message(StringTable::kPoidsInitialInvalide, {"POIDS"})) << c.value;
        else
            EXPECT_EQ(sum, 5.0 + c.value) << c.value;
    }
    // (0.1 + 0.2) + 0.3, as a hand calculator in binary doubles gives it; 0.1 + (0.2 + 0.3) is 0.6.
    double sum = 0.0;
    EXPECT_FALSE(VerifierPoidsInitiaux(Q("POIDS"), std::vector<double>{0.1, 0.2, 0.3}, &sum).has_value());
    EXPECT_EQ(sum, 0.6000000000000001);
}

// A survey's weights are checked and summed in pieces on the worker threads: every weight counts
// once whatever piece it falls in, the last piece cut short included, and one refused weight
// refuses them all wherever it lies. The values are whole or halves, so that every sum is exact.
TEST_F(WeightingEditTest, EveryInitialWeightOfALargeSurveyIsCheckedAndSummedOnce) {
    // Sizes just below, at and just above 65536, and one far larger and odd.
    for (const std::size_t size : {std::size_t{65535}, std::size_t{65536}, std::size_t{65537}, std::size_t{1000003}}) {
        std::vector<double> values(size);
        double expected = 0.0;
        for (std::size_t i = 0; i < size; ++i) {
            // Values cycle 0, 0.5, ... 3 in halves, so each partial sum is exact in doubles and
            // any summing order gives the same expected total.
            values[i] = static_cast<double>(i % 7) * 0.5;
            expected += values[i];
        }
        double sum = -1.0;
        EXPECT_FALSE(VerifierPoidsInitiaux(Q("POIDS"), values, &sum).has_value()) << size;
        EXPECT_EQ(sum, expected) << size;
        // A missing weight is put first, in the middle and last, each time in a fresh copy of the
        // accepted values.
        for (const std::size_t refusedAt : {std::size_t{0}, size / 2, size - 1}) {
            std::vector<double> refused = values;
            refused[refusedAt] = CVecteurDouble::kNoAnswer;
            EXPECT_TRUE(VerifierPoidsInitiaux(Q("POIDS"), refused, &sum).has_value()) << size << " at " << refusedAt;
        }
    }
}

// Under a split question, the targets of a modality add up to the desired value of that modality.
TEST_F(WeightingEditTest, TargetsUnderAModalityAddUpToThatModalitysDesiredValue) {
    CRedressement scheme;
    scheme.NTotal = 10;
    scheme.AttacherRacine(std::make_unique<CObjectifRedressement>());
    // SEXE split wanting Homme 4 and Femme 6 out of the total 10.
    auto sexe = NouvelObjectif(Q("SEXE"), true);
    Desire(*sexe, {4, 6});
    auto young = NouvelObjectif(Q("AGE3"), false);
    // Homme's AGE3 targets 1 + 2 + 1 = 4 match what Homme wants.
    Desire(*young, {1, 2, 1});
    sexe->DonnerObjectif(0)->AjouterObjectif(std::move(young));
    auto old = NouvelObjectif(Q("AGE3"), false);
    Desire(*old, {3, 3, 1}); // 7 where Femme wants 6
    CObjectifRedressement* oldTarget = old.get();
    sexe->DonnerObjectif(1)->AjouterObjectif(std::move(old));
    scheme.GetRacine()->AjouterObjectif(std::move(sexe));
    // The message names the question, the sum of its desired values and the desired value of its
    // modality: 3 + 3 + 1 = 7 against Femme's 6.
    EXPECT_EQ(VerifierRedressement(scheme, context), Message(StringTable::kObjectifsMalTotalises, {"AGE3", "7", "6"}));
    // Nobody of the women is old: wanting some cannot be reached.
    Desire(*oldTarget, {3, 2, 1});
    EXPECT_EQ(VerifierRedressement(scheme, context), Message(StringTable::kRedressementNeConvergePas, {"AGE3"}));
    // 3 + 3 + 0 = 6 and no Vieux wanted among the women: the scheme is accepted.
    Desire(*oldTarget, {3, 3, 0});
    EXPECT_EQ(VerifierRedressement(scheme, context), std::nullopt);
}

// ---- The definition text ---------------------------------------------------------------------

TEST_F(WeightingEditTest, TheStoredTextIsBuiltFromTheWeightQuestionAndTheTargets) {
    CRedressement scheme = TwoQuestions();
    // Without names the root is written as 0 and each target by its question number; with names
    // the root is a blank and the targets SEXE and AGE3. Each desired value is followed by @ and
    // each target ends with #.
    EXPECT_EQ(scheme.EcrireValeurs(context, false), "0@@0~0@@0|0|1|#1@@0|1|2|2.5@3.5@#2@@0|1|2|2@2@2@#");
    EXPECT_EQ(scheme.EcrireValeurs(context, true), "0@@0~ |0|1|#SEXE|1|2|2.5@3.5@#AGE3|1|2|2@2@2@#");
    scheme.initialWeightQuestion = &Q("POIDS");
    // The leading field becomes 3 once POIDS, question 3, is the initial weight question, where it
    // was 0 without one.
    EXPECT_EQ(scheme.EcrireValeurs(context, false).substr(0, 6), "3@@0~0");
    // Without targets the scheme keeps the text it was read with.
    CRedressement textOnly;
    // This scheme has no root, so writing returns its definition unchanged.
    textOnly.definition = "3@0~0@@0|0|1|#";
    EXPECT_EQ(textOnly.EcrireValeurs(context, false), "3@0~0@@0|0|1|#");
}

TEST_F(WeightingEditTest, SavedTwiceItIsOneRecordThatReadsBackAsTheSameTree) {
    CRedressement scheme = TwoQuestions();
    std::string error;
    // The first save gives the scheme a positive id; saving again with SEXE changed to 3 and 3
    // keeps that id and rewrites the record.
    ASSERT_TRUE(EnregistrerRedressement(scheme, context, error)) << error;
    const std::int32_t id = scheme.id;
    EXPECT_GT(id, 0);
    scheme.GetRacine()->DonnerObjectif(0)->SetObjectif(0, 3);
    scheme.GetRacine()->DonnerObjectif(0)->SetObjectif(1, 3);
    ASSERT_TRUE(EnregistrerRedressement(scheme, context, error)) << error;
    EXPECT_EQ(scheme.id, id);

    CDBQuestionnaire file(context);
    std::vector<std::unique_ptr<CRedressement>> stored;
    ASSERT_TRUE(file.GetWeightingList(stored)) << file.GetLastError();
    ASSERT_EQ(stored.size(), 2u); // "Aucun redressement" and the one record
    EXPECT_EQ(stored[1]->id, id);
    // The stored text holds the second save's 3@3@ for SEXE.
    EXPECT_EQ(stored[1]->definition, "0@@0~0@@0|0|1|#1@@0|1|2|3@3@#2@@0|1|2|2@2@2@#");

    // The survey's copy comes with its targets.
    CRedressement copy;
    // Read back by id, the scheme is rebuilt with its targets and their questions resolved in this
    // survey.
    ASSERT_TRUE(context.DonnerRedressement(id, copy));
    ASSERT_NE(copy.GetRacine(), nullptr);
    ASSERT_EQ(copy.GetRacine()->DonnerNombreObjectifs(), 2);
    EXPECT_EQ(copy.GetRacine()->DonnerObjectif(0)->GetQuestion(), &Q("SEXE"));
    EXPECT_EQ(Desired(*copy.GetRacine()->DonnerObjectif(0)), (Values{3, 3}));
    EXPECT_EQ(Desired(*copy.GetRacine()->DonnerObjectif(1)), (Values{2, 2, 2}));
    // Written again, the rebuilt tree gives back exactly the stored text.
    EXPECT_EQ(copy.EcrireValeurs(context, false), stored[1]->definition);
}

TEST_F(WeightingEditTest, DeletingTheDefaultSchemeLeavesTheStudyWithoutWeighting) {
    CRedressement scheme = TwoQuestions();
    std::string error;
    ASSERT_TRUE(EnregistrerRedressement(scheme, context, error)) << error;
    // The saved scheme becomes the study's current weighting before it is deleted.
    context.weightingCode = scheme.id;
    context.weightingLabel = scheme.name;
    ASSERT_TRUE(EffacerRedressement(scheme.id, context, error)) << error;
    CRedressement gone;
    EXPECT_FALSE(context.DonnerRedressement(scheme.id, gone));
    // Deleting the current scheme sets the code to -1 and the label to "Aucun redressement".
    EXPECT_EQ(context.weightingCode, -1);
    EXPECT_EQ(context.weightingLabel, "Aucun redressement");
}

// ---- The library -------------------------------------------------------------------------------

TEST_F(WeightingEditTest, CopiedToTheLibraryItIsReadInAnotherQuestionnaireByName) {
    CRedressement scheme = TwoQuestions();
    scheme.description = "Calage sur le sexe et l'âge";
    std::string error;
    // The first copy of a name into the empty library is stored without asking the analyst.
    ASSERT_EQ(CopierVersBibliotheque(scheme, context, error), CopieBibliotheque::Copiee) << error;

    CContexteEtude other;
    // The second survey owns its own recorder; ui still points at the fixture context's.
    Open(other, kOtherSurvey, "autre");
    // Both surveys share the one library file written above.
    other.libraryPath = context.libraryPath;
    CBibliotheque library(other);
    ASSERT_TRUE(library.Open());
    std::vector<std::unique_ptr<CIdName>> list;
    ASSERT_TRUE(library.GetWeightingList(list));
    ASSERT_EQ(list.size(), 1u);

    CRedressement read;
    // The name the analyst typed stays: the library's may be another scheme's.
    read.name = "Sexe et âge bis";
    // NTotal set here stays 2 after reading, and the desired values come back as stored, 2.5 and
    // 3.5, not scaled to it.
    read.NTotal = 2;
    read.AttacherRacine(std::make_unique<CObjectifRedressement>());
    std::vector<std::string> asked;
    // SEXE is GENRE here: the analyst is asked for it by its name.
    const auto choose = [&](const std::string& name) {
        asked.push_back(name);
        return other.TrouverQuestionParNom("GENRE");
    };
    ASSERT_TRUE(LireDeBibliotheque(library, list[0]->id, read, other, choose));
    EXPECT_EQ(asked, std::vector<std::string>{"SEXE"});
    EXPECT_EQ(read.name, "Sexe et âge bis");
    EXPECT_EQ(read.description, "Calage sur le sexe et l'âge");
    EXPECT_EQ(read.NTotal, 2.0);
    ASSERT_EQ(read.GetRacine()->DonnerNombreObjectifs(), 2);
    const CObjectifRedressement& genre = *read.GetRacine()->DonnerObjectif(0);
    EXPECT_EQ(genre.GetQuestion(), other.TrouverQuestionParNom("GENRE"));
    EXPECT_EQ(Desired(genre), (Values{2.5, 3.5}));
    // GENRE in the other questionnaire: interview 1 answers Homme and interview 2 Femme, so 1 and
    // 1.
    EXPECT_EQ(Observed(genre), (Values{1, 1})); // counted in the other questionnaire
    EXPECT_EQ(Desired(*read.GetRacine()->DonnerObjectif(1)), (Values{2, 2, 2}));
}

TEST_F(WeightingEditTest, ANameTheAnalystDoesNotMatchDropsItsTarget) {
    CRedressement scheme = TwoQuestions();
    std::string error;
    ASSERT_EQ(CopierVersBibliotheque(scheme, context, error), CopieBibliotheque::Copiee) << error;
    CContexteEtude other;
    Open(other, kOtherSurvey, "autre");
    other.libraryPath = context.libraryPath;
    CBibliotheque library(other);
    ASSERT_TRUE(library.Open());
    std::vector<std::unique_ptr<CIdName>> list;
    ASSERT_TRUE(library.GetWeightingList(list));
    CRedressement read;
    // A chooser that matches nothing: the SEXE target is dropped while AGE3, found by name, stays
    // as the single target.
    ASSERT_TRUE(LireDeBibliotheque(library, list[0]->id, read, other,
                                   [](const std::string&) -> CQuestionEtendue* { return nullptr; }));
    ASSERT_EQ(read.GetRacine()->DonnerNombreObjectifs(), 1);
    EXPECT_EQ(read.GetRacine()->DonnerObjectif(0)->GetQuestion(), other.TrouverQuestionParNom("AGE3"));
}

TEST_F(WeightingEditTest, CopyingToTheLibraryEndsAsTheLibraryAndTheAnalystSay) {
    CRedressement scheme = TwoQuestions();
    std::string error;
    ASSERT_EQ(CopierVersBibliotheque(scheme, context, error), CopieBibliotheque::Copiee) << error;
    // Same name again: the analyst declines to replace it.
    ui->ScriptReplies({false});
    EXPECT_EQ(CopierVersBibliotheque(scheme, context, error), CopieBibliotheque::Refusee);
    // Exactly one question is asked, the one about overwriting.
    ASSERT_EQ(ui->asked.size(), 1u);
    EXPECT_EQ(ui->asked[0], Message(StringTable::kEcraserRedressement));
    // A folder in the library's place: nothing can be read or written there.
    context.libraryPath = folder + "/dossier.bib";
    std::filesystem::create_directories(context.libraryPath);
    EXPECT_EQ(CopierVersBibliotheque(scheme, context, error), CopieBibliotheque::BibliothequeInaccessible);
}

} // namespace
