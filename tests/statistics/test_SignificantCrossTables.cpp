#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/IndependenceFixture.h"
#include "app/Calcul.h"
#include "app/ModaliteEtendue.h"
#include "statistics/SignificantCrossTables.h"
#include "support/FixtureStudyTest.h"
#include "support/ProgressWatch.h"
#include "support/WeightByQuestion.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

namespace {

using Modalities = std::vector<std::unique_ptr<CModaliteEtendue>>;

class SignificantCrossTablesTest : public FixtureStudyTest {
protected:
    void SetUp() override {
        OpenFixture(independence_fixture::kSurvey, "significatifs");
        context.weightingCode = WeightByQuestion(context, Named("W"), 3);
    }

    Modalities All(const char* name) {
        Modalities modalities;
        Named(name).DonnerModalites(modalities, true);
        return modalities;
    }
    void Fill(CProfil& profile, std::initializer_list<const char*> names) {
        for (const char* name : names)
            profile.Add(&Named(name), All(name));
    }
    std::vector<std::string> Names(const SignificantCrossTables& scan) {
        std::vector<std::string> names;
        for (const auto& result : scan.GetResultats())
            names.push_back(result.nom);
        return names;
    }
};

// Threshold 100 keeps every pair with a test, sorted by the risk as a number (as text "21.173"
// would come before "3.206"); E has one non-empty modality and is never listed. Risks: R, see
// IndependenceFixture.h.
TEST_F(SignificantCrossTablesTest, EveryTestedPairIsListedSortedByItsNumericRisk) {
    SignificantCrossTables scan(context);
    Fill(scan.GetProfilLignes(), {"A", "C", "E"});
    Fill(scan.GetProfilColonnes(), {"B", "D"});
    scan.seuil = 100;
    ASSERT_TRUE(scan.Recalculer());
    const std::vector<std::string> expected = {"Question A x Question D", "Question C x Question B",
                                               "Question C x Question D", "Question A x Question B"};
    EXPECT_EQ(Names(scan), expected);
    const double risks[] = {3.206469, 21.17291, 50.08443, 53.94064};
    for (std::size_t i = 0; i < scan.GetResultats().size() && i < 4; ++i)
        EXPECT_NEAR(scan.GetResultats()[i].risque, risks[i], 1e-4) << i;
    EXPECT_EQ(scan.TexteCellule(0, SignificantCrossTables::kProbabilite), "3.206");
    EXPECT_EQ(scan.TexteCellule(1, SignificantCrossTables::kNom), "Question C x Question B");

    scan.Trier(SignificantCrossTables::kNom);
    EXPECT_EQ(Names(scan).front(), "Question A x Question B");
    scan.Trier(SignificantCrossTables::kProbabilite);
    EXPECT_EQ(Names(scan), expected);
    EXPECT_TRUE(ui->shown.empty());
}

TEST_F(SignificantCrossTablesTest, ThresholdsKeepThePairsAtMostThatRisk) {
    struct Case {
        const char* what;
        int threshold;
        const char* weight;
        std::vector<std::string> names;
    } cases[] = {
        {"10 %", 10, "W", {"Question A x Question D"}},
        {"0 % and no risk of 0", 0, "W", {}},
        // Chi-squares of 3111 (4 df) and 3105 (2 df): the risk is 0.
        {"0 % and risks of 0", 0, "WK", {"Question A x Question B", "Question C x Question B"}},
    };
    for (const Case& c : cases) {
        context.weightingCode = WeightByQuestion(context, Named(c.weight), c.weight[1] == 'K' ? 4 : 3);
        SignificantCrossTables scan(context);
        Fill(scan.GetProfilLignes(), {"A", "C", "E"});
        Fill(scan.GetProfilColonnes(), c.weight[1] == 'K' ? std::initializer_list<const char*>{"B"}
                                                           : std::initializer_list<const char*>{"B", "D"});
        scan.seuil = c.threshold;
        ASSERT_TRUE(scan.Recalculer()) << c.what;
        EXPECT_EQ(Names(scan), c.names) << c.what;
    }
}

// A listed table is the cross table the request dialogs make of the pair: the question's
// modalities and the Total on each side, the context's cross calculations of counts, row profiles
// and significance, the same weighting.
TEST_F(SignificantCrossTablesTest, AListedTableIsTheCrossTableOfThePair) {
    SignificantCrossTables scan(context);
    Fill(scan.GetProfilLignes(), {"A"});
    Fill(scan.GetProfilColonnes(), {"D"});
    ASSERT_TRUE(scan.Recalculer());
    ASSERT_EQ(scan.GetResultats().size(), 1u);
    const CTableau& listed = *scan.GetResultats()[0].tableau;

    auto request = std::make_unique<CTraitement>();
    request->type = CTraitement::kTriCroise;
    request->weightingId = context.weightingCode;
    Modalities rows = All("A");
    rows.push_back(std::make_unique<CModaliteEtendue>(*context.DonnerModaliteTotal(0)));
    Modalities columns = All("D");
    columns.push_back(std::make_unique<CModaliteEtendue>(*context.DonnerModaliteTotal(1)));
    request->DefinirModalitesAxe(&Named("A"), rows, CTraitement::kLignes);
    request->DefinirModalitesAxe(&Named("D"), columns, CTraitement::kColonnes);
    request->SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeFermee);
    request->SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeFermee);
    std::vector<std::unique_ptr<CCalcul>> calculations;
    for (const auto& [code, label] : {std::pair{0, "Effectifs"}, {1, "Profil ligne"}, {4, "Significativité"}})
        calculations.push_back(std::make_unique<CCalcul>(code, label, code != 4));
    request->SetCalculsLignes(calculations);
    CExecuteurTraitement runner(context);
    runner.Executer(std::move(request));
    ASSERT_EQ(runner.GetNbTableaux(), 1);
    const CTableau& direct = *runner.GetTableau(0);
    ASSERT_EQ(listed.RowCount(), direct.RowCount());
    ASSERT_EQ(listed.ColumnCount(), direct.ColumnCount());
    for (int i = 0; i < direct.RowCount(); ++i)
        for (int j = 0; j < direct.ColumnCount(); ++j)
            EXPECT_EQ(listed.GetValeur(i, j), direct.GetValeur(i, j)) << i << ", " << j;
    // Interviews 1, 2 and 7 answered A1 and D1, weighing 1.0 + 2.0 + 1.0 (by hand), in the first cell.
    EXPECT_DOUBLE_EQ(listed.GetValeur(0, 0), 4.0);
}

