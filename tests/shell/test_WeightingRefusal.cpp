// A "Tris simple" run from the main frame under a weighting that cannot be applied as it was
// defined opens no table window: the analyst is told once why, in a sentence naming the
// weighting and the question. On a copy of the demo of the test's own, where SATISF counts more
// answers than its table has fields and REVENU is unanswered by some interviews.
#include "MorvaneAppTestSupport.h"
#include "recodes/EditionRedressement.h"
#include "recodes/EnregistrerRecodage.h"
#include "support/RegionGrouping.h"
#include "support/UnappliableStudyFields.h"
#include "support/UnappliableWeightings.h"
#include "tabulation/Tableau.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using shell_test::MorvaneAppTest;

class WeightingRefusalTest : public MorvaneAppTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        ASSERT_TRUE(StartOnDemoCopy(test_support::DamageSql("SATISF")));
    }

    // Runs the table and answers the one sentence the analyst is told, with no window opened.
    std::string Refusal(const std::string& request) {
        m_ui->shown.clear();
        EXPECT_FALSE(CMainFrame::LancerTraitement(Request(request)));
        EXPECT_TRUE(TableDocuments().empty());
        const std::vector<std::string> texts = m_ui->ShownTexts();
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? std::string() : texts[0];
    }

    std::int32_t StoreWeighting(const std::string& name, const std::string& definition) {
        CRedressement weighting;
        weighting.name = name;
        weighting.NTotal = m_app->DonnerNbreInterviews();
        weighting.definition = definition;
        std::string error;
        EXPECT_TRUE(EnregistrerRedressement(weighting, *m_app, error)) << error;
        return weighting.id;
    }
};

TEST_F(WeightingRefusalTest, ATableUnderAWeightingThatCannotBeAppliedOpensNoWindowAndSaysWhy) {
    for (const auto& weighting : test_support::StoreUnappliableWeightings(*m_app, "SATISF", "REVENU")) {
        SCOPED_TRACE(weighting.name);
        EXPECT_EQ(Refusal("type tri-simple\nlignes SEXE\nredressement " + weighting.name + "\n"), weighting.said);
    }
}

// The interviews of the copy answering REGION by `code`, counted by SQLite.
int RegionCount(const std::filesystem::path& path, int code) {
    sqlite3* database = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const std::string sql = "SELECT COUNT(*) FROM \"VEL Reponse1\" WHERE \"4;1\" = " + std::to_string(code);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return count;
}

// REG3 groups the regions into Paris (Île-de-France), Nord (Nord-Est, Nord-Ouest) and Sud
// (Sud-Ouest, Sud-Est); PREG wants a fifth, a half and three tenths of the interviews in them.
// Deleted as the tree deletes it, the recode leaves PREG refused, where it was read as no
// weighting (the raw counts).
TEST_F(WeightingRefusalTest, ATableUnderAWeightingOnADeletedRecodeIsRefused) {
    ASSERT_EQ(QuestionNamed("REGION").code, 4);
    auto recode = test_support::RegionGrouping(
        *m_app, {{"Paris", {1}}, {"Nord (NE+NO)", {2, 3}}, {"Sud (SO+SE)", {4, 5}}});
    std::string error;
    ASSERT_TRUE(EnregistrerRecodage(*recode, *m_app, &QuestionNamed("REGION"), error)) << error;
    const int n = m_app->DonnerNbreInterviews();
    ASSERT_EQ(n % 10, 0);
    const std::string reg3 = std::to_string(QuestionNamed("REGION").code) + "@@" + std::to_string(recode->id);
    StoreWeighting("PREG", "0@@0~0@@0|0|1|#" + reg3 + "|1|2|" + std::to_string(n / 5) + "@" + std::to_string(n / 2) +
                               "@" + std::to_string(n * 3 / 10) + "@#");

    const std::string request = "type tri-simple\nlignes REGION\nredressement PREG\n";
    ASSERT_TRUE(CMainFrame::LancerTraitement(Request(request))) << ::testing::PrintToString(m_ui->ShownTexts());
    ASSERT_EQ(TableDocuments().size(), 1u);
    const CTableau& table = *TableDocuments().front()->GetTableau();
    const auto count = [&table](const std::string& region) {
        for (std::int32_t row = 0; row < table.RowCount(); ++row)
            if (table.DonnerLibelleLigne(row) == region)
                return table.GetValeur(row, 0);
        return -1.0;
    };
    // Nord-Est's share of Nord takes that share of its half.
    EXPECT_NEAR(count("Île-de-France"), n / 5.0, 1e-9);
    const double northEast = RegionCount(m_fixturePath, 2);
    EXPECT_NEAR(count("Nord-Est"), n / 2.0 * northEast / (northEast + RegionCount(m_fixturePath, 3)), 1e-9);
    TableDocuments().front()->OnCloseDocument();

    m_app->SupprimerQuestionsRecodage(*QuestionNamed("REG3").GetRecodage());
    EXPECT_EQ(Refusal(request), "Le redressement 'PREG' ne peut pas être calculé : le regroupement d'un de ses "
                                "objectifs (question de code " + std::to_string(QuestionNamed("REGION").code) +
                                    ", regroupement " + std::to_string(recode->id) +
                                    ") n'est plus dans le questionnaire. Modifiez ou supprimez cet objectif.");
}

// A computed question a target, or the initial weight, stands on, deleted as the tree deletes it.
TEST_F(WeightingRefusalTest, ATableUnderAWeightingOnADeletedComputedQuestionIsRefused) {
    CQuestionEtendue* computed = AddComputedQuestion("Calculée");
    ASSERT_NE(computed, nullptr);
    const std::string code = std::to_string(computed->code);
    const std::string half = std::to_string(m_app->DonnerNbreInterviews() / 2);
    const std::string sexe = std::to_string(QuestionNamed("SEXE").code) + "@@0|1|2|" + half + "@" + half + "@#";
    StoreWeighting("Sur une cible", "0@@0~0@@0|0|1|#" + sexe + code + "@@0|1|2|1@1@#");
    StoreWeighting("Par un poids", code + "@@0~0@@0|0|1|#" + sexe);
    m_app->SupprimerQuestionCalculee(*computed);

    EXPECT_EQ(Refusal("type tri-simple\nlignes SEXE\nredressement Sur une cible\n"),
              "Le redressement 'Sur une cible' ne peut pas être calculé : la question d'un de ses objectifs (code " +
                  code + ") n'est plus dans le questionnaire. Modifiez ou supprimez cet objectif.");
    EXPECT_EQ(Refusal("type tri-simple\nlignes SEXE\nredressement Par un poids\n"),
              "Le redressement 'Par un poids' ne peut pas être calculé : sa question de poids initial (code " + code +
                  ") n'est plus dans le questionnaire. Choisissez-en une autre, ou aucune.");
}

} // namespace
