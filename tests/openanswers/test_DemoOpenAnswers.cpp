// The open-answer tables of the dispatcher on the demo's open question SERVICE ("Avis sur le
// service"), checked against the answers read straight from the demo file and counted here with
// a tokenizer of the test's own, written from the rule: digits and the letters of Windows-1252
// are word characters, everything else separates, capitals are lowered.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "IndependentTokens.h"
#include "app/ContexteEtude.h"
#include "app/Ligne.h"
#include "app/QuestionEtendue.h"
#include "openanswers/EnregistrerOuvertes.h"
#include "openanswers/TableauxReponses.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/RecordingUserInterface.h"
#include "support/SettingsFixture.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"
#include "tools/qesbuild/DemoSurvey.h"

namespace {

using independent_tokens::OwnTokens;

// The demo file is written with this many interviews; ReadRaw asserts that the response table
// holds exactly as many rows, and ListedAnswers expects the table base to equal it.
constexpr int kInterviews = 400;

class DemoOpenAnswersTest : public SettingsFixture {
protected:
    // Runs once before any test of the suite, so every SetUp opens the same demo study; remove_all
    // first clears whatever a former run left in a folder of the same process id.
    static void SetUpTestSuite() {
        // One folder per process: ctest runs the tests of the suite in several at once.
        folder = new std::filesystem::path(std::filesystem::path(::testing::TempDir()) /
                                           ("demo_open_answers_" + std::to_string(getpid())));
        std::filesystem::remove_all(*folder);
        qesbuild::DemoSurvey::Write(*folder, qesbuild::DemoSurvey::kSeed, kInterviews);
    }
    // Runs after the last test of the suite: the folder is removed with every file in it, and the
    // static pointer is freed and reset to null.
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*folder);
        delete folder;
        folder = nullptr;
    }

    void SetUp() override {
        SettingsFixture::SetUp();
        EnregistrerOuvertes();
        auto recorder = std::make_unique<RecordingUserInterface>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards;
        // the context then owns the recorder, so ui stays valid as long as the fixture's context
        // does.
        ui = recorder.get();
        context.SetUserInterface(std::move(recorder));
        context.questionnairePath = (*folder / "demo.qes").string();
        ASSERT_TRUE(context.OuvrirEtude()) << context.GetLastError();
        service = context.TrouverQuestionParNom("SERVICE");
        satisfaction = context.TrouverQuestionParNom("SATISF");
        ASSERT_NE(service, nullptr);
        ASSERT_NE(satisfaction, nullptr);
        // ReadRaw needs the study already open, since it opens the database at the path the
        // context was given.
        ReadRaw();
    }

    // The opinions and the satisfaction codes, straight from the response table in key order.
    void ReadRaw() {
        // The records are walked in PrimaryKey order, so index i of both vectors is interview i +
        // 1, the number the tables print in column 0.
        db::Database database(context.questionnairePath, db::Database::Access::ReadOnly);
        db::Recordset records(database, "VEL Reponse1");
        records.setCurrentIndex("PrimaryKey");
        for (; !records.isEOF(); records.moveNext()) {
            const db::Value opinion = records.value("14;1");
            // A null opinion becomes an empty string, which every test treats as no answer; a null
            // code becomes 0, which is none of the codes AnswersBySatisfaction walks.
            opinions.push_back(opinion.isNull() ? std::string() : opinion.toText());
            const db::Value code = records.value("10;1");
            satisfactions.push_back(code.isNull() ? 0 : code.toInteger());
        }
        ASSERT_EQ(opinions.size(), static_cast<std::size_t>(kInterviews));
    }

    std::vector<std::unique_ptr<CTableau>> Run(std::unique_ptr<CTraitement> request) {
        CExecuteurTraitement runner(context);
        // Executer is expected to return 1 even when no table comes out, as in
        // TooFewParametersComputeNothing.
        EXPECT_EQ(runner.Executer(std::move(request)), 1);
        return runner.TakeTableaux();
    }

    // SERVICE goes on the open-answer row axis with no column axis; each parameter becomes one row
    // calculation with that number as its code, in the order given, so {0, 1, 0} makes three
    // calculations.
    std::unique_ptr<CTraitement> Request(std::int16_t type, std::vector<std::int32_t> parameters) {
        auto request = std::make_unique<CTraitement>();
        request->type = type;
        request->SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeOuverte);
        request->SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeAucun);
        request->SetQuestionAxe(service, CTraitement::kLignes);
        std::vector<std::unique_ptr<CCalcul>> calculations;
        for (const std::int32_t code : parameters)
            calculations.push_back(std::make_unique<CCalcul>(code, "", true));
        request->SetCalculsLignes(calculations);
        request->title = "Titre de la demande";
        return request;
    }

    // Inline static, so the suite-level hooks and every test share one folder with no definition
    // outside the class.
    static inline std::filesystem::path* folder = nullptr;
    CContexteEtude context;
    RecordingUserInterface* ui = nullptr;
    CQuestionEtendue* service = nullptr;
    CQuestionEtendue* satisfaction = nullptr;
    std::vector<std::string> opinions;
    std::vector<long long> satisfactions;
};

