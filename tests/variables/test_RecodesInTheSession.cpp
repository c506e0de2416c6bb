// What the open survey makes of a recode once it is renamed or deleted, without being reopened:
// a renamed recode is shown, listed and found by its new name; a deleted one takes the recodes
// built on it along, which the question put first names.
#include "app/StringTable.h"
#include "formula/EvaluerFormule.h"
#include "recodes/RegionsFixture.h"
#include "variables/QuestionUsers.h"

#include <gtest/gtest.h>

using namespace regions_test;

namespace {

class RecodesInTheSessionTest : public RegionsFixture {
protected:
    // A grouping of the groups of the recode `source` carries, stored under the label: each group
    // of `groups` holds the source's groups at the positions given.
    std::int32_t StoreBuiltOn(const std::string& source, const std::string& label,
                              const std::vector<std::pair<const char*, std::vector<int>>>& groups) {
        const CQuestionEtendue& recoded = Named(source);
        auto built = std::make_unique<CRecodageModalite>(&context);
        built->label = label;
        built->sourceQuestionCode = recoded.code;
        built->sourceRecodeCode = recoded.recodeId;
        for (const auto& [caption, positions] : groups) {
            built->AjouterNoeud(std::make_unique<CModaliteGroupe>(&context, 0, caption, 0));
            for (const int position : positions) {
                auto member = std::make_unique<CModaliteGroupe>(&context, *recoded.GetModaliteEtendue(position));
                member->level = 1;
                built->AjouterNoeud(std::move(member));
            }
        }
        built->Reinitialiser();
        std::string error;
        EXPECT_TRUE(EnregistrerRecodage(*built, context, nullptr, error)) << error;
        return built->id;
    }
};

// REG3 renamed "Grandes régions": the survey finds it by that name alone, its captions (what the
// choosers and the tables show, whatever the caption type) say it, and a formula reads it by
// that name: Nord, its first group, holds interviews 1, 2, 5, 8 and 9 (by hand).
TEST_F(RecodesInTheSessionTest, ARenamedRecodeIsShownAndFoundByItsNewNameAtOnce) {
    StoreRegions();
    std::unique_ptr<CRecodage> renamed = CRecodage::Cloner(Named("REG3").GetRecodage());
    renamed->label = "Grandes régions";
    std::string error;
    ASSERT_TRUE(EnregistrerRecodage(*renamed, context, &Named("REGION"), error)) << error;

    EXPECT_EQ(context.TrouverQuestionParNom("REG3"), nullptr);
    const CQuestionEtendue* recoded = context.TrouverQuestionParNom("Grandes régions");
    ASSERT_NE(recoded, nullptr);
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(recoded->GetCaption(mode), "Grandes régions");
    }
    std::vector<std::string> nord;
    FormulaError fault;
    ASSERT_TRUE(EvaluerFormule("??Grandes régions?? = 1", fault, context, nord)) << fault.code;
    EXPECT_EQ(nord, (std::vector<std::string>{"1", "1", "0", "0", "1", "0", "0", "1", "1", "0"}));
    const auto reopened = Reopened();
    const CQuestionEtendue* stored = reopened->TrouverQuestionParNom("Grandes régions");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetCaption(2), recoded->GetCaption(2)) << "the session shows what the file holds";
}

// REG3B groups REG3's groups, REG3C groups REG3B's, and a field selects a group of REG3B.
// Deleting REG3 names both recodes and the field before anything goes; "Oui" deletes the three
// recodes' records together (sqlite3 finds none left) and their questions from the open survey,
// and the questionnaire opens again without them.
TEST_F(RecodesInTheSessionTest, DeletingARecodeDeletesTheRecodesBuiltOnItAndNamesThemFirst) {
    StoreRegions();
    StoreBuiltOn("REG3", "REG3B", {{"Nord et Sud-Est", {0, 1}}, {"Sud-Ouest seul", {2}}});
    StoreBuiltOn("REG3B", "REG3C", {{"Toutes", {0, 1}}});
    StoreFieldOn("REG3B", "Nord et Sud-Est", {0});
    ASSERT_EQ(Query(context.questionnairePath, "SELECT count(*) FROM \"MFW Recode\""), (Rows{{"3"}}));

    EXPECT_EQ(StringTable::Format(QuestionUsers::Confirmation(context, Named("REG3"))),
              "Cette question est utilisée par : champ d'étude 'Nord et Sud-Est', recodage 'REG3B', recodage "
              "'REG3C'.\nSouhaitez-vous vraiment supprimer cette question ?");
    const int questionCount = context.DonnerNbreQuestions();
    ASSERT_TRUE(context.SupprimerQuestionsRecodage(*Named("REG3").GetRecodage()));

    EXPECT_EQ(Query(context.questionnairePath, "SELECT count(*) FROM \"MFW Recode\""), (Rows{{"0"}}));
    EXPECT_EQ(context.DonnerNbreQuestions(), questionCount - 3);
    for (const char* name : {"REG3", "REG3B", "REG3C"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(context.TrouverQuestionParNom(name), nullptr);
        EXPECT_EQ(Reopened()->TrouverQuestionParNom(name), nullptr);
    }
    EXPECT_NE(context.TrouverQuestionParNom("REGION"), nullptr);
    EXPECT_TRUE(ui->shown.empty()) << ui->ShownTexts().front();
}

} // namespace
