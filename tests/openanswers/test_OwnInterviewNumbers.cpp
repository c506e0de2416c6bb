// The answer listings and the concordance name each interview by its own number, the key it is
// stored under, which differs from its place in a file made by exporting a study field's
// interviews (the keys are kept, gaps included); and an open question asked in a loop, whose
// several answers per interview no interview number tells apart, is refused as the dictionary
// refuses it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/StringTable.h"
#include "openanswers/EnregistrerOuvertes.h"
#include "openanswers/OuvCorpus.h"
#include "openanswers/TableauxReponses.h"
#include "support/FixtureStudyTest.h"
#include "support/InterviewNumbersSurvey.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

namespace {

using interview_numbers::kSurvey;

class OwnInterviewNumbersTest : public FixtureStudyTest {
protected:
    void SetUp() override {
        FixtureStudyTest::SetUp();
        EnregistrerOuvertes();
        OpenFixture(kSurvey, "numeros");
    }

    // The interview numbers of the listing's rows.
    static std::vector<double> Numbers(const CTableau& table) {
        std::vector<double> numbers;
        for (std::int32_t row = 0; row < table.RowCount(); ++row)
            numbers.push_back(table.GetValeur(row, 0));
        return numbers;
    }

    std::vector<std::unique_ptr<CTableau>> Run(std::unique_ptr<CTraitement> request) {
        CExecuteurTraitement runner(context);
        runner.Executer(std::move(request));
        return runner.TakeTableaux();
    }
};

TEST_F(OwnInterviewNumbersTest, ListingsShowTheKeysTheInterviewsAreStoredUnder) {
    std::string error;
    const auto listed = TableauxReponses::ConstruireTableauReponses(context, Named("AVIS"), -1, error);
    ASSERT_NE(listed, nullptr) << error;
    EXPECT_EQ(Numbers(*listed), (std::vector<double>{100001, 100007}));
    EXPECT_EQ(listed->base, 3);

    const auto byGroup =
        TableauxReponses::ConstruireTableauReponsesSelon(context, Named("AVIS"), Named("GROUPE"), -1, error);
    ASSERT_NE(byGroup, nullptr) << error;
    ASSERT_EQ(byGroup->RowCount(), 2);
    EXPECT_EQ(byGroup->GetLibelleLigne(0, 0), "Deux");
    EXPECT_EQ(Numbers(*byGroup), (std::vector<double>{100001, 100007}));
}

TEST_F(OwnInterviewNumbersTest, ConcordanceShowsTheKeysTheInterviewsAreStoredUnder) {
    COuvCorpus corpus(context, Named("AVIS"));
    ASSERT_TRUE(corpus.Ouvrir());
    int chat = -1;
    ASSERT_TRUE(corpus.ChercherForme("chat", chat));
    std::string text;
    std::vector<std::string> left;
    std::vector<std::string> right;
    std::vector<std::int32_t> interviews;
    corpus.Concordances(COuvCorpus::kConcordanceForme, chat, text, left, right, interviews);
    EXPECT_EQ(interviews, (std::vector<std::int32_t>{100001, 100007}));
}

// Through the dispatcher, as "Visualiser les réponses" and its "selon" run them: no table, and
// the reason the dictionary gives.
TEST_F(OwnInterviewNumbersTest, AnOpenQuestionAskedInALoopIsNotListed) {
    CQuestionEtendue& prenom = Named("PRENOM");
    struct {
        const char* listing;
        std::unique_ptr<CTraitement> request;
    } listings[] = {
        {"reponses", TableauxReponses::TraitementReponses(prenom)},
        {"reponses-selon", TableauxReponses::TraitementReponsesSelon(prenom, Named("GROUPE"))},
    };
    for (auto& listing : listings) {
        SCOPED_TRACE(listing.listing);
        ui->shown.clear();
        EXPECT_TRUE(Run(std::move(listing.request)).empty());
        ASSERT_EQ(ui->shown.size(), 1u);
        EXPECT_EQ(StringTable::Format(ui->shown[0].message), interview_numbers::kLoopRefused);
    }
}

} // namespace