// Each question read and each pair tested is reported first; Annuler at the third report ends the
// scan there, and the tables of the previous scan stay, untouched: the replacing hook is not
// called.
TEST_F(SignificantCrossTablesTest, CancellingKeepsThePreviousTables) {
    SignificantCrossTables scan(context);
    Fill(scan.GetProfilLignes(), {"A"});
    Fill(scan.GetProfilColonnes(), {"D"});
    scan.seuil = 100;
    ASSERT_TRUE(scan.Recalculer());
    ASSERT_EQ(Names(scan), std::vector<std::string>{"Question A x Question D"});
    const CTableau* previous = scan.GetResultats()[0].tableau.get();

    Fill(scan.GetProfilLignes(), {"C"});
    Fill(scan.GetProfilColonnes(), {"B"});
    ui->reports = 0;
    ui->cancelAtReport = 3;
    bool replaced = false;
    EXPECT_FALSE(scan.Recalculer([&replaced] { replaced = true; }));
    EXPECT_TRUE(scan.EstAnnule());
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ui->reports, 3) << "no pair is tested after the cancel";
    EXPECT_EQ(Names(scan), std::vector<std::string>{"Question A x Question D"});
    EXPECT_EQ(scan.GetResultats()[0].tableau.get(), previous);

    // Not cancelled, the scan replaces them, calling the hook first.
    ui->cancelAtReport = 0;
    EXPECT_TRUE(scan.Recalculer([&replaced] { replaced = true; }));
    EXPECT_TRUE(replaced);
    EXPECT_FALSE(scan.EstAnnule());
    EXPECT_EQ(Names(scan).size(), 4u);
}

// ---- Progress while the questions are read ------------------------------------------------------

// A survey large enough that reading one question lasts (five thousand interviews), with an
// analyst who watches the progress: at each report, whether a question has been read yet.
class SignificantCrossTablesReadingTest : public FixtureStudyTest {
protected:
    static constexpr int kInterviews = 5000;