TEST_F(DemoOpenAnswersTest, ListedAnswers) {
    const auto tables = Run(TableauxReponses::TraitementReponses(*service));
    ASSERT_EQ(tables.size(), 1u);
    const CTableau& table = *tables[0];
    EXPECT_EQ(table.title, "Avis sur le service");
    EXPECT_EQ(table.base, kInterviews);
    EXPECT_EQ(table.GetLibelleColonne(0, 0), "Numéro d'interview");
    ASSERT_NE(table.GetTraitement(), nullptr);
    EXPECT_EQ(table.GetTraitement()->type, CTraitement::kOuvertesListees);
    std::int32_t row = 0;
    // Only non-empty opinions get a row, in interview order, with i + 1 as the value; the final
    // check against RowCount rules out extra rows.
    for (std::size_t i = 0; i < opinions.size(); ++i) {
        if (opinions[i].empty())
            continue;
        ASSERT_LT(row, table.RowCount());
        EXPECT_EQ(table.GetLibelleLigne(0, row), opinions[i]);
        EXPECT_EQ(table.GetValeur(row, 0), static_cast<double>(i + 1));
        ++row;
    }
    EXPECT_EQ(row, table.RowCount());
}

TEST_F(DemoOpenAnswersTest, AnswersBySatisfaction) {
    const auto tables = Run(TableauxReponses::TraitementReponsesSelon(*service, *satisfaction));
    ASSERT_EQ(tables.size(), 1u);
    const CTableau& table = *tables[0];
    EXPECT_EQ(table.title, "Avis sur le service x Satisfaction globale");
    // Modalities 1 .. 5, then the non-response (-1) the question offers.
    std::int32_t row = 0;
    // Rows are grouped by code in this order and, within a group, by interview; an interview read
    // as code 0 belongs to no group, so a row for it would break the final count.
    for (const long long code : {1LL, 2LL, 3LL, 4LL, 5LL, -1LL}) {
        const int index = satisfaction->TrouverModalite(static_cast<std::int32_t>(code));
        ASSERT_GE(index, 0) << code;
        for (std::size_t i = 0; i < opinions.size(); ++i) {
            if (opinions[i].empty() || satisfactions[i] != code)
                continue;
            ASSERT_LT(row, table.RowCount());
            // Column 0 holds the modality's label and column 1 the opinion itself.
            EXPECT_EQ(table.GetLibelleLigne(0, row), CLigne(*satisfaction->GetModaliteEtendue(index)).label);
            EXPECT_EQ(table.GetLibelleLigne(1, row), opinions[i]);
            EXPECT_EQ(table.GetValeur(row, 0), static_cast<double>(i + 1));
            ++row;
        }
    }
    EXPECT_EQ(row, table.RowCount());
}

