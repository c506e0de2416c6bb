/*
 * Tests CContexteEtude, the study context. It covers opening and closing a questionnaire file and
 * what an opening resets. It covers paths derived from the questionnaire, the settings folder and
 * the ini file, plus lookups of question names, codes and parents. It covers interview labels,
 * default and applied calculation lists, modality selections with the Total modality of each side,
 * the demo questionnaire's tree against a golden file, and recode renaming inside a loop.
 * OpenedContextTest writes the kClients questionnaire into a temporary folder and opens it with
 * three interviews before each test. Other tests build a bare context and add questions with the
 * survey_test helpers.
 */
#include "app/ModaliteEtendue.h"
#include "ContextTestSupport.h"
#include "app/Calcul.h"
#include "app/ContexteEtude.h"
#include "app/Ligne.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/Recodage.h"
#include "tools/qesbuild/DemoSurvey.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace context_test;
using survey_test::AddModality;
using survey_test::AddQuestion;
using survey_test::InsertTwoPerAnswer;
using survey_test::TemporaryFolder;

namespace {

// The language under which short captions are read and set, matching AddModality's default.
constexpr std::int32_t kFrench = 1036;

class OpenedContextTest : public ::testing::Test {
protected:
    // Opens with three interviews and prints the context's error if the opening fails.
    void SetUp() override {
        path = folder.Sub("clients.qes");
        WriteQuestionnaire(kClients, path);
        ASSERT_TRUE(test.Open(path, 3)) << test.context.GetLastError();
    }

    // Dereferences the lookup unchecked, so only names that kClients contains may be given.
    CQuestionEtendue& Question(const std::string& name) { return *test.context.TrouverQuestionParNom(name); }

    // Declared before the context, so the settings are in place before any opening and outlive the
    // context.
    SettingsInMemory settings;
    TemporaryFolder folder;
    std::string path;
    TestContext test;
};

// The preset text shows whether DonnerLibelleInterview wrote anything. A failed call clears it, as
// the numbered-label test checks.
std::string Label(CContexteEtude& context, int i) {
    std::string text = "unchanged";
    context.DonnerLibelleInterview(i, text);
    return text;
}

} // namespace

// ---- Opening --------------------------------------------------------------------------------

TEST_F(OpenedContextTest, OpeningResetsTheStudyAndBuildsTheTotals) {
    // Opening resets the universe and the weighting to -1 with their default labels. Each side
    // gets a selected Total of code -4 with only the first display option on. Sides 0 and 1 have
    // Totals of their own, and side 5 gets side 1's.
    CContexteEtude& context = test.context;
    EXPECT_TRUE(test.ui->shown.empty());
    EXPECT_EQ(context.DonnerNbreInterviews(), 3);
    EXPECT_EQ(context.universeCode, -1);
    EXPECT_EQ(context.universeLabel, "Toutes les interviews");
    EXPECT_EQ(context.weightingCode, -1);
    EXPECT_EQ(context.weightingLabel, "Aucun redressement");
    for (int side : {0, 1, 2}) {
        SCOPED_TRACE(side);
        const CModaliteEtendue* total = context.DonnerModaliteTotal(side);
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->code, -4);
        EXPECT_TRUE(total->selected);
        EXPECT_EQ(total->displayOptions, (std::array<bool, 4>{true, false, false, false}));
        EXPECT_EQ(total->GetLocalisedShortCaption(kFrench), "Total");
    }
    EXPECT_NE(context.DonnerModaliteTotal(0), context.DonnerModaliteTotal(1));
    EXPECT_EQ(context.DonnerModaliteTotal(1), context.DonnerModaliteTotal(5));
}

// Both weight bounds are stored in hundredths, so 25 reads as 0.25 and 350 as 3.5.
TEST_F(OpenedContextTest, OpeningReadsTheOptionsFromTheSettings) {
    MemorySettingsStore& store = settings.Store();
    store.WriteInteger("Options", "CheckInversion", 0);
    store.WriteInteger("Options", "UseCompletedOnly", 1);
    store.WriteInteger("Options", "GroupSemiOpens", 1);
    store.WriteInteger("Options", "TotalType", 1);
    store.WriteInteger("Weighting", "MinWeight", 25);  // hundredths
    store.WriteInteger("Weighting", "MaxWeight", 350); // hundredths
    store.WriteInteger("Weighting", "IterationPerQuestion", 12);
    store.WriteInteger("Weighting", "Accuracy", 7);
    // Opened again because options are read at each opening.
    ASSERT_TRUE(test.Open(path, 3));
    const CContexteEtude& context = test.context;
    EXPECT_FALSE(context.CheckInversion);
    EXPECT_TRUE(context.UseCompletedOnly);
    EXPECT_TRUE(context.GroupSemiOpens);
    EXPECT_EQ(context.TotalType, 1);
    EXPECT_DOUBLE_EQ(context.MinWeight, 0.25);
    EXPECT_DOUBLE_EQ(context.MaxWeight, 3.5);
    EXPECT_EQ(context.IterationPerQuestion, 12);
    EXPECT_EQ(context.Accuracy, 7);

    // Out of bounds: the defaults, silently.
    store.WriteInteger("Weighting", "Accuracy", 99);
    store.WriteInteger("Options", "TotalType", 4);
    ASSERT_TRUE(test.Open(path, 3));
    EXPECT_EQ(context.Accuracy, 10);
    EXPECT_EQ(context.TotalType, 0);
}

