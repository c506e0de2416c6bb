// The inverted files: their names, their bytes at plain offsets, the readers refusing truncated,
// foreign and stale files (the answers then come from the response tables), a closed file read in
// several pieces, and the inversion of the whole database with its progress, its cancellation
// and its stamp.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InversionTestSupport.h"
#include "support/ProgressWatch.h"
#include "app/CacheDonnees.h"
#include "app/DataAccess.h"
#include "app/Inversion.h"
#include "app/InvertedFiles.h"
#include "app/MatriceCodes.h"
#include "app/ProgressScope.h"
#include "app/QuestionCalculee.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"

using namespace inversion_test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file of our layout: its two header words, then its body's values, each put by `put`.
template <class Value, class Put>
Bytes Layout(std::int32_t first, std::int32_t second, const std::vector<Value>& values, Put put) {
    Bytes bytes;
    PutInt32(bytes, first);
    PutInt32(bytes, second);
    for (const Value value : values)
        put(bytes, value);
    return bytes;
}

// A level file: its record count, its key length, then each record's words (its key, its row).
Bytes LevelLayout(std::int32_t count, std::int32_t keyLength, const std::vector<std::int32_t>& words) {
    return Layout(count, keyLength, words, [](Bytes& bytes, std::int32_t word) { PutInt32(bytes, word); });
}

Bytes ClosedLayout(std::int32_t rows, std::int32_t columns, const std::vector<std::int16_t>& cells) {
    return Layout(rows, columns, cells, [](Bytes& bytes, std::int16_t cell) { PutCell(bytes, cell); });
}

std::vector<int> Column0(const CMatriceCodes& codes) {
    std::vector<int> cells;
    for (int r = 0; r < codes.GetNbLignes(); ++r)
        cells.push_back(codes.GetAt(r, 0));
    return cells;
}

// ---- Names -------------------------------------------------------------------------------------

TEST(InvertedFileNames, FollowTheQuestionsKindCodeLoopKeysAndAnswerCount) {
    survey_test::TestSurvey survey;
    survey.invertedFolder = "/data/enquete.dat";
    CInvertedFiles files(survey);
    CQuestionEtendue& closed = survey_test::AddQuestion(survey, 12, "Q12");
    struct Case {
        std::int16_t type;
        std::int16_t answerCount;
        std::vector<std::int32_t> keys;
        const char* name;
    };
    const Case cases[] = {
        {1, 1, {}, "Mod12.1"},        {1, 2, {3, 1}, "Mod12;3;1.2"}, {6, 1, {}, "Mod12.1"},
        {5, 1, {-1}, "Num12;-1.1"},   {8, 1, {}, "Pro12.1"},         {3, 1, {}, "12.1"},
        {4, 1, {}, "12.1"},
    };
    for (const Case& c : cases) {
        closed.type = c.type;
        closed.answerCount = c.answerCount;
        EXPECT_EQ(files.NomFichierInverse(closed, c.keys), std::string("/data/enquete.dat/") + c.name) << c.name;
    }
    closed.type = 1;
    closed.answerCount = 2;
    closed.values = {3, 1};
    EXPECT_EQ(files.NomFichierQuestion(closed), "/data/enquete.dat/Mod12;3;1.2");

    CQuestionNiveau& interviews = survey_test::AddLevel(survey, 0, 0, "Interviews");
    CQuestionNiveau& loop = survey_test::AddLevel(survey, 500, 1, "MEMBRES");
    CQuestionNiveau& unnamed = survey_test::AddLevel(survey, -1, 2, "X");
    EXPECT_EQ(files.NomFichierNiveau(interviews), "/data/enquete.dat/Lvl0.0");
    EXPECT_EQ(files.NomFichierNiveau(loop), "/data/enquete.dat/Lvl500.1");
    EXPECT_EQ(files.NomFichierNiveau(unnamed), "/data/enquete.dat/Lvl0.2");
    EXPECT_EQ(files.NomFichierTemoin(), "/data/enquete.dat/Velto.dat");

    survey.invertedFolder.clear();
    EXPECT_EQ(files.NomFichierQuestion(closed), "");
}

// ---- Bytes -------------------------------------------------------------------------------------

class InvertedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Open());
        ASSERT_TRUE(survey().CreerRepertoireInversion());
    }

    survey_test::TestSurvey& survey() { return fixture.survey; }
    CQuestionEtendue& Question(const std::string& name) {
        CQuestionEtendue* question = survey().TrouverQuestionParNom(name);
        EXPECT_NE(question, nullptr) << name;
        return *question;
    }
    CInversion Inversion() { return CInversion(survey(), fixture.ui); }

    // Inverts the whole database, then opens the survey again as a new session would.
    void InvertAndReopen() {
        ASSERT_EQ(Inversion().InverserBase(), CInversion::Issue::Done) << survey().GetLastError();
        ASSERT_TRUE(fixture.Open());
        ASSERT_TRUE(survey().invertedFilesValid);
    }

    // SEXE read through the facade by a data access that may use the inverted files.
    std::vector<int> SexeAsRead() {
        CQuestionEtendue& sexe = Question("SEXE");
        survey().OublierDonneesQuestion(sexe);
        CDataAccess access(survey(), true);
        CMatriceCodes* codes = nullptr;
        EXPECT_TRUE(access.LireReponsesFermees(sexe, codes)) << access.GetErrorText();
        if (codes == nullptr)
            return {};
        const std::vector<int> cells = Column0(*codes);
        access.MemoriserReponsesFermees(sexe, codes);
        survey().OublierDonneesQuestion(sexe);
        return cells;
    }

    FixtureSurvey fixture{kLoops, "boucles"};
};

