// The request dialogs on a copy of the demo where SATISF and REGION count 30000 answers, their
// response table one field each: the counts of their lines cannot be known, and the dialog says
// so, naming the question and what to do, instead of showing zeros; the table asked for anyway is
// refused with the same sentence.
#include "RequestDialogTestSupport.h"
#include "gui/requests/ListCtrlBarres.h"
#include "gui/requests/PageRegroupementDlg.h"
#include "gui/requests/UnreadCountsNotice.h"
#include "recodes/RecodageModalite.h"
#include "support/ExecuteSql.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace requests_test;
using T = CTraitement;

// The reason every reader of SATISF gives, its one field being "10;1".
constexpr const char* kSatisfUnread =
    "La question 'SATISF' compte 30000 réponses, mais la table « VEL Reponse1 » n'a pas de champ pour sa réponse 2 "
    "(« 10;2 ») : ses réponses ne peuvent pas être lues. Le questionnaire est endommagé : ouvrez-en une copie "
    "intacte.";

class DamagedQuestionDialogTest : public DemoRequestTest {
protected:
    std::string QuestionnaireToOpen() override {
        const std::filesystem::path copy = DemoSurveyFolder::Get(kInterviews) / "answer-counts-damaged.qes";
        std::filesystem::copy_file(DemoSurveyFolder::QuestionnairePath(kInterviews), copy,
                                   std::filesystem::copy_options::overwrite_existing);
        test_support::ExecuteSql(copy.string(),
                                 "UPDATE Question SET AnswerCount = 30000 WHERE Name IN ('SATISF', 'REGION')");
        return copy.string();
    }

    static std::vector<std::string> Counts(const CModaliteListCtrl& list) {
        std::vector<std::string> counts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            counts.push_back(list.topLevelItem(i)->text(CModaliteListCtrl::kEffectif).toStdString());
        return counts;
    }
};

TEST_F(DamagedQuestionDialogTest, TheTriSimpleDialogSaysItsCountsAreUnknownAndOkGivesTheSameSentence) {
    const std::unique_ptr<RequestDialog> dialog = NewDialog(T::kTriSimple, {"SATISF"});
    ASSERT_NE(dialog, nullptr);
    const CPageQuestionsCalculsDlg& page = *dialog->GetPageLignes(0);
    // Five levels of satisfaction, "Non réponse", "Non interrogé" and the Total: no count shown.
    EXPECT_EQ(Counts(page.GetList()), std::vector<std::string>(8, ""));
    EXPECT_TRUE(page.GetUnreadCounts().isVisibleTo(dialog.get()));
    EXPECT_EQ(page.GetUnreadCounts().text().toStdString(),
              std::string("Les effectifs ne sont pas comptés. ") + kSatisfUnread);

    const std::unique_ptr<CTraitement> request = ClickOk(*dialog);
    ASSERT_NE(request, nullptr);
    m_ui->shown.clear();
    EXPECT_EQ(Computed(*request), "");
    const std::vector<std::string> shown = m_ui->ShownTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), kSatisfUnread), shown.end()) << ::testing::PrintToString(shown);
}

// A question read whole says nothing, in the same dialog beside the damaged one.
TEST_F(DamagedQuestionDialogTest, OnlyThePageOfTheDamagedQuestionSpeaks) {
    const std::unique_ptr<RequestDialog> dialog = NewDialog(T::kTriCroise, {"SEXE", "SATISF"});
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->GetPageLignes(0)->GetUnreadCounts().isVisibleTo(dialog.get()));
    EXPECT_TRUE(dialog->GetPageLignes(1)->GetUnreadCounts().isVisibleTo(dialog.get()));
    const std::vector<std::string> sexe = Counts(dialog->GetPageLignes(0)->GetList());
    EXPECT_TRUE(std::none_of(sexe.begin(), sexe.end(), [](const std::string& count) { return count.empty(); }));
}

// The grouping page of a grouped table on REGION: its nodes' counts are unknown too.
TEST_F(DamagedQuestionDialogTest, TheGroupingPageSaysItsCountsAreUnknown) {
    CRecodageModalite grouping(&m_context);
    grouping.label = "Régions groupées";
    grouping.AjouterNoeud(std::make_unique<CModaliteGroupe>(&m_context, 0, "Nord", std::int16_t{0}));
    grouping.AjouterNoeud(std::make_unique<CModaliteGroupe>(&m_context, 2, "Nord-Est", std::int16_t{1}));
    Question("REGION")->SetRecodage(&grouping);
    const std::unique_ptr<RequestDialog> dialog = NewDialog(T::kTriRegroupement, {"REGION"});
    ASSERT_NE(dialog, nullptr);
    const CPageRegroupementDlg& page = *dialog->GetPageRegroupement();
    EXPECT_EQ(Counts(page.GetList()), std::vector<std::string>(2, ""));
    const auto* notice = page.findChild<UnreadCountsNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisibleTo(dialog.get()));
    EXPECT_NE(notice->text().toStdString().find("La question 'REGION' compte 30000 réponses"), std::string::npos)
        << notice->text().toStdString();
}

} // namespace