// The universe, weighting, label question and deleted questions chosen on an open study are all
// cleared by opening even the same file again.
TEST_F(OpenedContextTest, ChosenStudyFieldAndLabelsDoNotSurviveAnotherOpening) {
    CContexteEtude& context = test.context;
    context.universeCode = 4;
    context.universeLabel = "Jeunes";
    context.weightingCode = 2;
    context.SetLabelQuestion(&Question("NOM"));
    context.deletedQuestions.push_back(std::make_unique<CQuestionEtendue>(&context));
    ASSERT_TRUE(test.Open(path, 3));
    EXPECT_EQ(context.universeCode, -1);
    EXPECT_EQ(context.universeLabel, "Toutes les interviews");
    EXPECT_EQ(context.weightingCode, -1);
    EXPECT_EQ(context.GetLabelQuestion(), nullptr);
    EXPECT_TRUE(context.deletedQuestions.empty());
}

// ShellContext counts the calls that close the documents. Opening ventes after clients leaves none
// of the clients questions. Closing calls FermerDocuments, and after two openings and one close
// the count is one. Closing also empties the questions, levels, answer cache and interview labels.
TEST(ContextLifecycle, ClosingOrOpeningAnotherEmptiesTheSurvey) {
    SettingsInMemory settings;
    TemporaryFolder folder;
    const std::string clients = folder.Sub("clients.qes");
    const std::string ventes = folder.Sub("ventes.qes");
    WriteQuestionnaire(kClients, clients);
    WriteQuestionnaire(kVentes, ventes);

    struct ShellContext : CContexteEtude {
        int documentsClosed = 0;
        void FermerDocuments() override { ++documentsClosed; }
    } context;
    ASSERT_TRUE(OpenContext(context, clients, 3));
    ASSERT_TRUE(OpenContext(context, ventes, 1));
    EXPECT_EQ(context.TrouverQuestionParNom("SEXE"), nullptr);
    EXPECT_EQ(context.TrouverQuestionParNom("NOM"), nullptr);
    ASSERT_NE(context.TrouverQuestionParNom("REGION"), nullptr);
    EXPECT_EQ(context.DonnerNbreInterviews(), 1);

    std::string label;
    ASSERT_TRUE(context.DonnerLibelleInterview(0, label));
    context.FermerEtude();
    EXPECT_EQ(context.documentsClosed, 1);
    EXPECT_EQ(context.DonnerNbreQuestions(), 0);
    EXPECT_EQ(context.DonnerNbreNiveaux(), 0);
    EXPECT_EQ(context.GetClosedAnswerCache(), nullptr);
    EXPECT_FALSE(context.DonnerLibelleInterview(0, label));
}

// The context is answered only while registered inside the block. Once its scope ends, the query
// gives null again.
TEST(ContextLifecycle, GetContexteAnswersTheRegisteredContext) {
    EXPECT_EQ(GetContexte(), nullptr);
    {
        CContexteEtude context;
        CContexteEtude::RegisterContext(&context);
        EXPECT_EQ(GetContexte(), &context);
    }
    // A destroyed context is never answered.
    EXPECT_EQ(GetContexte(), nullptr);
}

// Without a user interface, yes/no questions are refused and progress reports say to go on, also
// after an explicit null. Opening a missing file simply fails.
TEST(ContextLifecycle, WithoutAUserInterfaceNothingIsShownAndNothingIsAgreed) {
    CContexteEtude context;
    EXPECT_FALSE(context.GetUserInterface().AskYesNo(Message(63442)));
    context.SetUserInterface(nullptr);
    EXPECT_TRUE(context.GetUserInterface().ReportProgress(1));
    context.questionnairePath = "/nonexistent/folder/none.qes";
    EXPECT_FALSE(context.OuvrirEtude());
}

// ---- Paths ----------------------------------------------------------------------------------