TEST_F(InvertedFilesTest, AClosedFileIsRowsColumnsThenTheCellsRowByRow) {
    ASSERT_TRUE(Inversion().InverserReponsesFermees(Question("MARQUES"))) << survey().GetLastError();
    // MARQUES: A, B, C, then -2 at index 3. Interview 3 answered nothing: the -2 index.
    const Bytes expected = {4, 0, 0, 0,  3, 0, 0, 0,                            // rows, columns
                            0, 0, 2, 0, 0xFB, 0xFF,                             // A, C, empty
                            1, 0, 0xFB, 0xFF, 0xFB, 0xFF,                       // B
                            3, 0, 0xFB, 0xFF, 0xFB, 0xFF,                       // -2
                            2, 0, 0, 0, 1, 0};                                  // C, A, B
    EXPECT_EQ(FileBytes(fixture.InvertedFile("Mod4.3")), expected);
}

TEST_F(InvertedFilesTest, ANumericFileIsTheCountThenTheValues) {
    ASSERT_TRUE(Inversion().InverserValeursNumeriques(Question("AGE"))) << survey().GetLastError();
    const Bytes bytes = FileBytes(fixture.InvertedFile("Num2.1"));
    ASSERT_EQ(bytes.size(), 4u + 4 * 8);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{4, 0, 0, 0}));
    // 34.0 is 0x4041000000000000.
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 12), (Bytes{0, 0, 0, 0, 0, 0, 0x41, 0x40}));
    Bytes rest;
    PutDouble(rest, 51.0);
    PutDouble(rest, kNotAsked);
    PutDouble(rest, 27.0);
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.end()), rest);
}

TEST_F(InvertedFilesTest, ALevelFileIsCountKeyLengthThenEachKeyAndItsRow) {
    ASSERT_TRUE(Inversion().InverserNiveau(*survey().DonnerNiveau(1))) << survey().GetLastError();
    Bytes expected;
    for (const std::int32_t value : {5, 2, /**/ 1, 1, 0, /**/ 1, 2, 1, /**/ 2, 2, 2, /**/ 4, 1, 3, /**/ 4, 2, 4})
        PutInt32(expected, value);
    EXPECT_EQ(FileBytes(fixture.InvertedFile("Lvl600.1")), expected);
}

TEST_F(InvertedFilesTest, AGeneratedQuestionsBlockIsWrittenWithMinus2AsEmpty) {
    CQuestionEtendue& marques = Question("MARQUES");
    std::vector<std::int16_t> block = {0, -2, -5, 1, 2, -2, -2, -5, -5, 2, 0, 1};
    ASSERT_TRUE(Inversion().InverserDonneesCalculees(marques, block)) << survey().GetLastError();
    const std::vector<std::int16_t> emptied = {0, -5, -5, 1, 2, -5, -5, -5, -5, 2, 0, 1};
    EXPECT_EQ(block, emptied);
    EXPECT_EQ(FileBytes(fixture.InvertedFile("Mod4.3")), ClosedLayout(4, 3, emptied));

    std::vector<std::int16_t> tooShort(11, 0);
    EXPECT_FALSE(Inversion().InverserDonneesCalculees(marques, tooShort));
    EXPECT_EQ(survey().GetLastError(), "Impossible d'écrire le fichier inversé '" + fixture.InvertedFile("Mod4.3") + "'");
    EXPECT_EQ(tooShort, std::vector<std::int16_t>(11, 0));
}

