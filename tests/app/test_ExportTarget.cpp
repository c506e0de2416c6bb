// The one check of every export's target: the open questionnaire and the portfolios the program
// holds open are refused however their paths are written; every other file is free.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "SurveyTestSupport.h"
#include "app/ExportTarget.h"
#include "app/StringTable.h"
#include "support/InstalledOpenDocuments.h"

namespace fs = std::filesystem;

namespace {

class ExportTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(folder.Sub("etude"));
        for (const std::string& file : {questionnaire, portfolio, other})
            std::ofstream(file) << "contenu";
    }

    // The id of the refusal; 0 for a free target.
    int Refusal(const std::string& target) const {
        const std::optional<Message> refused = ExportTarget::Refus(target, questionnaire);
        if (refused) {
            EXPECT_EQ(refused->arguments, std::vector<std::string>{target}) << target;
        }
        return refused ? refused->id : 0;
    }

    survey_test::TemporaryFolder folder;
    const std::string questionnaire = folder.Sub("etude/enquete.qes");
    const std::string portfolio = folder.Sub("jour.dos");
    const std::string other = folder.Sub("semaine.dos");
};

TEST_F(ExportTargetTest, TheQuestionnaireAndTheOpenPortfoliosAreRefusedWhicheverWayTheirPathIsWritten) {
    fs::create_symlink(portfolio, folder.Sub("lien.dos"));
    fs::create_symlink(folder.Sub("lien.dos"), folder.Sub("lien-du-lien.dos"));
    fs::create_symlink(folder.Sub("etude"), folder.Sub("raccourci"));
    fs::create_hard_link(questionnaire, folder.Sub("copie-dure.qes"));
    fs::create_hard_link(portfolio, folder.Sub("jour-dur.dos"));
    const InstalledOpenDocuments open({portfolio, other});

    constexpr int kFree = 0;
    const struct {
        std::string target;
        int refusal;
    } cases[] = {
        {questionnaire, StringTable::kExportSurQuestionnaireOuvert},
        {folder.Sub("raccourci/enquete.qes"), StringTable::kExportSurQuestionnaireOuvert},
        {folder.Sub("copie-dure.qes"), StringTable::kExportSurQuestionnaireOuvert},
        {portfolio, StringTable::kExportSurDossierOuvert},
        {folder.Sub("etude/../jour.dos"), StringTable::kExportSurDossierOuvert},
        {folder.Sub("lien.dos"), StringTable::kExportSurDossierOuvert},
        {folder.Sub("lien-du-lien.dos"), StringTable::kExportSurDossierOuvert},
        {folder.Sub("jour-dur.dos"), StringTable::kExportSurDossierOuvert},
        {other, StringTable::kExportSurDossierOuvert},
        // Beside them, and a file not made yet in the questionnaire's folder reached by a link.
        {folder.Sub("jour.rtf"), kFree},
        {folder.Sub("jour.dos.rtf"), kFree},
        {folder.Sub("raccourci/enquete.txt"), kFree},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.target), c.refusal) << c.target;
}

// Without windows (qesrun, the tools) no portfolio is open: only the questionnaire is refused. Nor
// does a questionnaire not yet opened (an empty path) hold any file.
TEST_F(ExportTargetTest, WithoutOpenPortfoliosOnlyTheQuestionnaireIsRefused) {
    EXPECT_EQ(Refusal(portfolio), 0);
    EXPECT_EQ(Refusal(questionnaire), StringTable::kExportSurQuestionnaireOuvert);
    EXPECT_FALSE(ExportTarget::Refus(questionnaire, "").has_value());
    {
        const InstalledOpenDocuments open({portfolio});
        EXPECT_EQ(Refusal(portfolio), StringTable::kExportSurDossierOuvert);
    }
    EXPECT_EQ(Refusal(portfolio), 0);
}

// A portfolio saved under a name of its choice may replace its own file, however the name is
// written, and nothing else that is open: not the questionnaire (not even as its own file), not
// another open portfolio.
TEST_F(ExportTargetTest, APortfolioSavedUnderANameOfItsChoiceMayReplaceItsOwnFileAlone) {
    fs::create_symlink(portfolio, folder.Sub("lien.dos"));
    const InstalledOpenDocuments open({portfolio, other});
    constexpr int kFree = 0;
    const struct {
        std::string target;
        std::string saved;
        int refusal;
    } cases[] = {
        {portfolio, portfolio, kFree},
        {folder.Sub("lien.dos"), portfolio, kFree},
        {portfolio, folder.Sub("lien.dos"), kFree},
        {folder.Sub("nouveau.dos"), portfolio, kFree},
        {other, portfolio, StringTable::kExportSurDossierOuvert},
        {portfolio, other, StringTable::kExportSurDossierOuvert},
        {questionnaire, portfolio, StringTable::kExportSurQuestionnaireOuvert},
        {questionnaire, questionnaire, StringTable::kExportSurQuestionnaireOuvert},
        // A portfolio never saved has no file of its own.
        {portfolio, "", StringTable::kExportSurDossierOuvert},
        {folder.Sub("nouveau.dos"), "", kFree},
    };
    for (const auto& c : cases) {
        const std::optional<Message> refused = ExportTarget::Refus(c.target, questionnaire, c.saved);
        EXPECT_EQ(refused ? refused->id : kFree, c.refusal) << c.target << " saved from " << c.saved;
    }
}

} // namespace