TEST(ContextPaths, EveryPathFollowsTheQuestionnaire) {
    CContexteEtude context;
    EXPECT_EQ(context.DonnerRepertoireInversion(), "");
    EXPECT_FALSE(context.CreerRepertoireInversion());
    context.questionnairePath = "/data/études/demo.qes";
    EXPECT_EQ(context.DonnerCheminBase(), "/data/études/demo.qes");
    EXPECT_EQ(context.DonnerCheminDonnees(), "/data/études/demo.qes");
    EXPECT_EQ(context.DonnerChemin(), "/data/études/demo.qes");
    EXPECT_EQ(context.DonnerRepertoireInversion(), "/data/études/demo.dat");
    context.questionnairePath = "/data/v1.2/enquete";
    EXPECT_EQ(context.DonnerRepertoireInversion(), "/data/v1.2/enquete.dat");
}

// The section and key are matched regardless of letter case. Spaces around the key and quotes
// around the value are dropped, and the same key in another section is ignored. A read that finds
// no file keeps nothing.
TEST(ContextPaths, LibraryPathIsReadFromVeltoIniUntilFound) {
    TemporaryFolder folder;
    CContexteEtude context;
    context.SetConfigurationFolder(folder.Path());
    const std::string ini = folder.Sub("Velto.ini");

    EXPECT_EQ(context.DonnerCheminBibliotheque(), ""); // no file yet: read again next time
    std::ofstream(ini) << "; written by hand\r\n[Autre]\r\nChemin=/faux\r\n[bibliotheque]\r\n  chemin = "
                          "\"/srv/bib/Velto.mdb\" \r\n";
    EXPECT_EQ(context.DonnerCheminBibliotheque(), "/srv/bib/Velto.mdb");

    std::ofstream(ini) << "[Bibliotheque]\nChemin=/ailleurs.mdb\n";
    EXPECT_EQ(context.DonnerCheminBibliotheque(), "/srv/bib/Velto.mdb"); // found once, kept
}

// An absolute XDG_CONFIG_HOME gets the application's folder name appended. A relative one is
// ignored in favour of HOME/.config, and an explicit folder overrides both. The variable is
// restored at the end for the other tests.
TEST(ContextPaths, ConfigurationFolderFollowsTheEnvironment) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = saved != nullptr ? saved : "";
    CContexteEtude context;
    ::setenv("XDG_CONFIG_HOME", "/tmp/config-de-test", 1);
    EXPECT_EQ(context.DonnerDossierConfiguration(), "/tmp/config-de-test/Morvane");
    ::setenv("XDG_CONFIG_HOME", "relatif", 1); // not absolute: ignored
    const char* home = std::getenv("HOME");
    if (home != nullptr) {
        EXPECT_EQ(context.DonnerDossierConfiguration(),
                  (std::filesystem::path(home) / ".config" / "Morvane").string());
    }
    context.SetConfigurationFolder("/ici");
    EXPECT_EQ(context.DonnerDossierConfiguration(), "/ici");
    if (saved != nullptr)
        ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// ---- Names and codes ------------------------------------------------------------------------

TEST(ContextNames, ExistingNames) {
    // ExisteAutreQuestion ignores the question passed in. NouveauCodeQuestion gives successive
    // codes starting at 1 here, whatever the codes of the questions already added.
    CContexteEtude context;
    CQuestionEtendue& sexe = AddQuestion(context, 1, "SEXE");
    AddQuestion(context, 2, "Sexe");
    EXPECT_TRUE(context.ExisteQuestion("SEXE"));
    EXPECT_FALSE(context.ExisteQuestion("sexe")); // byte comparison
    EXPECT_FALSE(context.ExisteAutreQuestion("SEXE", &sexe));
    EXPECT_TRUE(context.ExisteAutreQuestion("Sexe", &sexe));
    EXPECT_EQ(context.NouveauCodeQuestion(), 1);
    EXPECT_EQ(context.NouveauCodeQuestion(), 2);
}

TEST(ContextNames, RecodedQuestionNames) {
    CContexteEtude context;
    AddQuestion(context, 5, "AGE5");                                // closed, no loop keys
    AddQuestion(context, 5, "Classes", 2).recodeId = 3;             // the recode 3 of question 5
    CQuestionEtendue& member = AddQuestion(context, 8, "MEMBRE 1"); // closed, in a loop
    // A loop key on this question means recode names of code 8 are checked with "MEMBRE 1 " in
    // front, which the "Groupes" cases rely on.
    member.AjouterValeur(1);
    AddQuestion(context, 8, "MEMBRE 1 Groupes", 2).recodeId = 4;
    AddQuestion(context, 9, "Autre").type = 5; // numeric: not a source

    struct Case {
        const char* name;
        std::int32_t code;
        std::int32_t recode;
        bool used;
    };
    const Case cases[] = {
        {"Classes", 5, 3, false},                           // its own name
        {"Classes", 5, 7, true},                            // another recode of the same question
        {"Classes", 5, 0, true},                            // recode 0: any question bearing it
        {"AGE5", 5, 0, true},                               // the source question's own name
        {"Nouveau", 5, 0, false},                           // nobody bears it
        {"Groupes", 8, 4, false},                           // loop keys: "MEMBRE 1 Groupes" is its own
        {"Groupes", 8, 6, true},  {"Groupes", 5, 3, false}, // "Groupes" alone is free
        {"Classes", 9, 0, false},                           // no closed source of code 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.code) + " " + std::to_string(c.recode));
        EXPECT_EQ(context.EstNomUtilise(c.name, c.code, c.recode), c.used);
    }
}