    void SetUp() override {
        OpenFixture(ManyInterviewsDescription(kInterviews, 3).c_str(), "lecture");
        auto watch = std::make_unique<ProgressWatch>();
        m_watch = watch.get();
        context.SetUserInterface(std::move(watch));
        for (const char* name : {"Q1", "Q2", "Q3"})
            m_questions.push_back(&Named(name));
        m_watch->probe = [this] { return AnyClosedAnswersKept(context, m_questions); };
    }

    // Q1 in rows, Q2 and Q3 in columns, every pair listed; the modalities as the questionnaire
    // gives them, without counting them (which would read the answers).
    void Fill(SignificantCrossTables& scan) {
        const auto add = [this](CProfil& profile, const char* name) {
            Modalities modalities;
            Named(name).DonnerModalites(modalities, false);
            profile.Add(&Named(name), modalities);
        };
        add(scan.GetProfilLignes(), "Q1");
        add(scan.GetProfilColonnes(), "Q2");
        add(scan.GetProfilColonnes(), "Q3");
        scan.seuil = 100;
    }

    ProgressWatch* m_watch = nullptr;
    std::vector<CQuestionEtendue*> m_questions;
};

// The progress is there before the first question is read, and reading the first question (a walk
// of five thousand records) moves it as it goes, every thousand or so records.
TEST_F(SignificantCrossTablesReadingTest, TheProgressShowsBeforeTheFirstReadAndFollowsTheReading) {
    SignificantCrossTables scan(context);
    Fill(scan);
    ASSERT_TRUE(scan.Recalculer());
    EXPECT_EQ(scan.GetResultats().size(), 2u);
    EXPECT_EQ(m_watch->begun, 1);
    ASSERT_FALSE(m_watch->reports.empty());
    EXPECT_FALSE(m_watch->reports.front().probed) << "a step is shown before any question is read";
    EXPECT_GE(m_watch->ReportsNotProbed(), kInterviews / 1024) << "the first read reports as it walks";
    EXPECT_TRUE(std::is_sorted(m_watch->reports.begin(), m_watch->reports.end(),
                               [](const auto& a, const auto& b) { return a.step < b.step; }));
    EXPECT_TRUE(m_watch->shown.empty());
}

// "Annuler" pressed in the middle of the first read stops the search there: nothing listed, nothing
// said, and the answers half read are not kept as if they were whole. The next search reads them
// again and lists every pair.
TEST_F(SignificantCrossTablesReadingTest, CancellingDuringTheReadingStopsTheSearchThere) {
    SignificantCrossTables scan(context);
    Fill(scan);
    m_watch->cancelWhen = [](const std::vector<ProgressWatch::Report>& reports) { return reports.size() == 3; };
    EXPECT_FALSE(scan.Recalculer());
    EXPECT_TRUE(scan.EstAnnule());
    EXPECT_EQ(m_watch->reports.size(), 3u) << "nothing more after the cancel";
    EXPECT_EQ(m_watch->ReportsNotProbed(), 3) << "cancelled while the first question was read";
    EXPECT_FALSE(AnyClosedAnswersKept(context, m_questions));
    EXPECT_TRUE(scan.GetResultats().empty());
    EXPECT_TRUE(m_watch->shown.empty());
    EXPECT_EQ(m_watch->ended, m_watch->begun);

    m_watch->cancelWhen = nullptr;
    ASSERT_TRUE(scan.Recalculer());
    EXPECT_FALSE(scan.EstAnnule());
    EXPECT_EQ(scan.GetResultats().size(), 2u);
    EXPECT_TRUE(m_watch->shown.empty());
}

TEST_F(SignificantCrossTablesTest, BothSidesNeedAQuestion) {
    SignificantCrossTables scan(context);
    EXPECT_FALSE(scan.Recalculer());
    Fill(scan.GetProfilLignes(), {"A"});
    scan.GetProfilColonnes().AddSeparator();
    EXPECT_FALSE(scan.Recalculer());
    ASSERT_EQ(ui->shown.size(), 2u);
    EXPECT_EQ(ui->shown[0].message.id, 63424);
    EXPECT_EQ(ui->shown[1].message.id, 63425);
    EXPECT_TRUE(scan.GetResultats().empty());
}

} // namespace
