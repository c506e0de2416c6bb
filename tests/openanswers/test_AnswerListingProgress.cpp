// The listings of the open answers ("Visualiser les réponses", alone and by another question) on
// a survey large enough that reading the answers walks thousands of records: the progress shows
// before anything is read and follows the reading, and "Annuler" stops the listing at once with
// nothing made and nothing said.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CacheDonnees.h"
#include "app/ProgressScope.h"
#include "app/QuestionNiveau.h"
#include "openanswers/TableauxReponses.h"
#include "support/FixtureStudyTest.h"
#include "support/ProgressWatch.h"
#include "tabulation/Tableau.h"

namespace {

constexpr int kInterviews = 5000;

class AnswerListingProgressTest : public FixtureStudyTest {
protected:
    enum class Listing { Alone, ByModality };

    void SetUp() override {
        OpenFixture(ManyOpinionsDescription(kInterviews).c_str(), "avis");
        auto watch = std::make_unique<ProgressWatch>();
        m_watch = watch.get();
        context.SetUserInterface(std::move(watch));
        m_level = context.DonnerNiveau(Named("AVIS").level);
        ASSERT_NE(m_level, nullptr);
        // Reading the answers reads the interviews' records first.
        m_watch->probe = [this] { return m_level->EstCharge(); };
    }

    // The listing made under a progress the watch hears, nothing of an earlier one kept.
    std::unique_ptr<CTableau> List(Listing listing, std::string& error) {
        m_level->OublierEnregistrements();
        context.GetClosedAnswerCache()->Invalider(&Named("Q1"));
        m_watch->reports.clear();
        ProgressScope progress(context.GetUserInterface(),
                               Message(StringTable::kVisualisationReponses, {"Avis"}));
        return listing == Listing::Alone
                   ? TableauxReponses::ConstruireTableauReponses(context, Named("AVIS"), -1, error,
                                                                 progress.Whole())
                   : TableauxReponses::ConstruireTableauReponsesSelon(context, Named("AVIS"), Named("Q1"), -1,
                                                                      error, progress.Whole());
    }

    static constexpr Listing kListings[] = {Listing::Alone, Listing::ByModality};
    static constexpr int kAnswered = kInterviews - kInterviews / kSilentEvery;

    ProgressWatch* m_watch = nullptr;
    CQuestionNiveau* m_level = nullptr;
};

// The first step is heard before the interviews are read, and the reading, a walk of five
// thousand records, moves the bar as it goes (every thousand or so records), never back. The
// listing is whole: one row per answer given (every seventh interview gave none, by the
// fixture's own rule).
TEST_F(AnswerListingProgressTest, TheProgressShowsBeforeTheReadingAndFollowsIt) {
    for (const Listing listing : kListings) {
        SCOPED_TRACE(listing == Listing::Alone ? "alone" : "by modality");
        std::string error;
        const std::unique_ptr<CTableau> table = List(listing, error);
        ASSERT_NE(table, nullptr) << error;
        EXPECT_EQ(table->RowCount(), kAnswered);
        ASSERT_FALSE(m_watch->reports.empty());
        EXPECT_FALSE(m_watch->reports.front().probed) << "a step is shown before anything is read";
        EXPECT_GE(m_watch->reports.size(), static_cast<std::size_t>(kInterviews / 1024))
            << "the reading reports as it walks the records";
        EXPECT_TRUE(std::is_sorted(m_watch->reports.begin(), m_watch->reports.end(),
                                   [](const auto& a, const auto& b) { return a.step < b.step; }));
        EXPECT_TRUE(m_watch->shown.empty());
    }
}

// "Annuler" at the first step reads nothing; in the middle of the reading it stops there. Either
// way no listing is made, no error is given and nothing is said; the next listing is whole.
TEST_F(AnswerListingProgressTest, CancellingMakesNoListingAndSaysNothing) {
    for (const Listing listing : kListings) {
        SCOPED_TRACE(listing == Listing::Alone ? "alone" : "by modality");
        for (const std::size_t cancelAt : {std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(cancelAt);
            m_watch->cancelWhen = [cancelAt](const std::vector<ProgressWatch::Report>& reports) {
                return reports.size() == cancelAt;
            };
            std::string error;
            EXPECT_EQ(List(listing, error), nullptr);
            EXPECT_EQ(error, "");
            EXPECT_EQ(m_watch->reports.size(), cancelAt) << "nothing more after the cancel";
            if (cancelAt == 1) {
                EXPECT_FALSE(m_level->EstCharge()) << "nothing read";
            }
            EXPECT_TRUE(m_watch->shown.empty());
            EXPECT_EQ(m_watch->ended, m_watch->begun);
        }
        m_watch->cancelWhen = nullptr;
        std::string error;
        const std::unique_ptr<CTableau> table = List(listing, error);
        ASSERT_NE(table, nullptr) << error;
        EXPECT_EQ(table->RowCount(), kAnswered);
    }
}

} // namespace