// A parent is answered only when its code matches the child's. A loop question with no shallower
// question above it, a question outside the survey and null all answer null.
TEST(ContextNames, ParentQuestionHasTheSameCode) {
    CContexteEtude context;
    CQuestionEtendue& loop = AddQuestion(context, 8, "MEMBRES", 1, 2);
    CQuestionEtendue& first = AddQuestion(context, 8, "MEMBRE 1", 2);
    CQuestionEtendue& age = AddQuestion(context, 9, "AGE 1", 3);
    CQuestionEtendue& other = AddQuestion(context, 10, "AUTRE", 2);
    CQuestionEtendue stranger(&context);
    EXPECT_EQ(context.DonnerQuestionParente(&first), &loop);
    EXPECT_EQ(context.DonnerQuestionParente(&age), nullptr); // parent of another code
    EXPECT_EQ(context.DonnerQuestionParente(&other), nullptr);
    EXPECT_EQ(context.DonnerQuestionParente(&loop), nullptr);
    EXPECT_EQ(context.DonnerQuestionParente(&stranger), nullptr);
    EXPECT_EQ(context.DonnerQuestionParente(nullptr), nullptr);
}

// ---- Interview labels -----------------------------------------------------------------------

TEST_F(OpenedContextTest, NumberedLabelsWithoutALabelQuestion) {
    // With no label question, interview i is labelled "Intvw " followed by i + 1. Index 3, past
    // the last of three, and -1 both fail, and the failed call empties the text.
    CContexteEtude& context = test.context;
    EXPECT_EQ(Label(context, 0), "Intvw 1");
    EXPECT_EQ(Label(context, 2), "Intvw 3");
    std::string text = "unchanged";
    EXPECT_FALSE(context.DonnerLibelleInterview(3, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(context.DonnerLibelleInterview(-1, text));
}

// A file made by exporting a study field's interviews keeps their own numbers, gaps included:
// the labels give those, not the interviews' places.
TEST(ContextLabels, NumberedLabelsGiveTheInterviewsOwnNumbers) {
    // The key source gives level 0 three record keys with a gap, and the labels use those keys
    // instead of the interviews' positions.
    SettingsInMemory settings;
    TemporaryFolder folder;
    const std::string path = folder.Sub("clients.qes");
    WriteQuestionnaire(kClients, path);
    CContexteEtude context;
    auto keys = std::make_unique<survey_test::ScriptedRecordKeys>();
    keys->keysByLevel[0] = CRecordKeys{{100001}, {100002}, {100007}};
    context.SetRecordKeySource(std::move(keys));
    context.questionnairePath = path;
    ASSERT_TRUE(context.OuvrirEtude());
    EXPECT_EQ(Label(context, 0), "Intvw 100001");
    EXPECT_EQ(Label(context, 1), "Intvw 100002");
    EXPECT_EQ(Label(context, 2), "Intvw 100007");
}

// The answers of the label question are read by a subclass here, as the data access will.
struct LabelledContext : CContexteEtude {
    std::vector<std::string> answers;
    bool readFails = false;
    int reads = 0;

protected:
    bool ReadLabelAnswers(const CQuestionEtendue&, std::vector<std::string>& labels) override {
        ++reads;
        labels = answers;
        return !readFails;
    }
};

// The answers are read once and kept until RechargerLibellesInterviews reloads them. An interview
// past the last answer gets a numbered label. A failed read, a question with more than one answer,
// or a question asked on level 1 all fall back to numbered labels.
TEST(ContextLabels, LabelQuestionAskedOncePerInterviewLabelsThem) {
    SettingsInMemory settings;
    TemporaryFolder folder;
    const std::string path = folder.Sub("clients.qes");
    WriteQuestionnaire(kClients, path);
    LabelledContext context;
    ASSERT_TRUE(OpenContext(context, path, 3));
    CQuestionEtendue& nom = *context.TrouverQuestionParNom("NOM");

    context.answers = {"Alice", "Bruno"}; // one short: the third is numbered
    context.SetLabelQuestion(&nom);
    EXPECT_EQ(Label(context, 0), "Alice");
    EXPECT_EQ(Label(context, 1), "Bruno");
    EXPECT_EQ(Label(context, 2), "Intvw 3");
    EXPECT_EQ(context.reads, 1);
    EXPECT_EQ(Label(context, 1), "Bruno");
    EXPECT_EQ(context.reads, 1); // ready: not read again

    context.answers = {"Anne", "Bernard", "Claire"};
    context.RechargerLibellesInterviews();
    EXPECT_EQ(Label(context, 2), "Claire");

    context.readFails = true; // a failed read: numbered, no message
    context.RechargerLibellesInterviews();
    EXPECT_EQ(Label(context, 0), "Intvw 1");

    context.readFails = false;
    nom.answerCount = 2; // more than one answer per interview: not a label question
    context.RechargerLibellesInterviews();
    EXPECT_EQ(Label(context, 0), "Intvw 1");
    nom.answerCount = 1;
    nom.level = 1; // asked in a loop
    context.RechargerLibellesInterviews();
    EXPECT_EQ(Label(context, 0), "Intvw 1");
}

// ---- Calculation lists ----------------------------------------------------------------------

namespace {

// Compared field by field through the defaulted ==. operator<< lets gtest print failing entries.
struct Entry {
    std::int32_t code;
    std::string label;
    bool selected;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << "{" << e.code << ", " << e.label << ", " << e.selected << "}";
}

// A calculation counts as selected when its kept value is non-zero.
std::vector<Entry> Entries(const std::vector<std::unique_ptr<CCalcul>>& calculations) {
    std::vector<Entry> entries;
    for (const auto& c : calculations)
        entries.push_back({c->code, c->label, c->kept != 0});
    return entries;
}

// Each call gives a fresh vector, so the result is the context's list alone, without an earlier
// call's entries.
template <class Give> std::vector<Entry> Given(CContexteEtude& context, Give give) {
    std::vector<std::unique_ptr<CCalcul>> out;
    (context.*give)(out);
    return Entries(out);
}

// Each chosen calculation is labelled "ignored". The applied lists come back with the context's
// own labels, so only codes and display attributes are taken from them.
std::vector<std::unique_ptr<CCalcul>> Chosen(std::initializer_list<std::int32_t> codes) {
    std::vector<std::unique_ptr<CCalcul>> chosen;
    for (std::int32_t code : codes)
        chosen.push_back(std::make_unique<CCalcul>(code, "ignored", true));
    return chosen;
}

} // namespace

// The order is the context's own, not the codes' order, as in the qualitative list where 4 comes
// before 3.
TEST(ContextCalculations, DefaultLists) {
    CContexteEtude context;
    EXPECT_EQ(Given(context, &CContexteEtude::DonnerCalculsQualitatifs),
              (std::vector<Entry>{{0, "Effectifs", true},
                                  {1, "Pourcentage", true},
                                  {2, "Pourcentages cumulés", false},
                                  {4, "Taux d'importance", false},
                                  {3, "Fréquence répondant", false},
                                  {5, "Fréquence interviewé", false},
                                  {6, "Intervalle (-)", false},
                                  {7, "Intervalle (+)", false}}));
    EXPECT_EQ(Given(context, &CContexteEtude::DonnerCalculsEvolues),
              (std::vector<Entry>{{0, "Effectifs", true},
                                  {1, "Pourcentage", true},
                                  {8, "Coefficient de pondération", true},
                                  {4, "Taux d'importance", false},
                                  {9, "Total", true}}));
    EXPECT_EQ(Given(context, &CContexteEtude::DonnerCalculsCroises),
              (std::vector<Entry>{{0, "Effectifs", true},
                                  {1, "Profil ligne", true},
                                  {2, "Profil colonne", false},
                                  {3, "Fréquence totale", false},
                                  {4, "Significativité", false},
                                  {6, "Valeur test", false},
                                  {7, "Indice d'affinité", false}}));
    EXPECT_EQ(Given(context, &CContexteEtude::DonnerCalculsNumeriques),
              (std::vector<Entry>{{0, "Moyenne", true},
                                  {1, "Ecart-type", true},
                                  {2, "Nbre de réponses", false},
                                  {3, "Nbre de 'Non-réponses'", false},
                                  {4, "Somme", false},
                                  {5, "Minimum", false},
                                  {6, "Maximum", false},
                                  {7, "IC sur moyenne(-)", false},
                                  {8, "IC sur moyenne (+)", false},
                                  {9, "Variance", false},
                                  {10, "Médiane", false},
                                  {11, "Coefficient d'aplatissement", false},
                                  {12, "Coefficient d'asymétrie", false},
                                  {13, "Indice de Gini", false}}));
    EXPECT_EQ(Given(context, &CContexteEtude::DonnerCalculsMoyennes),
              (std::vector<Entry>{{0, "Moyenne", true},
                                  {1, "Ecart-type", true},
                                  {2, "Nbre de réponses", false},
                                  {3, "Nbre de 'Non-réponses'", false},
                                  {4, "Somme", false},
                                  {5, "Minimum", false},
                                  {6, "Maximum", false},
                                  {7, "IC sur moyenne(-)", false},
                                  {8, "IC sur moyenne (+)", false},
                                  {9, "Variance", false},
                                  {10, "Significativité", false}}));
}

// The list is appended after the caller's entry. Editing what was given does not reach the
// context: the next call gives the default first entry again.
TEST(ContextCalculations, GivenListsAreTheCallersAndAppended) {
    CContexteEtude context;
    std::vector<std::unique_ptr<CCalcul>> out;
    out.push_back(std::make_unique<CCalcul>(42, "déjà là", false));
    context.DonnerCalculsCroises(out);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0]->code, 42);
    out[1]->label = "changé";
    out[1]->kept = 0;
    EXPECT_EQ(Given(context, &CContexteEtude::DonnerCalculsCroises).front(), (Entry{0, "Effectifs", true}));
}

