// A portfolio holding a table of every type, saved and reopened: each table is computed again
// from the request it kept and prints as it did, none turned into a chapter ("Réponses selon",
// whose closed question stands on a side of the open-answer kind, included).
#include "PortfolioTestSupport.h"
#include "app/StringTable.h"
#include "openanswers/EnregistrerOuvertes.h"
#include "portfolio/PortfolioArchive.h"
#include "portfolio/RecalculDossier.h"
#include "recodes/EnregistrerRecodages.h"
#include "support/RecordingUserInterface.h"
#include "support/RequestTypeCases.h"
#include "support/SettingsFixture.h"
#include "tabulation/EnregistrerClassesTabulation.h"
#include "tools/qesbuild/DemoSurvey.h"
#include "tools/qesrun/Command.h"
#include "tools/qesrun/TablePrinter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class PortfolioRequestTypesTest : public SettingsFixture {
protected:
    // Fixture registration comes first, then the demo survey is written into a folder named by the
    // process id, so that concurrent test processes do not share files. Any leftover folder from
    // an earlier run is removed first. The sub-total recode is added against the questionnaire
    // path before the study is opened, and the context is registered before OpenStudy.
    void SetUp() override {
        SettingsFixture::SetUp();
        EnregistrerClassesDossier();
        EnregistrerRecodages();
        EnregistrerClassesTabulation();
        EnregistrerOuvertes();
        folder =
            std::filesystem::path(::testing::TempDir()) / ("portfolio-types-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        qesbuild::DemoSurvey::Write(folder);
        const std::string demo = (folder / "demo.qes").string();
        context.questionnairePath = demo;
        ASSERT_TRUE(request_type_cases::AddSubTotalRecode(context));
        context.SetUserInterface(std::make_unique<RecordingUserInterface>());
        CContexteEtude::RegisterContext(&context);
        ASSERT_TRUE(qesrun::Command::OpenStudy(context, demo)) << context.GetLastError();
    }
    // The context is unregistered before the member it points to is destroyed with the fixture.
    void TearDown() override {
        CContexteEtude::RegisterContext(nullptr);
        std::filesystem::remove_all(folder);
        SettingsFixture::TearDown();
    }

    std::filesystem::path folder;
    CContexteEtude context;
};

// The text TablePrinter writes for a table; comparing these strings checks labels and values
// together.
std::string Printed(const CTableauBase& table) {
    std::ostringstream text;
    qesrun::TablePrinter::Print(table, text);
    return text.str();
}

// Every request case is computed and printed, saved as one portfolio, reloaded, computed again
// from the kept request, and must print identically.
TEST_F(PortfolioRequestTypesTest, EveryTableTypeComesBackFromTheFileAsTheSameTable) {
    std::vector<std::unique_ptr<CElementDossier>> elements;
    std::vector<std::string> printed;
    for (const request_type_cases::RequestCase& request : request_type_cases::Cases()) {
        SCOPED_TRACE(request.name);
        qesrun::RequestText::Result parsed =
            qesrun::RequestText::Parse(request_type_cases::Text(request), context);
        ASSERT_NE(parsed.request, nullptr) << parsed.error;
        CExecuteurTraitement executor(context);
        executor.Executer(std::move(parsed.request));
        // Only the first table each request yields is kept, both for the printed text and for the
        // portfolio element.
        std::vector<std::unique_ptr<CTableau>> tables = executor.TakeTableaux();
        ASSERT_FALSE(tables.empty());
        printed.push_back(Printed(*tables.front()));
        elements.push_back(std::make_unique<CElementDossier>(*tables.front()));
    }
    const std::string path = (folder / "types.dos").string();
    Message error;
    ASSERT_TRUE(PortfolioArchive::Enregistrer(path, portfolio_test::Pointers(elements), error))
        << StringTable::Format(error);

    std::vector<std::unique_ptr<CElementDossier>> read;
    // Charger fills in the file's version; this test does not check it.
    int version = 0;
    ASSERT_TRUE(PortfolioArchive::Charger(path, read, version, error)) << StringTable::Format(error);
    ASSERT_EQ(read.size(), elements.size());
    RecalculDossier recalcul(context);
    // Element i is compared with printed[i], so this relies on the archive reading elements back
    // in the order they were saved.
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(request_type_cases::Cases()[i].name);
        ASSERT_TRUE(recalcul.RecalculerElement(*read[i])) << StringTable::Format(recalcul.DonnerMessage());
        ASSERT_NE(read[i]->GetTableau(), nullptr);
        EXPECT_EQ(Printed(*read[i]->GetTableau()), printed[i]);
    }
    // The recomputation as a whole must report no failure, beyond each element succeeding
    // individually.
    EXPECT_TRUE(recalcul.AucunEchec());
}

} // namespace