TEST_F(InvertedFilesTest, CombinationFilesHoldOneRowPerInterviewForTheFixedIterations) {
    ASSERT_TRUE(Inversion().InverserQuestion(5)) << survey().GetLastError(); // NOTE, in PRODUITS
    // NOTE: Bien, Mal, -1, -2. Pain: interviews 1 and 4 said Bien, 2 and 3 had no Pain: -2.
    EXPECT_EQ(FileBytes(fixture.InvertedFile("Mod61;1.1")), ClosedLayout(4, 1, {0, 3, 3, 0}));
    // Lait: interview 2's Lait holds -2, read as the -2 modality too.
    EXPECT_EQ(FileBytes(fixture.InvertedFile("Mod61;2.1")), ClosedLayout(4, 1, {1, 3, 3, 1}));
    EXPECT_EQ(FileBytes(fixture.InvertedFile("Mod61.1")), ClosedLayout(5, 1, {0, 1, 3, 0, 1}));

    ASSERT_TRUE(Inversion().InverserQuestion(8)) << survey().GetLastError(); // ENVIE, in MOMENTS in PRODUITS
    // ENVIE: Oui, Non, -2. Pain x Soir: only interview 1 (Non); moment (5, 1, 1) has no interview.
    EXPECT_EQ(FileBytes(fixture.InvertedFile("Mod71;1;2.1")), ClosedLayout(4, 1, {1, 2, 2, 2}));
    EXPECT_EQ(FileBytes(fixture.InvertedFile("Mod71;1;1.1")), ClosedLayout(4, 1, {0, 2, 2, 2}));

    ASSERT_TRUE(Inversion().InverserQuestion(21)) << survey().GetLastError(); // AGEM, in MEMBRES
    Bytes second;
    PutInt32(second, 4);
    for (const double age : {6.0, kNotAsked, kNotAsked, kNotAsked})
        PutDouble(second, age);
    EXPECT_EQ(FileBytes(fixture.InvertedFile("Num52;2.1")), second);
}

// ---- The whole database ------------------------------------------------------------------------

TEST_F(InvertedFilesTest, InvertingTheDatabaseWritesEveryFileThenTheStamp) {
    survey().CheckInversion = true;
    EXPECT_EQ(Inversion().InverserBase(), CInversion::Issue::Done) << survey().GetLastError();
    EXPECT_TRUE(survey().invertedFilesValid);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(survey().invertedFolder))
        names.insert(entry.path().filename().string());
    const std::set<std::string> expected = {
        "Lvl0.0",      "Lvl600.1",     "Lvl700.2",     "Lvl500.1",     "Mod1.1",       "Num2.1",
        "Mod4.3",      "Mod600.1",     "Mod600;1.1",   "Mod600;2.1",   "Mod61.1",      "Mod61;1.1",
        "Mod61;2.1",   "Num62.1",      "Num62;1.1",    "Num62;2.1",    "Mod700.1",     "Mod700;1;1.1",
        "Mod700;1;2.1", "Mod700;2;1.1", "Mod700;2;2.1", "Mod71.1",     "Mod71;1;1.1",  "Mod71;1;2.1",
        "Mod71;2;1.1", "Mod71;2;2.1",  "Num500.1",     "Num500;1.1",   "Num500;2.1",   "Num500;3.1",
        "Num52.1",     "Num52;1.1",    "Num52;2.1",    "Num52;3.1",    "Velto.dat",    "Empreintes.dat"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(FileBytes(fixture.InvertedFile("Velto.dat")), (Bytes{4, 0, 0, 0}));
    // Levels first, then every question, in one progress the user could stop, run to its end.
    ASSERT_EQ(fixture.ui.progressTitles.size(), 1u);
    EXPECT_EQ(fixture.ui.progressTitles[0], Message(StringTable::kInversionDeLaBase));
    EXPECT_EQ(fixture.ui.progressSteps, ProgressScope::kSteps);
    EXPECT_EQ(fixture.ui.lastProgress, ProgressScope::kSteps);
    EXPECT_TRUE(fixture.ui.shown.empty());

    // A new session finds the stamp matching its interviews.
    ASSERT_TRUE(fixture.Open());
    EXPECT_TRUE(survey().invertedFilesValid);
}

// Each level and each question has an equal share of the progress: the step at which the part at
// that position (levels, then questions) is done.
int StepAfterPart(const CEnquete& survey, int position) {
    const int parts = survey.DonnerNbreNiveaux() + survey.DonnerNbreQuestions();
    return static_cast<int>(static_cast<double>(position + 1) / parts * ProgressScope::kSteps);
}

TEST_F(InvertedFilesTest, ACancelledInversionLeavesNoStampNotEvenTheOldOne) {
    for (const int cancelAt : {2, 9}) { // among the levels, among the questions
        SCOPED_TRACE(cancelAt);
        ASSERT_EQ(Inversion().InverserBase(), CInversion::Issue::Done);
        ASSERT_TRUE(std::filesystem::exists(fixture.InvertedFile("Velto.dat")));
        fixture.ui.cancelAtStep = StepAfterPart(survey(), cancelAt);
        EXPECT_EQ(Inversion().InverserBase(), CInversion::Issue::Cancelled);
        EXPECT_GE(fixture.ui.lastProgress, fixture.ui.cancelAtStep);
        EXPECT_LT(fixture.ui.lastProgress, StepAfterPart(survey(), cancelAt + 1)) << "stopped in the next part";
        EXPECT_FALSE(std::filesystem::exists(fixture.InvertedFile("Velto.dat")));
        EXPECT_FALSE(survey().invertedFilesValid);
        fixture.ui.cancelAtStep = 0;
        ASSERT_TRUE(fixture.Open());
        EXPECT_FALSE(survey().invertedFilesValid);
    }
}

