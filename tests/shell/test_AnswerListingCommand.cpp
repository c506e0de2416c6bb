// "Ouverte/Visualiser les réponses", "... selon une autre question" and "Ouverte/Profils..." on a
// survey large enough that listing the answers walks thousands of records: the progress shows from
// before the answers are read until the window is laid out, the window opening only then;
// "Annuler" at any moment opens no window and says nothing.
#include "MorvaneAppTestSupport.h"
#include "app/QuestionNiveau.h"
#include "support/ProgressWatch.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using shell_test::MorvaneAppTest;
using shell_test::ScriptedRequestDialogs;

constexpr unsigned kVisualiserReponses = 32856;
constexpr unsigned kVisualiserReponsesSelon = 32857;
constexpr unsigned kProfils = 32918;
constexpr int kInterviews = 5000;

class AnswerListingCommandTest : public MorvaneAppTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        ASSERT_TRUE(StartOnFixture(ManyOpinionsDescription(kInterviews), "avis"));
        auto watch = std::make_unique<ProgressWatch>();
        m_watch = watch.get();
        m_app->SetUserInterface(std::move(watch));
        m_dialogs = &InstallDialogs();
        m_dialogs->picked = &QuestionNamed("Q1");
        m_dialogs->makeRequest = [this] { return Request("type profil-ouvertes\nlignes AVIS\n"); };
        Select("AVIS");
        m_level = m_app->DonnerNiveau(QuestionNamed("AVIS").level);
        ASSERT_NE(m_level, nullptr);
    }

    // Runs the command with nothing of an earlier listing kept: the interviews' records, which
    // reading the answers reads first, are forgotten.
    void RunListing(unsigned command) {
        m_level->OublierEnregistrements();
        m_app->GetClosedAnswerCache()->Invalider(&QuestionNamed("Q1"));
        m_watch->reports.clear();
        m_windowsBefore = WindowCount();
        ASSERT_TRUE(Run(command));
    }

    int NewWindows() const { return WindowCount() - m_windowsBefore; }

    static constexpr unsigned kCommands[] = {kVisualiserReponses, kVisualiserReponsesSelon, kProfils};

    ProgressWatch* m_watch = nullptr;
    ScriptedRequestDialogs* m_dialogs = nullptr;
    CQuestionNiveau* m_level = nullptr;
    int m_windowsBefore = 0;
};

// The first step is shown before anything is read, the reading moves the bar as it walks the
// records, and the window opens once the progress is over, with a row per answer given.
TEST_F(AnswerListingCommandTest, TheProgressShowsFromBeforeTheReadingUntilTheWindowOpens) {
    for (const unsigned command : kCommands) {
        SCOPED_TRACE(command);
        m_watch->probe = [this] { return m_level->EstCharge(); };
        RunListing(command);
        ASSERT_FALSE(m_watch->reports.empty());
        EXPECT_FALSE(m_watch->reports.front().probed) << "a step is shown before anything is read";
        EXPECT_GE(m_watch->ReportsNotProbed(), 1);
        EXPECT_GE(m_watch->reports.size(), static_cast<std::size_t>(kInterviews / 1024));
        ASSERT_EQ(NewWindows(), 1);
        EXPECT_EQ(TableDocuments().back()->GetTableau()->RowCount(),
                  kInterviews - kInterviews / kSilentEvery);

        m_watch->probe = [this] { return NewWindows() > 0; };
        RunListing(command);
        EXPECT_EQ(m_watch->ReportsNotProbed(), static_cast<int>(m_watch->reports.size()))
            << "every step before the window opens";
        EXPECT_EQ(NewWindows(), 1);
        EXPECT_TRUE(m_watch->shown.empty());
        EXPECT_EQ(m_watch->ended, m_watch->begun);
    }
}

// "Annuler" at the first step (nothing read), in the middle of the reading, or while the window is
// laid out: no window, nothing said.
TEST_F(AnswerListingCommandTest, CancellingAtAnyMomentOpensNoWindowAndSaysNothing) {
    using Reports = std::vector<ProgressWatch::Report>;
    const struct {
        const char* moment;
        bool (*cancel)(const Reports&);
        bool nothingRead;
    } kMoments[] = {
        {"the first step", [](const Reports& reports) { return reports.size() == 1; }, true},
        {"the reading", [](const Reports& reports) { return reports.size() == 3; }, false},
        {"the layout", [](const Reports& reports) { return reports.back().step >= 700; }, false},
    };
    for (const unsigned command : kCommands) {
        for (const auto& moment : kMoments) {
            SCOPED_TRACE(std::to_string(command) + ", " + moment.moment);
            m_watch->probe = [this] { return m_level->EstCharge(); };
            m_watch->cancelWhen = moment.cancel;
            RunListing(command);
            EXPECT_EQ(NewWindows(), 0);
            EXPECT_TRUE(moment.cancel(m_watch->reports)) << "nothing more after the cancel";
            if (moment.nothingRead) {
                EXPECT_FALSE(m_level->EstCharge());
            }
            EXPECT_TRUE(m_watch->shown.empty());
            EXPECT_EQ(m_watch->ended, m_watch->begun);
        }
        m_watch->cancelWhen = nullptr;
    }
    EXPECT_FALSE(m_watch->reports.empty());
}

} // namespace
