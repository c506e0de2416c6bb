// No export of the program replaces a document it holds open: every writer of tables, charts,
// maps and portfolios refuses the open questionnaire and the open portfolios (the one exported
// included), by their names or by a link, before it writes anything.
#include "PortfolioTestSupport.h"
#include "app/StringTable.h"
#include "export/ExportTestSupport.h"
#include "export/MappingRtf.h"
#include "export/TableExports.h"
#include "export/TableListExports.h"
#include "portfolio/ExportsDossier.h"
#include "portfolio/PortfolioArchive.h"
#include "support/FolderNames.h"
#include "support/InstalledOpenDocuments.h"

#include <functional>

namespace {

namespace fs = std::filesystem;
using export_test::ReadBytes;
using portfolio_test::Pointers;
using portfolio_test::PortfolioTest;

class ExportsOverOpenDocumentsTest : public PortfolioTest {
protected:
    // Each test gets the open survey, two elements (the SEXE by REGION cross table, then the flat
    // SEXE table), the same two saved as two portfolio files, and a symbolic link that gives the
    // first portfolio a second name.
    void SetUp() override {
        PortfolioTest::SetUp();
        Open();
        portfolio = FilePath("jour.dos");
        other = FilePath("semaine.dos");
        elements.push_back(TableElement(portfolio_test::kCrossRequest));
        elements.push_back(TableElement(portfolio_test::kFlatRequest));
        // A fatal failure here ends SetUp, and the test body is skipped, before any file is saved.
        ASSERT_NE(elements[0], nullptr);
        ASSERT_NE(elements[1], nullptr);
        Message error;
        for (const std::string& file : {portfolio, other})
            ASSERT_TRUE(PortfolioArchive::Enregistrer(file, Pointers(elements), error)) << StringTable::Format(error);
        fs::create_symlink(portfolio, FilePath("lien.dos"));
    }

    std::vector<std::unique_ptr<CElementDossier>> elements;
    std::string portfolio;
    std::string other;
};

using Export = std::function<bool(const std::vector<const CElementDossier*>&, const std::string&,
                                  const std::string&, Message&)>;

// Expects a non-empty list whose first element holds a table; with this fixture that is the cross
// table.
const CTableauBase& FirstTable(const std::vector<const CElementDossier*>& elements) {
    return *elements.front()->GetTableau();
}

// Each entry adapts one writer to the common signature (elements, target path, questionnaire path,
// error), so that one loop can try them all; the label only names the writer in failure messages.
const std::vector<std::pair<const char*, Export>> kExports = {
    {"portfolio to Word", &ExportsDossier::ExporterWord},
    {"portfolio to a workbook", &ExportsDossier::ExporterClasseur},
    {"portfolio to text", &ExportsDossier::ExporterAscii},
    {"table to Word", [](const auto& e, const auto& path, const auto& q, Message& error) {
         return ExporterTableauWord(FirstTable(e), path, q, error);
     }},
    {"chart to Word", [](const auto& e, const auto& path, const auto& q, Message& error) {
         return ExporterGraphiqueWord(FirstTable(e), path, q, error);
     }},
    {"table to a workbook", [](const auto& e, const auto& path, const auto& q, Message& error) {
         return ExporterTableauClasseur(FirstTable(e), path, q, error);
     }},
    {"table to text", [](const auto& e, const auto& path, const auto& q, Message& error) {
         return ExporterTableauAscii(FirstTable(e), path, q, error);
     }},
    {"tables to Word", [](const auto& e, const auto& path, const auto& q, Message& error) {
         return ExporterTableauxWord({&FirstTable(e)}, path, q, error);
     }},
    {"tables to a workbook", [](const auto& e, const auto& path, const auto& q, Message& error) {
         return ExporterTableauxClasseur(std::vector<const CTableauBase*>{&FirstTable(e)}, path, q, error);
     }},
    {"tables to text", [](const auto& e, const auto& path, const auto& q, Message& error) {
         return ExporterTableauxAscii({&FirstTable(e)}, path, q, error);
     }},
    {"map to Word", [](const auto&, const auto& path, const auto& q, Message& error) {
         // This writer ignores the elements and is given a fixed title and a four-byte image
         // buffer.
         return MappingRtf::ExporterMappingWord("Carte", {0x89, 'P', 'N', 'G'}, path, q, error);
     }},
};

TEST_F(ExportsOverOpenDocumentsTest, EveryExportRefusesTheOpenPortfoliosAndTheQuestionnaire) {
    // Snapshots of both portfolios, the questionnaire and the folder listing are taken before any
    // export; matching them at the end shows that no refusal wrote, replaced or left behind any
    // file.
    const std::string portfolioBytes = ReadBytes(portfolio);
    const std::string otherBytes = ReadBytes(other);
    const std::string questionnaireBytes = ReadBytes(context.questionnairePath);
    const std::vector<std::string> before = FolderNames(folder);
    // The questionnaire's path is not in this list of open documents, yet it is expected to be
    // refused with its own message.
    const InstalledOpenDocuments open({portfolio, other});
    // The link is expected to get the portfolio message, and the message must name the path as it
    // was given, not the file that the link points to.
    const std::pair<std::string, int> targets[] = {
        {portfolio, StringTable::kExportSurDossierOuvert},
        {FilePath("lien.dos"), StringTable::kExportSurDossierOuvert},
        {other, StringTable::kExportSurDossierOuvert},
        {context.questionnairePath, StringTable::kExportSurQuestionnaireOuvert},
    };
    for (const auto& [name, exporter] : kExports) {
        for (const auto& [target, refusal] : targets) {
            Message error;
            // With 11 writers and 4 targets this makes 44 checks; each must both return false and
            // report exactly the expected message.
            EXPECT_FALSE(exporter(Pointers(elements), target, context.questionnairePath, error)) << name << " " << target;
            EXPECT_EQ(error, Message(refusal, {target})) << name << " " << target;
        }
    }
    EXPECT_EQ(ReadBytes(portfolio), portfolioBytes);
    EXPECT_EQ(ReadBytes(other), otherBytes);
    EXPECT_EQ(ReadBytes(context.questionnairePath), questionnaireBytes);
    // The link must still be a link and not a regular file written in its place.
    EXPECT_TRUE(fs::is_symlink(FilePath("lien.dos")));
    EXPECT_EQ(FolderNames(folder), before);
}

// Once the portfolio is closed, its file is an ordinary target again.
TEST_F(ExportsOverOpenDocumentsTest, AClosedPortfoliosFileMayBeReplaced) {
    // Only the other portfolio is open here, so the first one's path is free to be written.
    const InstalledOpenDocuments open({other});
    Message error;
    ASSERT_TRUE(ExportsDossier::ExporterAscii(Pointers(elements), portfolio, context.questionnairePath, error))
        << StringTable::Format(error);
    // The replaced file must hold exactly the text export of the same elements.
    EXPECT_EQ(ReadBytes(portfolio), ExportsDossier::TexteAscii(Pointers(elements)));
}

} // namespace