TEST_F(InvertedFilesTest, AFolderThatCannotBeMadeFailsTheInversion) {
    std::filesystem::remove_all(survey().invertedFolder);
    WriteBytes(survey().invertedFolder, {1}); // a file where the folder should be
    EXPECT_EQ(Inversion().InverserBase(), CInversion::Issue::Failed);
    EXPECT_EQ(survey().GetLastError(), "Impossible de créer le dossier '" + survey().invertedFolder + "'");
    EXPECT_FALSE(survey().invertedFilesValid);
}

// A question whose answers cannot be read (its response table does not exist) at the top level.
CQuestionEtendue& AddUnreadableQuestion(CEnquete& survey, std::int32_t code, bool computed) {
    CQuestionEtendue& question = survey_test::AddQuestion(survey, code, "Q" + std::to_string(code));
    question.responseTable = 9;
    survey_test::AddModality(question, 1);
    if (computed)
        question.SetQuestionCalculee(std::make_unique<CQuestionCalculee>());
    return question;
}

TEST_F(InvertedFilesTest, AComputedQuestionThatCannotBeReadIsOnlyNotedAndTheUserToldToRecompute) {
    AddUnreadableQuestion(survey(), 90, true);
    EXPECT_EQ(Inversion().InverserBase(), CInversion::Issue::Done) << survey().GetLastError();
    ASSERT_EQ(fixture.ui.shown.size(), 1u);
    EXPECT_EQ(fixture.ui.shown[0].message, Message(StringTable::kVeuillezRecalculerVariables));
    EXPECT_EQ(fixture.ui.ShownTexts()[0], "Veuillez recalculer les variables");
    EXPECT_FALSE(std::filesystem::exists(fixture.InvertedFile("Mod90.1")));
    EXPECT_TRUE(std::filesystem::exists(fixture.InvertedFile("Velto.dat")));
}

TEST_F(InvertedFilesTest, AnyOtherQuestionThatCannotBeReadStopsTheInversionWithoutStamp) {
    AddUnreadableQuestion(survey(), 91, false);
    EXPECT_EQ(Inversion().InverserBase(), CInversion::Issue::Failed);
    EXPECT_NE(survey().GetLastError().find("VEL Reponse9"), std::string::npos) << survey().GetLastError();
    EXPECT_TRUE(fixture.ui.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(fixture.InvertedFile("Velto.dat")));
    EXPECT_FALSE(survey().invertedFilesValid);
}

// ---- Progress while the answers are read --------------------------------------------------------

// A survey large enough that reading its answers lasts (five thousand interviews, three closed
// questions and a numeric one, read in one walk of their table), inverted by an analyst who
// watches the progress: at each report, whether a question has been read yet.
class InversionReadingTest : public ::testing::Test {
protected:
    static constexpr int kInterviews = 5000;

    void SetUp() override {
        ASSERT_TRUE(Open());
        watch.probe = [this] { return AnyClosedAnswersKept(fixture.survey, closed); };
    }

    // Opens the survey (again) and finds its closed questions.
    bool Open() {
        closed.clear();
        if (!fixture.Open())
            return false;
        for (const char* name : {"Q1", "Q2", "Q3"})
            closed.push_back(fixture.survey.TrouverQuestionParNom(name));
        return std::count(closed.begin(), closed.end(), nullptr) == 0;
    }

    // Every closed question as the survey reads it now (from its tables or its inverted files).
    std::vector<std::vector<int>> Read() {
        std::vector<std::vector<int>> read;
        for (CQuestionEtendue* question : closed) {
            fixture.survey.OublierDonneesQuestion(*question);
            CDataAccess access(fixture.survey, true);
            CMatriceCodes* codes = nullptr;
            EXPECT_TRUE(access.LireReponsesFermees(*question, codes)) << access.GetErrorText();
            read.push_back(codes != nullptr ? Column0(*codes) : std::vector<int>());
            access.MemoriserReponsesFermees(*question, codes);
            fixture.survey.OublierDonneesQuestion(*question);
        }
        return read;
    }

    // The steps heard once the level is inverted (its part is done) and before any question is
    // read: those of the reading of the answers.
    int ReportsWhileReading() const {
        const int levelDone = ProgressScope::kSteps / (1 + fixture.survey.DonnerNbreQuestions());
        return static_cast<int>(std::count_if(watch.reports.begin(), watch.reports.end(), [&](const auto& report) {
            return report.step >= levelDone && !report.probed;
        }));
    }

    FixtureSurvey fixture{ManyInterviewsDescription(kInterviews, 3).c_str(), "grande"};
    ProgressWatch watch;
    std::vector<CQuestionEtendue*> closed;
};

// The progress shows before anything is read, and the answers of the questions, read in one walk,
// move it as the walk goes, every thousand or so records, up to its end.
TEST_F(InversionReadingTest, TheProgressFollowsTheReadingOfTheAnswers) {
    EXPECT_EQ(CInversion(fixture.survey, watch).InverserBase(), CInversion::Issue::Done)
        << fixture.survey.GetLastError();
    ASSERT_FALSE(watch.reports.empty());
    EXPECT_FALSE(watch.reports.front().probed);
    EXPECT_EQ(watch.reports.front().step, 0) << "a step shown before the level and the answers are read";
    EXPECT_GE(ReportsWhileReading(), kInterviews / 1024);
    EXPECT_TRUE(std::is_sorted(watch.reports.begin(), watch.reports.end(),
                               [](const auto& a, const auto& b) { return a.step < b.step; }));
    EXPECT_EQ(watch.reports.back().step, ProgressScope::kSteps);
    EXPECT_TRUE(watch.shown.empty());
}