// Applying codes 9, 2, 0 and 77 selects the listed calculations that exist and unselects the
// others. The unknown 77 is dropped, and bold and shadow reach code 2's entry. The qualitative
// choices also decide the evolved list: 0 and 9 stay selected, 1 and 8 become unselected.
TEST(ContextCalculations, AppliedChoicesBecomeTheDefaultsForTheWholeRun) {
    SettingsInMemory settings;
    TemporaryFolder folder;
    const std::string path = folder.Sub("clients.qes");
    WriteQuestionnaire(kClients, path);
    TestContext test;
    CContexteEtude& context = test.context;

    auto chosen = Chosen({9, 2, 0, 77});
    chosen[1]->bold = 1;
    chosen[1]->shadow = 3;
    context.AppliquerCalculsQualitatifs(chosen); // builds the list first
    ASSERT_TRUE(test.Open(path, 3));             // choices outlive an opening

    std::vector<std::unique_ptr<CCalcul>> out;
    context.DonnerCalculsQualitatifs(out);
    EXPECT_EQ(Entries(out)[0], (Entry{0, "Effectifs", true}));
    EXPECT_EQ(Entries(out)[1], (Entry{1, "Pourcentage", false}));
    EXPECT_EQ(Entries(out)[2], (Entry{2, "Pourcentages cumulés", true}));
    EXPECT_EQ(out[2]->bold, 1);
    EXPECT_EQ(out[2]->shadow, 3);
    EXPECT_EQ(out[2]->italic, 0);
    EXPECT_EQ(Given(context, &CContexteEtude::DonnerCalculsEvolues),
              (std::vector<Entry>{{0, "Effectifs", true},
                                  {1, "Pourcentage", false},
                                  {8, "Coefficient de pondération", false},
                                  {4, "Taux d'importance", false},
                                  {9, "Total", true}}));

    struct Apply {
        void (CContexteEtude::*apply)(const std::vector<std::unique_ptr<CCalcul>>&);
        void (CContexteEtude::*give)(std::vector<std::unique_ptr<CCalcul>>&);
    };
    // For each of the three other kinds, applying code 3 alone leaves exactly code 3 selected in
    // its list.
    for (const Apply& a :
         {Apply{&CContexteEtude::AppliquerCalculsCroises, &CContexteEtude::DonnerCalculsCroises},
          Apply{&CContexteEtude::AppliquerCalculsNumeriques, &CContexteEtude::DonnerCalculsNumeriques},
          Apply{&CContexteEtude::AppliquerCalculsMoyennes, &CContexteEtude::DonnerCalculsMoyennes}}) {
        (context.*a.apply)(Chosen({3}));
        std::vector<Entry> entries = Given(context, a.give);
        for (const Entry& e : entries)
            EXPECT_EQ(e.selected, e.code == 3) << e;
    }
}