// The dictionary equals the count of the test's own tokenizer, form by form.
TEST_F(DemoOpenAnswersTest, DictionaryEqualsAnIndependentCount) {
    // Counted with OwnTokens only, so the expected dictionary never depends on the engine's own
    // tokenizer.
    std::map<std::string, int> counts;
    for (const std::string& opinion : opinions)
        for (const std::string& token : OwnTokens(opinion))
            ++counts[token];
    // Minimum frequency 0, stop words listed, sorted by text.
    const auto tables = Run(Request(CTraitement::kOuvertesDictionnaire, {0, 1, 0}));
    ASSERT_EQ(tables.size(), 1u);
    const CTableau& table = *tables[0];
    EXPECT_EQ(table.title, "Titre de la demande");
    EXPECT_EQ(table.base, kInterviews);
    std::map<std::string, int> printed;
    for (std::int32_t r = 0; r < table.RowCount(); ++r)
        printed[table.GetLibelleLigne(0, r)] = static_cast<int>(table.GetValeur(r, 0));
    EXPECT_EQ(printed, counts);
    // With a minimum of 100, the forms met 100 times or more.
    const auto frequent = Run(Request(CTraitement::kOuvertesDictionnaire, {100, 1, 1}));
    ASSERT_EQ(frequent.size(), 1u);
    // Only forms met at least 100 times are expected; the loop below checks that with this request
    // the frequencies never increase from one row to the next.
    const long expected = std::count_if(counts.begin(), counts.end(), [](const auto& c) { return c.second >= 100; });
    EXPECT_EQ(frequent[0]->RowCount(), expected);
    for (std::int32_t r = 1; r < frequent[0]->RowCount(); ++r)
        EXPECT_GE(frequent[0]->GetValeur(r - 1, 0), frequent[0]->GetValeur(r, 0));
}

// Each segment's frequency is its number of places inside answers, counted here.
TEST_F(DemoOpenAnswersTest, SegmentsAreCountedWhereTheyLie) {
    std::vector<std::vector<std::string>> answers;
    for (const std::string& opinion : opinions)
        answers.push_back(OwnTokens(opinion));
    // The checks below expect every row to have at least two words and at least ten places.
    const auto tables = Run(Request(CTraitement::kOuvertesSegments, {10, 2}));
    ASSERT_EQ(tables.size(), 1u);
    const CTableau& table = *tables[0];
    ASSERT_GT(table.RowCount(), 5);
    for (std::int32_t r = 0; r < table.RowCount(); ++r) {
        std::vector<std::string> run;
        // The added blank lets the split loop take the last word as well: "très bon" becomes "très
        // bon " and splits into "très" and "bon".
        std::string text = table.GetLibelleLigne(0, r) + " ";
        for (std::size_t start = 0, blank; (blank = text.find(' ', start)) != std::string::npos; start = blank + 1)
            run.push_back(text.substr(start, blank - start));
        int places = 0;
        // Overlapping places count separately: the run "a a" in the answer "a a a" matches at i =
        // 0 and i = 1, giving 2.
        for (const auto& answer : answers)
            for (std::size_t i = 0; i + run.size() <= answer.size(); ++i)
                places += std::equal(run.begin(), run.end(), answer.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_GE(run.size(), 2u) << text;
        EXPECT_EQ(table.GetValeur(r, 0), places) << text;
        EXPECT_GE(places, 10) << text;
        if (r > 0) {
            // The label of the previous row has no extra blank, so comparing its blanks with this
            // text's blanks minus one compares word counts: rows never grow longer, e.g. a
            // three-word row may follow a three-word row but not a two-word one.
            EXPECT_GE(std::count(table.GetLibelleLigne(0, r - 1).begin(), table.GetLibelleLigne(0, r - 1).end(), ' '),
                      std::count(text.begin(), text.end(), ' ') - 1);
        }
    }
}

// Fewer row calculations than the table reads: nothing is computed, nothing is said.
TEST_F(DemoOpenAnswersTest, TooFewParametersComputeNothing) {
    // With one calculation fewer than each type reads, no table comes out, and the recorder must
    // have shown no message either.
    EXPECT_TRUE(Run(Request(CTraitement::kOuvertesDictionnaire, {0, 1})).empty());
    EXPECT_TRUE(Run(Request(CTraitement::kOuvertesSegments, {0})).empty());
    EXPECT_TRUE(ui->shown.empty());
}

} // namespace