// "Annuler" in the middle of the walk stops the inversion there: no stamp, none of the files it
// wrote (the level's) left beside the questionnaire, nothing said, and the survey reads every
// question from its tables as it did before.
TEST_F(InversionReadingTest, CancellingDuringTheReadingLeavesNoFileAndTheSurveyAsBefore) {
    const std::vector<std::vector<int>> before = Read();
    watch.cancelWhen = [this](const std::vector<ProgressWatch::Report>&) { return ReportsWhileReading() == 2; };
    EXPECT_EQ(CInversion(fixture.survey, watch).InverserBase(), CInversion::Issue::Cancelled);
    EXPECT_EQ(ReportsWhileReading(), 2) << "nothing more after the cancel";
    EXPECT_TRUE(watch.shown.empty());
    EXPECT_FALSE(fixture.survey.invertedFilesValid);
    EXPECT_FALSE(AnyClosedAnswersKept(fixture.survey, closed)) << "no answers half read kept";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(fixture.survey.invertedFolder))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(Read(), before);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(fixture.survey.invertedFilesValid);
    EXPECT_EQ(Read(), before);
}

// ---- Readers -----------------------------------------------------------------------------------

TEST_F(InvertedFilesTest, AValidFileIsWhatTheReadersAnswer) {
    InvertAndReopen();
    const std::vector<int> fromTables = {0, 1, 3, 0};
    EXPECT_EQ(SexeAsRead(), fromTables);
    // A file of the right shape, recorded in the fingerprint as the program's own write, is
    // believed: the answers come from it, not from the tables.
    WriteBytes(fixture.InvertedFile("Mod1.1"), ClosedLayout(4, 1, {1, 1, 2, -5}));
    RecordAsWritten(survey(), fixture.InvertedFile("Mod1.1"));
    EXPECT_EQ(SexeAsRead(), (std::vector<int>{1, 1, 2, -5}));
    // Without the wish, the tables.
    CDataAccess tables(survey(), false);
    CMatriceCodes* codes = nullptr;
    ASSERT_TRUE(tables.LireReponsesFermees(Question("SEXE"), codes));
    EXPECT_EQ(Column0(*codes), fromTables);
    tables.MemoriserReponsesFermees(Question("SEXE"), codes);
}

TEST_F(InvertedFilesTest, TruncatedForeignOrStaleClosedFilesAreIgnored) {
    InvertAndReopen();
    const Bytes good = FileBytes(fixture.InvertedFile("Mod1.1"));
    ASSERT_EQ(good, ClosedLayout(4, 1, {0, 1, 3, 0}));
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"truncated", Bytes(good.begin(), good.end() - 1)},
        {"a byte too many", [&] { Bytes b = good; b.push_back(0); return b; }()},
        {"header only", Bytes(good.begin(), good.begin() + 8)},
        {"shorter than its header", Bytes(good.begin(), good.begin() + 6)},
        {"empty", {}},
        {"another interview count", ClosedLayout(3, 1, {0, 1, 0})},
        {"more columns than the cells", ClosedLayout(4, 2, {0, 1, 3, 0})},
        {"negative columns", ClosedLayout(4, -1, {})},
        {"no such modality", ClosedLayout(4, 1, {0, 4, 3, 0})},
        {"negative index", ClosedLayout(4, 1, {0, -2, 3, 0})},
        {"beside the empty cell, below", ClosedLayout(4, 1, {0, -6, 3, -5})},
        {"beside the empty cell, above", ClosedLayout(4, 1, {-5, -4, 3, 0})},
        {"the most negative cell", ClosedLayout(4, 1, {0, -32768, 3, 0})},
        {"the largest cell", ClosedLayout(4, 1, {0, 32767, 3, 0})},
        {"huge counts", ClosedLayout(0x7FFFFFFF, 0x7FFF, {0})},
    };
    CInvertedFiles files(survey());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Recorded in the fingerprint: refused for its content, not for its checksum.
        WriteBytes(fixture.InvertedFile("Mod1.1"), c.bytes);
        RecordAsWritten(survey(), fixture.InvertedFile("Mod1.1"));
        CMatriceCodes* codes = nullptr;
        EXPECT_FALSE(files.LireFichierFermees(Question("SEXE"), codes));
        EXPECT_EQ(codes, nullptr);
        EXPECT_EQ(survey().GetClosedAnswerCache()->GetOutsideLoanCount(), 0);
        EXPECT_EQ(SexeAsRead(), (std::vector<int>{0, 1, 3, 0}));
    }
    std::filesystem::remove(fixture.InvertedFile("Mod1.1"));
    EXPECT_EQ(SexeAsRead(), (std::vector<int>{0, 1, 3, 0}));
}