// ---- Totals and modality selections ---------------------------------------------------------

namespace {

// A selection line of the given code, with every display field left at its default.
std::unique_ptr<CLigne> Line(std::int32_t code) {
    auto line = std::make_unique<CLigne>();
    line->code = code;
    return line;
}

} // namespace

// A listed modality is selected, and each non-zero style field of its line turns on its display
// option: italic the second and underline the third. Modalities left out of the selection are
// unselected.
TEST_F(OpenedContextTest, SelectionOfAQuestionsModalities) {
    CContexteEtude& context = test.context;
    CQuestionEtendue& sexe = Question("SEXE");
    ASSERT_EQ(sexe.GetNbreModalite(), 3); // 1, 2 and -2
    std::vector<std::unique_ptr<CLigne>> selection;
    selection.push_back(Line(1));
    selection.back()->italic = 5; // any non-zero sets the option
    selection.back()->underline = 1;

    context.AppliquerSelectionModalites(&sexe, selection, 1);
    EXPECT_TRUE(sexe.GetModaliteEtendue(0)->selected);
    EXPECT_EQ(sexe.GetModaliteEtendue(0)->displayOptions, (std::array<bool, 4>{false, true, true, false}));
    EXPECT_FALSE(sexe.GetModaliteEtendue(1)->selected);
    EXPECT_FALSE(sexe.GetModaliteEtendue(2)->selected);
    // Without -4 the column Total is left as it was, the row Total is hidden.
    EXPECT_TRUE(context.DonnerModaliteTotal(1)->selected);
    EXPECT_TRUE(context.DonnerModaliteTotal(1)->displayOptions[0]);
    EXPECT_TRUE(context.DonnerModaliteTotal(0)->selected);
    context.AppliquerSelectionModalites(&sexe, selection, 0);
    EXPECT_FALSE(context.DonnerModaliteTotal(0)->selected);
    EXPECT_TRUE(context.DonnerModaliteTotal(1)->selected);

    // A Total line goes to its side's Total only.
    selection.push_back(Line(-4));
    // The shadow field drives the fourth display option, as the Total's options show below.
    selection.back()->shadow = 1;
    context.AppliquerSelectionModalites(&sexe, selection, 1);
    EXPECT_TRUE(context.DonnerModaliteTotal(1)->selected);
    EXPECT_EQ(context.DonnerModaliteTotal(1)->displayOptions,
              (std::array<bool, 4>{false, false, false, true}));
    EXPECT_FALSE(context.DonnerModaliteTotal(0)->selected);
    context.AppliquerSelectionModalites(&sexe, selection, 0);
    EXPECT_TRUE(context.DonnerModaliteTotal(0)->selected);
}

