// "Ouverte/Visualiser les réponses" and "... selon une autre question" on a survey whose
// interviews are stored under the numbers 100001, 100002 and 100007: the window's column "Numéro
// d'interview" gives those numbers; on an open question asked in a loop the commands open no
// window and say why, as the dictionary does.
#include "MorvaneAppTestSupport.h"
#include "app/StringTable.h"
#include "support/InterviewNumbersSurvey.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using shell_test::MorvaneAppTest;

constexpr unsigned kVisualiserReponses = 32856;
constexpr unsigned kVisualiserReponsesSelon = 32857;

class AnswerListingNumbersTest : public MorvaneAppTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        ASSERT_TRUE(StartOnFixture(interview_numbers::kSurvey, "numeros"));
        InstallDialogs().picked = &QuestionNamed("GROUPE");
    }

    // The interview numbers of the last table window's rows.
    std::vector<double> NumbersShown() const {
        const CTableau& table = *TableDocuments().back()->GetTableau();
        std::vector<double> numbers;
        for (std::int32_t row = 0; row < table.RowCount(); ++row)
            numbers.push_back(table.GetValeur(row, 0));
        return numbers;
    }
};

TEST_F(AnswerListingNumbersTest, TheWindowShowsTheInterviewsOwnNumbers) {
    Select("AVIS");
    for (const unsigned command : {kVisualiserReponses, kVisualiserReponsesSelon}) {
        SCOPED_TRACE(command);
        const int before = WindowCount();
        ASSERT_TRUE(Run(command));
        ASSERT_EQ(WindowCount(), before + 1);
        EXPECT_EQ(NumbersShown(), (std::vector<double>{100001, 100007}));
    }
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(AnswerListingNumbersTest, AnOpenQuestionAskedInALoopOpensNoWindowAndSaysWhy) {
    Select("PRENOM");
    for (const unsigned command : {kVisualiserReponses, kVisualiserReponsesSelon}) {
        SCOPED_TRACE(command);
        m_ui->shown.clear();
        const int before = WindowCount();
        Run(command);
        EXPECT_EQ(WindowCount(), before);
        ASSERT_EQ(m_ui->shown.size(), 1u);
        EXPECT_EQ(StringTable::Format(m_ui->shown[0].message), interview_numbers::kLoopRefused);
    }
}

} // namespace