TEST_F(InvertedFilesTest, TruncatedOrStaleNumericFilesAreIgnored) {
    InvertAndReopen();
    const Bytes good = FileBytes(fixture.InvertedFile("Num2.1"));
    Bytes threeValues;
    PutInt32(threeValues, 3);
    for (int i = 0; i < 3; ++i)
        PutDouble(threeValues, 1.0);
    const Bytes cases[] = {Bytes(good.begin(), good.end() - 1), threeValues, Bytes(good.begin(), good.begin() + 3)};
    CInvertedFiles files(survey());
    CQuestionEtendue& age = Question("AGE");
    for (const Bytes& bytes : cases) {
        WriteBytes(fixture.InvertedFile("Num2.1"), bytes);
        RecordAsWritten(survey(), fixture.InvertedFile("Num2.1"));
        CVecteurDouble* values = nullptr;
        EXPECT_FALSE(files.LireFichierValeurs(age, values));
        CDataAccess access(survey(), true);
        ASSERT_TRUE(access.LireValeursNumeriques(age, values)) << access.GetErrorText();
        ASSERT_EQ(values->GetSize(), 4);
        EXPECT_EQ(values->GetAt(1), 51.0);
        EXPECT_EQ(values->GetAt(2), kNotAsked);
        access.MemoriserValeursNumeriques(age, values);
        survey().OublierDonneesQuestion(age);
    }
}

TEST_F(InvertedFilesTest, ForeignLevelFilesAreIgnoredAndTheLevelComesFromItsTable) {
    InvertAndReopen();
    const Bytes good = FileBytes(fixture.InvertedFile("Lvl600.1"));
    const auto level = LevelLayout;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Keys of two values read in pieces of 5,461 records: 50,000 keys in order, then with
    // the two keys where the first two pieces meet swapped, or the same.
    constexpr std::int32_t kMany = 50'000;
    constexpr std::size_t kPieceEnd = 5'461;
    std::vector<std::int32_t> many;
    for (std::int32_t row = 0; row < kMany; ++row)
        many.insert(many.end(), {row / 100 + 1, row % 100 + 1, row});
    const auto withKey = [&](std::size_t record, std::size_t from) {
        std::vector<std::int32_t> words = many;
        std::copy_n(many.begin() + static_cast<std::ptrdiff_t>(3 * from), 2,
                    words.begin() + static_cast<std::ptrdiff_t>(3 * record));
        return words;
    };
    std::vector<std::int32_t> swapped = withKey(kPieceEnd - 1, kPieceEnd);
    std::copy_n(many.begin() + static_cast<std::ptrdiff_t>(3 * (kPieceEnd - 1)), 2,
                swapped.begin() + static_cast<std::ptrdiff_t>(3 * kPieceEnd));
    const Case cases[] = {
        {"truncated", Bytes(good.begin(), good.end() - 2)},
        {"keys out of order where two pieces meet", level(kMany, 2, swapped)},
        {"a key twice where two pieces meet", level(kMany, 2, withKey(kPieceEnd, kPieceEnd - 1))},
        {"another key length", level(5, 1, {1, 0, 1, 1, 2, 2, 4, 3, 4, 4})},
        {"keys out of order", level(2, 2, {1, 2, 0, 1, 1, 1})},
        {"a key twice", level(2, 2, {1, 1, 0, 1, 1, 1})},
        {"rows out of order", level(2, 2, {1, 1, 1, 1, 2, 0})},
        {"a count beyond the file", level(6, 2, {1, 1, 0})},
        {"negative count", level(-1, 2, {})},
    };
    CInvertedFiles files(survey());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(fixture.InvertedFile("Lvl600.1"), c.bytes);
        RecordAsWritten(survey(), fixture.InvertedFile("Lvl600.1"));
        CRecordKeys keys = {{9, 9}};
        EXPECT_FALSE(files.LireFichierNiveau(*survey().DonnerNiveau(1), keys));
        EXPECT_TRUE(keys.empty());
        ASSERT_TRUE(fixture.Open());
        std::string error;
        ASSERT_TRUE(survey().DonnerNiveau(1)->ChargerEffectifs(survey(), 1, error)) << error;
        EXPECT_EQ(survey().DonnerNiveau(1)->GetEnregistrements(),
                  (CRecordKeys{{1, 1}, {1, 2}, {2, 2}, {4, 1}, {4, 2}}));
    }
    CRecordKeys keys;
    WriteBytes(fixture.InvertedFile("Lvl600.1"), level(kMany, 2, many));
    RecordAsWritten(survey(), fixture.InvertedFile("Lvl600.1"));
    ASSERT_TRUE(files.LireFichierNiveau(*survey().DonnerNiveau(1), keys));
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(kMany));
    for (const std::size_t row : {std::size_t{0}, kPieceEnd - 1, kPieceEnd, std::size_t{kMany - 1}}) {
        const auto at = static_cast<std::int32_t>(row);
        EXPECT_EQ(keys.At(row), (RecordKey{at / 100 + 1, at % 100 + 1}));
    }
    WriteBytes(fixture.InvertedFile("Lvl600.1"), good);
    RecordAsWritten(survey(), fixture.InvertedFile("Lvl600.1"));
    EXPECT_TRUE(files.LireFichierNiveau(*survey().DonnerNiveau(1), keys));
    EXPECT_EQ(keys.size(), 5u);
}