// A question outside the survey, or null, is ignored. The stranger's modality keeps its selection,
// and side 0's Total stays selected.
TEST_F(OpenedContextTest, SelectionOfAQuestionOutsideTheSurveyChangesNothing) {
    CContexteEtude& context = test.context;
    CQuestionEtendue stranger(&context);
    AddModality(stranger, 1);
    std::vector<std::unique_ptr<CLigne>> selection;
    selection.push_back(Line(2));
    context.AppliquerSelectionModalites(&stranger, selection, 0);
    context.AppliquerSelectionModalites(nullptr, selection, 0);
    EXPECT_TRUE(stranger.GetModaliteEtendue(0)->selected);
    EXPECT_TRUE(context.DonnerModaliteTotal(0)->selected);
}

// Before an opening there are no Totals. A selection holding only a -4 line still unselects the
// question's modalities, with no Total to reach.
TEST(ContextTotals, NoTotalsBeforeTheFirstOpening) {
    CContexteEtude context;
    EXPECT_EQ(context.DonnerModaliteTotal(0), nullptr);
    EXPECT_EQ(context.DonnerModaliteTotal(1), nullptr);
    AddModality(AddQuestion(context, 1, "Q"), 1);
    std::vector<std::unique_ptr<CLigne>> selection;
    selection.push_back(Line(-4));
    context.AppliquerSelectionModalites(context.DonnerQuestion(0), selection, 0); // no crash
    EXPECT_FALSE(context.DonnerQuestion(0)->GetModaliteEtendue(0)->selected);
}

// ---- The demo questionnaire's tree ----------------------------------------------------------

namespace {

// Lists the levels, then each question indented by twice its depth (none for a negative depth),
// with the fields the golden file compares.
std::string DumpTree(const CContexteEtude& context) {
    std::ostringstream out;
    out << "levels " << context.DonnerNbreNiveaux() << "\n";
    for (int i = 0; i < context.DonnerNbreNiveaux(); ++i) {
        const CQuestionNiveau& level = *context.DonnerNiveau(i);
        out << "level " << i << " code=" << level.code << " depth=" << level.depth << " " << level.name
            << "\n";
    }
    out << "questions " << context.DonnerNbreQuestions() << "\n";
    for (int i = 0; i < context.DonnerNbreQuestions(); ++i) {
        const CQuestionEtendue& q = *context.DonnerQuestion(i);
        out << i << std::string(static_cast<std::size_t>(std::max<int>(q.depth, 0)) * 2, ' ')
            << "depth=" << q.depth << " code=" << q.code << " " << q.name << " kind=" << q.kind
            << " type=" << q.type << " level=" << q.level << " answers=" << q.answerCount << " modalities=";
        for (int m = 0; m < q.GetNbreModalite(); ++m)
            out << (m == 0 ? "" : ",") << q.GetCodeModalite(m);
        out << "\n";
    }
    return out.str();
}

} // namespace