// The interviews' file, whose keys are one value each, is decoded by a loop of its own: each way
// a record can be wrong is refused wherever it lies (the first record of the body, one within a
// later piece, the last), and a long file in order is read whole.
TEST_F(InvertedFilesTest, AnInterviewsLevelFileOutOfOrderIsIgnored) {
    InvertAndReopen();
    const Bytes good = FileBytes(fixture.InvertedFile("Lvl0.0"));
    constexpr std::int32_t kMany = 50'000;
    // Interview numbers with gaps, as a survey's are, each with its row.
    std::vector<std::int32_t> many;
    for (std::int32_t row = 0; row < kMany; ++row)
        many.insert(many.end(), {3 * row + 7, row});
    const auto changed = [&](std::size_t record, std::size_t word, std::int32_t value) {
        std::vector<std::int32_t> words = many;
        words[2 * record + word] = value;
        return LevelLayout(kMany, 1, words);
    };
    const auto keyOf = [&](std::size_t record) { return many[2 * record]; };
    constexpr std::size_t kWithin = 31'234;
    constexpr std::size_t kLast = kMany - 1;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"the first row not 0", changed(0, 1, 1)},
        {"a row out of place within a piece", changed(kWithin, 1, kWithin + 1)},
        {"the last row out of place", changed(kLast, 1, 0)},
        {"a key twice within a piece", changed(kWithin, 0, keyOf(kWithin - 1))},
        {"a key below the one before it", changed(kWithin, 0, keyOf(kWithin - 1) - 1)},
        {"the last key twice", changed(kLast, 0, keyOf(kLast - 1))},
        {"the first key above the second", changed(0, 0, keyOf(1) + 1)},
        {"a negative key after a positive one", changed(kWithin, 0, -keyOf(kWithin))},
    };
    CInvertedFiles files(survey());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(fixture.InvertedFile("Lvl0.0"), c.bytes);
        RecordAsWritten(survey(), fixture.InvertedFile("Lvl0.0"));
        CRecordKeys keys = {{9}};
        EXPECT_FALSE(files.LireFichierNiveau(*survey().DonnerNiveau(0), keys));
        EXPECT_TRUE(keys.empty());
    }
    WriteBytes(fixture.InvertedFile("Lvl0.0"), LevelLayout(kMany, 1, many));
    RecordAsWritten(survey(), fixture.InvertedFile("Lvl0.0"));
    CRecordKeys keys;
    ASSERT_TRUE(files.LireFichierNiveau(*survey().DonnerNiveau(0), keys));
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(kMany));
    for (const std::size_t row : {std::size_t{0}, std::size_t{1}, kWithin, kLast})
        EXPECT_EQ(keys.At(row), (RecordKey{keyOf(row)})) << row;
    // Negative keys are keys like any other, in order.
    WriteBytes(fixture.InvertedFile("Lvl0.0"), LevelLayout(3, 1, {-5, 0, -2, 1, 4, 2}));
    RecordAsWritten(survey(), fixture.InvertedFile("Lvl0.0"));
    ASSERT_TRUE(files.LireFichierNiveau(*survey().DonnerNiveau(0), keys));
    EXPECT_EQ(keys, (CRecordKeys{{-5}, {-2}, {4}}));
    WriteBytes(fixture.InvertedFile("Lvl0.0"), good);
    RecordAsWritten(survey(), fixture.InvertedFile("Lvl0.0"));
    EXPECT_TRUE(files.LireFichierNiveau(*survey().DonnerNiveau(0), keys));
}

// ---- A closed file of several pieces -----------------------------------------------------------

// 2,500 interviews who left GRANDE's 120 answers empty: its file of 600,000 bytes of cells is
// read in three pieces (two full ones of 256 KiB), each checked on its own.
std::string LargeClosedDescription() {
    std::string text = "questionnaire \"Grande\" language=fr\nlanguage 1036 fr \"Français\"\n"
                       "question 1 GRANDE closed answers=120\n"
                       "  modality 1 fr \"A\"\n  modality 2 fr \"B\"\n  modality 3 fr \"C\"\n"
                       "records\nCle1\n";
    for (int interview = 1; interview <= 2500; ++interview)
        text += std::to_string(interview) + "\n";
    return text + "end\n";
}

class LargeClosedFileTest : public ::testing::Test {
protected:
    static constexpr int kRows = 2500;
    static constexpr int kColumns = 120;
    static constexpr std::size_t kCellsPerPiece = (1 << 18) / 2;