TEST(ContextDemo, QuestionTreeMatchesTheGoldenFile) {
    SettingsInMemory settings;
    TemporaryFolder folder;
    qesbuild::DemoSurvey::Write(folder.Path());
    TestContext test;
    ASSERT_TRUE(test.Open(folder.Sub("demo.qes"), qesbuild::DemoSurvey::kInterviews))
        << test.context.GetLastError();
    const std::string dump = DumpTree(test.context);

    const std::string golden = std::string(MORVANE_SOURCE_DIR) + "/tests/golden/demo-tree.txt";
    // With the variable set to "1" the golden file is rewritten from this dump and the test is
    // skipped. Otherwise a missing or empty golden file fails with a hint.
    const char* update = std::getenv("MORVANE_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << dump;
        GTEST_SKIP() << "golden file rewritten: " << golden;
    }
    const std::string expected = FileBytes(golden);
    ASSERT_FALSE(expected.empty()) << "missing " << golden << " (run with MORVANE_UPDATE_GOLDEN=1)";
    EXPECT_EQ(dump, expected);
}

// ---- Answers read through the data access ---------------------------------------------------

TEST_F(OpenedContextTest, TheLabelQuestionsAnswersLabelTheInterviews) {
    // The answers of NOM in kClients label the first and third interviews.
    test.context.SetLabelQuestion(&Question("NOM"));
    EXPECT_EQ(Label(test.context, 0), "Alice");
    EXPECT_EQ(Label(test.context, 2), "Chloé");
}

// Counting puts each modality's count into its extraWord, in modality order, and marks the
// modalities as loaded.
TEST_F(OpenedContextTest, ModalityCountsGoIntoTheModalities) {
    CQuestionEtendue& sexe = Question("SEXE");
    ASSERT_TRUE(test.context.CompterEffectifsModalites(sexe));
    std::vector<std::int32_t> counts;
    for (int i = 0; i < sexe.GetNbreModalite(); ++i)
        counts.push_back(dynamic_cast<CModaliteEtendue&>(*sexe.GetModalite(i)).extraWord);
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 1, 0})); // Homme, Femme, non interrogé
    EXPECT_TRUE(sexe.modalitiesLoaded);
}

// ---- Recodes inside an expanded loop --------------------------------------------------------

namespace {

// Gives one "name | French short caption" string per question, in survey order.
std::vector<std::string> NamesAndCaptions(const CEnquete& survey) {
    std::vector<std::string> names;
    for (const auto& question : survey.questions)
        names.push_back(question->name + " | " + question->shortCaptions[1036]);
    return names;
}

} // namespace

// AGE and its iteration "AGE (A)" recoded "en classes", that recode recoded "bis". Inside the loop
// each recode's question carries the name of the question it recodes, so renaming "en classes"
// "par tranches" renames the iteration of "bis" too, at once, as the loader names them.
TEST(RecodeInALoopTest, RenamingARecodeRenamesTheIterationsOfTheRecodesBuiltOnIt) {
    // The recode 33 is made on question 5, and the recode 34 on question 5 is built on recode 33.
    // Outside the loop each recode's question takes its label alone. Inside, each one adds to the
    // name of the question it recodes.
    CContexteEtude context;
    AddQuestion(context, 5, "AGE").shortCaptions[1036] = "Âge";
    CQuestionEtendue& iteration = AddQuestion(context, 5, "AGE (A)");
    iteration.values = {1};
    iteration.shortCaptions[1036] = "Âge (A)";
    InsertTwoPerAnswer(context, 33, 5, 0, "en classes");
    InsertTwoPerAnswer(context, 34, 5, 33, "bis");
    ASSERT_EQ(NamesAndCaptions(context),
              (std::vector<std::string>{"AGE | Âge", "en classes | en classes", "bis | bis", "AGE (A) | Âge (A)",
                                        "AGE (A) en classes | Âge (A) en classes",
                                        "AGE (A) en classes bis | Âge (A) en classes bis"}));

    // The clone carries the new label. MettreAJourQuestionsRecodage is given AGE as the source
    // question and renames the recode's questions in and out of the loop.
    const std::unique_ptr<CRecodage> renamed = CRecodage::Cloner(context.questions[1]->GetRecodage());
    renamed->label = "par tranches";
    context.MettreAJourQuestionsRecodage(*renamed, context.questions[0].get());

    EXPECT_EQ(NamesAndCaptions(context),
              (std::vector<std::string>{"AGE | Âge", "par tranches | par tranches", "bis | bis",
                                        "AGE (A) | Âge (A)", "AGE (A) par tranches | Âge (A) par tranches",
                                        "AGE (A) par tranches bis | Âge (A) par tranches bis"}));
    // A lookup by the new name finds the renamed iteration too.
    EXPECT_NE(context.TrouverQuestionParNom("AGE (A) par tranches bis"), nullptr);
}