    void SetUp() override {
        ASSERT_TRUE(fixture.Open());
        ASSERT_EQ(CInversion(survey(), fixture.ui).InverserBase(), CInversion::Issue::Done)
            << survey().GetLastError();
        ASSERT_TRUE(fixture.Open());
        ASSERT_TRUE(survey().invertedFilesValid);
        ASSERT_EQ(Grande().GetNbreModalite(), 4); // A, B, C and the loader's -2
        // Every cell a modality or empty, in a pattern no row of the tables follows.
        cells.resize(static_cast<std::size_t>(kRows) * kColumns);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const auto v = static_cast<std::int16_t>((i / kColumns * 7 + i % kColumns * 3) % 5);
            cells[i] = v == 4 ? CMatriceCodes::kEmptyCell : v;
        }
        ASSERT_GT(cells.size(), 2 * kCellsPerPiece);
    }

    survey_test::TestSurvey& survey() { return fixture.survey; }
    CQuestionEtendue& Grande() { return *survey().TrouverQuestionParNom("GRANDE"); }
    std::string File() { return CInvertedFiles(survey()).NomFichierQuestion(Grande()); }

    static std::vector<std::int16_t> Cells(const CMatriceCodes& codes) {
        std::vector<std::int16_t> read;
        for (int r = 0; r < codes.GetNbLignes(); ++r)
            for (int c = 0; c < codes.GetNbColonnes(); ++c)
                read.push_back(codes.GetAt(r, c));
        return read;
    }

    // GRANDE read afresh through a data access, as a table would read it.
    std::vector<std::int16_t> AsRead(bool wishInverted) {
        survey().OublierDonneesQuestion(Grande());
        CDataAccess access(survey(), wishInverted);
        CMatriceCodes* codes = nullptr;
        EXPECT_TRUE(access.LireReponsesFermees(Grande(), codes)) << access.GetErrorText();
        if (codes == nullptr)
            return {};
        std::vector<std::int16_t> read = Cells(*codes);
        access.MemoriserReponsesFermees(Grande(), codes);
        survey().OublierDonneesQuestion(Grande());
        return read;
    }

    // Every matrix of the closed-answer cache still borrowed, kept or not.
    int Loans() {
        const CCacheDonnees& cache = *survey().GetClosedAnswerCache();
        int loans = cache.GetOutsideLoanCount();
        for (int slot = 0; slot < cache.GetSlotCount(); ++slot)
            loans += cache.GetUseCountAt(slot);
        return loans;
    }

    // The first cell where two reads differ, or -1: a failure names one cell, not 300,000.
    static long FirstDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
        if (a.size() != b.size())
            return static_cast<long>(std::min(a.size(), b.size()));
        const auto found = std::mismatch(a.begin(), a.end(), b.begin());
        return found.first == a.end() ? -1 : static_cast<long>(found.first - a.begin());
    }

    FixtureSurvey fixture{LargeClosedDescription().c_str(), "grande"};
    std::vector<std::int16_t> cells;
};

TEST_F(LargeClosedFileTest, EveryPieceIsReadInPlace) {
    WriteBytes(File(), ClosedLayout(kRows, kColumns, cells));
    RecordAsWritten(survey(), File());
    CMatriceCodes* codes = nullptr;
    ASSERT_TRUE(CInvertedFiles(survey()).LireFichierFermees(Grande(), codes));
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->GetNbLignes(), kRows);
    EXPECT_EQ(codes->GetNbColonnes(), kColumns);
    EXPECT_EQ(FirstDifference(Cells(*codes), cells), -1);
    survey().GetClosedAnswerCache()->Liberer(&Grande(), codes);
    EXPECT_EQ(Loans(), 0);
    EXPECT_EQ(FirstDifference(AsRead(true), cells), -1);
}

TEST_F(LargeClosedFileTest, OneBadPieceOrAShortFileSendsTheReadToTheTables) {
    const std::vector<std::int16_t> fromTables = AsRead(false);
    ASSERT_EQ(fromTables.size(), cells.size());
    ASSERT_NE(FirstDifference(fromTables, cells), -1);
    const auto withCell = [&](std::size_t cell, std::int16_t value) {
        std::vector<std::int16_t> bad = cells;
        bad[cell] = value;
        return ClosedLayout(kRows, kColumns, bad);
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"the first cell of the first piece past the modalities", withCell(0, 4)},
        {"the last cell of the first piece negative", withCell(kCellsPerPiece - 1, -1)},
        {"the first cell of the second piece past the modalities", withCell(kCellsPerPiece, 4)},
        {"the last cell of the last piece negative", withCell(cells.size() - 1, -2)},
        {"a byte short", [&] { Bytes b = ClosedLayout(kRows, kColumns, cells); b.pop_back(); return b; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(File(), c.bytes);
        RecordAsWritten(survey(), File());
        CMatriceCodes* codes = nullptr;
        EXPECT_FALSE(CInvertedFiles(survey()).LireFichierFermees(Grande(), codes));
        EXPECT_EQ(codes, nullptr);
        EXPECT_EQ(Loans(), 0);
        EXPECT_EQ(FirstDifference(AsRead(true), fromTables), -1);
    }
}

} // namespace
