// What the export dialogs of the program propose and refuse: a saved portfolio proposes its name
// with the export's extension, and no export replaces the portfolio itself, a link to it, another
// open portfolio or the questionnaire: the analyst is told at once, nothing is written, and every
// byte of those files stays.
#include "MorvaneAppTestSupport.h"
#include "app/StringTable.h"
#include "framework/FrameworkCommands.h"
#include "framework/MDIChildWnd.h"
#include "gui/presentation/GraphView.h"
#include "gui/presentation/MappingTestSupport.h"
#include "gui/presentation/MappingView.h"
#include "gui/tabulation/TableauView.h"
#include "portfolio/ElementDossier.h"
#include "shell/DossierDoc.h"
#include "shell/DossierView.h"
#include "tabulation/ExecuteurTraitement.h"
#include "support/FolderNames.h"
#include "tools/screenshot/ModalAnswers.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using shell_test::MorvaneAppTest;

struct ExportCommand {
    unsigned id;
    const char* extension;
    bool (CDossierDoc::*direct)(const std::string&);
};

const ExportCommand kCommands[] = {
    {CDossierDoc::kExporterWord, "rtf", &CDossierDoc::ExporterWord},
    {CDossierDoc::kExporterExcel, "xlsx", &CDossierDoc::ExporterExcel},
    {CDossierDoc::kExporterAscii, "txt", &CDossierDoc::ExporterAscii},
};

std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ExportTargetsTest : public MorvaneAppTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        m_folder = s_folder / ("cibles-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // A questionnaire of the test's own, beside the portfolios.
        m_questionnaire = m_folder / "enquete.qes";
        fs::copy_file(s_folder / "demo.qes", m_questionnaire);
        ASSERT_TRUE(Start(m_questionnaire.string()));
    }
    void TearDown() override {
        MorvaneAppTest::TearDown();
        fs::remove_all(m_folder);
    }

    // A portfolio holding the table of SEXE, saved under `name` in the test's folder.
    CDossierDoc& SavedPortfolio(const std::string& name) {
        CDossierDoc* portfolio = dynamic_cast<CDossierDoc*>(
            m_app->GetTemplate(TemplateKind::kDossier).OpenDocumentFile(DocumentSource::None()));
        EXPECT_NE(portfolio, nullptr);
        std::unique_ptr<CTraitement> request = Request("type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n");
        ExecuteAndAdd(*portfolio, std::move(request));
        const std::string path = (m_folder / name).string();
        EXPECT_TRUE(portfolio->OnSaveDocument(path));
        portfolio->SetPathName(path);
        return *portfolio;
    }

    void ExecuteAndAdd(CDossierDoc& portfolio, std::unique_ptr<CTraitement> request) {
        CExecuteurTraitement executor(*m_app);
        executor.Executer(std::move(request));
        for (const std::unique_ptr<CTableau>& table : executor.TakeTableaux())
            portfolio.AjouterElement(*table);
    }

    void Activate(CDocument& document) {
        CMDIChildWnd* window = document.GetViews().front()->GetParentFrame();
        ASSERT_NE(window, nullptr);
        Frame().GetMdiArea().setActiveSubWindow(window);
        QApplication::processEvents();
    }

    // Runs the export command of the active window; its save dialog's proposed name is kept, and
    // the dialog is answered with `target` (cancelled when empty).
    std::string RunExport(unsigned id, const fs::path& target) {
        std::string proposed;
        ModalAnswers answers({[&](QDialog& shown) {
            auto* dialog = qobject_cast<QFileDialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            ASSERT_FALSE(dialog->selectedFiles().isEmpty());
            proposed = QFileInfo(dialog->selectedFiles().front()).fileName().toStdString();
            if (target.empty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(QString::fromStdString(target.string()));
            QMetaObject::invokeMethod(dialog, "accept");
        }});
        EXPECT_TRUE(Run(id)) << id;
        EXPECT_EQ(answers.Answered(), 1u) << id;
        EXPECT_EQ(answers.Unexpected(), 0) << id;
        return proposed;
    }

    fs::path m_folder;
    fs::path m_questionnaire;
};

TEST_F(ExportTargetsTest, ASavedPortfoliosExportDialogsProposeItsNameWithTheExportsExtension) {
    CDossierDoc& portfolio = SavedPortfolio("jour.dos");
    Activate(portfolio);
    for (const ExportCommand& command : kCommands)
        EXPECT_EQ(RunExport(command.id, {}), std::string("jour.") + command.extension) << command.id;
    EXPECT_TRUE(m_ui->shown.empty());

    // A table window proposes its title the same way.
    CDocument* table = m_app->OuvrirTableau(std::make_unique<CTableau>(*portfolio.GetElement(0)->GetTableau()));
    ASSERT_NE(table, nullptr);
    Activate(*table);
    for (const auto& [id, extension] : {std::pair{CTableauView::kExporterWord, "rtf"},
                                         std::pair{CTableauView::kExporterExcel, "xlsx"},
                                         std::pair{CTableauView::kExporterAscii, "txt"}})
        EXPECT_EQ(RunExport(id, {}), std::string("Sexe.") + extension) << id;
}

TEST_F(ExportTargetsTest, AnExportNeverReplacesThePortfolioALinkToItAnotherOpenPortfolioOrTheQuestionnaire) {
    CDossierDoc& portfolio = SavedPortfolio("jour.dos");
    SavedPortfolio("semaine.dos");
    fs::create_symlink(m_folder / "jour.dos", m_folder / "lien.dos");
    const std::vector<std::string> contents = FolderNames(m_folder);
    const std::string bytes[] = {Bytes(m_folder / "jour.dos"), Bytes(m_folder / "semaine.dos"), Bytes(m_questionnaire)};

    const std::string portfolioRefusal = "' est celui d'un dossier ouvert dans le programme : choisissez un autre fichier.";
    const std::string questionnaireRefusal = "' est le questionnaire ouvert : choisissez un autre fichier.";
    const struct {
        fs::path target;
        int refusal;
        std::string text;
    } targets[] = {
        {m_folder / "jour.dos", StringTable::kExportSurDossierOuvert, portfolioRefusal},
        {m_folder / "lien.dos", StringTable::kExportSurDossierOuvert, portfolioRefusal},
        {m_folder / "semaine.dos", StringTable::kExportSurDossierOuvert, portfolioRefusal},
        {m_questionnaire, StringTable::kExportSurQuestionnaireOuvert, questionnaireRefusal},
    };
    for (const ExportCommand& command : kCommands) {
        for (const auto& [target, refusal, text] : targets) {
            SCOPED_TRACE(std::to_string(command.id) + " " + target.string());
            const Message said(refusal, {target.string()});
            // Through the dialog: said at once, before any question of replacing the file.
            Activate(portfolio);
            m_ui->shown.clear();
            RunExport(command.id, target);
            ASSERT_EQ(m_ui->shown.size(), 1u);
            EXPECT_EQ(m_ui->shown[0].message, said);
            EXPECT_EQ(m_ui->ShownTexts()[0], "Le fichier '" + target.string() + text);
            EXPECT_TRUE(m_ui->asked.empty());
            // And by the export itself, whoever calls it.
            m_ui->shown.clear();
            EXPECT_FALSE((portfolio.*command.direct)(target.string()));
            ASSERT_EQ(m_ui->shown.size(), 1u);
            EXPECT_EQ(m_ui->shown[0].message, said);
        }
    }
    EXPECT_EQ(Bytes(m_folder / "jour.dos"), bytes[0]);
    EXPECT_EQ(Bytes(m_folder / "semaine.dos"), bytes[1]);
    EXPECT_EQ(Bytes(m_questionnaire), bytes[2]);
    EXPECT_EQ(FolderNames(m_folder), contents);
}

// "Enregistrer sous" asks its file as the exports do: it never replaces the questionnaire, another
// open portfolio nor a link to one, said at once with nothing written; the portfolio's own file is
// replaced once the analyst agrees, and a new name becomes the portfolio's.
TEST_F(ExportTargetsTest, SavingAPortfolioUnderAnotherNameNeverReplacesTheQuestionnaireOrAnotherOpenPortfolio) {
    CDossierDoc& portfolio = SavedPortfolio("jour.dos");
    SavedPortfolio("semaine.dos");
    fs::create_symlink(m_folder / "semaine.dos", m_folder / "lien.dos");
    // Something to save: a second table.
    ExecuteAndAdd(portfolio, Request("type tri-simple\nlignes REGION total\ncalculs 0\ntitre Région\n"));
    const std::vector<std::string> contents = FolderNames(m_folder);
    const std::string bytes[] = {Bytes(m_folder / "jour.dos"), Bytes(m_folder / "semaine.dos"), Bytes(m_questionnaire)};

    const struct {
        fs::path target;
        int refusal;
    } refused[] = {
        {m_questionnaire, StringTable::kExportSurQuestionnaireOuvert},
        {m_folder / "semaine.dos", StringTable::kExportSurDossierOuvert},
        {m_folder / "lien.dos", StringTable::kExportSurDossierOuvert},
    };
    // Whoever gives the file: the saving itself refuses it.
    for (const auto& [target, refusal] : refused) {
        SCOPED_TRACE(target.string());
        m_ui->shown.clear();
        ASSERT_FALSE(portfolio.OnSaveDocument(target.string()));
        ASSERT_EQ(m_ui->shown.size(), 1u);
        EXPECT_EQ(m_ui->shown[0].message, Message(refusal, {target.string()}));
    }
    // Through the dialog: said at once, before any question of replacing the file.
    for (const auto& [target, refusal] : refused) {
        SCOPED_TRACE(target.string());
        Activate(portfolio);
        m_ui->shown.clear();
        EXPECT_EQ(RunExport(FrameworkCommands::kFileSaveAs, target), "jour.dos");
        ASSERT_EQ(m_ui->shown.size(), 1u);
        EXPECT_EQ(m_ui->shown[0].message, Message(refusal, {target.string()}));
        EXPECT_TRUE(m_ui->asked.empty());
        EXPECT_EQ(portfolio.GetPathName(), (m_folder / "jour.dos").string());
        EXPECT_TRUE(portfolio.IsModified());
    }
    EXPECT_EQ(Bytes(m_folder / "jour.dos"), bytes[0]);
    EXPECT_EQ(Bytes(m_folder / "semaine.dos"), bytes[1]);
    EXPECT_EQ(Bytes(m_questionnaire), bytes[2]);
    EXPECT_EQ(FolderNames(m_folder), contents);

    // Its own file: replaced once the analyst says yes.
    m_ui->shown.clear();
    Activate(portfolio);
    RunExport(FrameworkCommands::kFileSaveAs, m_folder / "jour.dos");
    EXPECT_TRUE(m_ui->shown.empty());
    ASSERT_EQ(m_ui->asked.size(), 1u);
    EXPECT_EQ(m_ui->asked[0], Message(StringTable::kRemplacerFichier, {(m_folder / "jour.dos").string()}));
    EXPECT_NE(Bytes(m_folder / "jour.dos"), bytes[0]);
    EXPECT_FALSE(portfolio.IsModified());

    // A new name: the portfolio is saved there and takes it; "jour.dos" is now an ordinary file.
    m_ui->asked.clear();
    RunExport(FrameworkCommands::kFileSaveAs, m_folder / "mois.dos");
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_TRUE(m_ui->asked.empty());
    EXPECT_EQ(portfolio.GetPathName(), (m_folder / "mois.dos").string());
    EXPECT_EQ(Bytes(m_folder / "mois.dos"), Bytes(m_folder / "jour.dos"));
    EXPECT_EQ(Bytes(m_folder / "semaine.dos"), bytes[1]);
    EXPECT_EQ(Bytes(m_questionnaire), bytes[2]);
}

// Printing into a file (the print dialog's PDF) from a table, a chart or a map never replaces the
// questionnaire, an open portfolio or a link to one: said, nothing printed, every byte kept; any
// other file is printed.
TEST_F(ExportTargetsTest, PrintingIntoAFileNeverReplacesTheQuestionnaireOrAnOpenPortfolio) {
    CDossierDoc& portfolio = SavedPortfolio("jour.dos");
    fs::create_symlink(m_folder / "jour.dos", m_folder / "lien.dos");
    const std::string bytes[] = {Bytes(m_folder / "jour.dos"), Bytes(m_questionnaire)};
    const CTableau& table = *portfolio.GetElement(0)->GetTableau();
    auto chart = std::make_unique<CTableau>(table);
    chart->openAsChart = 1;
    mapping_test::MappingEssai map({{"Paris", 0.1, 0.2}, {"Lyon", -0.2, 0.3}}, {{"Oui", 0.4, -0.1}});
    int analysis = 0; // stands for the analysis document that holds the map
    map.mapping.proprietaire = &analysis;
    CDocument* documents[] = {m_app->OuvrirTableau(std::make_unique<CTableau>(table)),
                              m_app->OuvrirTableau(std::move(chart)), m_app->OuvrirMapping(map.mapping)};
    auto* tableView = dynamic_cast<CTableauView*>(documents[0]->GetViews().front());
    auto* chartView = dynamic_cast<CGraphView*>(documents[1]->GetViews().front());
    auto* mapView = dynamic_cast<CMappingView*>(documents[2]->GetViews().front());
    ASSERT_TRUE(tableView && chartView && mapView);
    const std::pair<const char*, std::function<bool(QPrinter&)>> views[] = {
        {"table", [&](QPrinter& printer) { return tableView->Imprimer(printer); }},
        {"chart", [&](QPrinter& printer) { return chartView->Imprimer(printer); }},
        {"map", [&](QPrinter& printer) { return mapView->Imprimer(printer); }},
    };
    const std::pair<fs::path, int> refused[] = {
        {m_questionnaire, StringTable::kExportSurQuestionnaireOuvert},
        {m_folder / "jour.dos", StringTable::kExportSurDossierOuvert},
        {m_folder / "lien.dos", StringTable::kExportSurDossierOuvert},
    };
    for (const auto& [name, print] : views) {
        for (const auto& [target, refusal] : refused) {
            SCOPED_TRACE(std::string(name) + " into " + target.string());
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(target.string()));
            m_ui->shown.clear();
            EXPECT_FALSE(print(printer));
            ASSERT_EQ(m_ui->shown.size(), 1u);
            EXPECT_EQ(m_ui->shown[0].message, Message(refusal, {target.string()}));
        }
        const fs::path pdf = m_folder / (std::string(name) + ".pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        EXPECT_TRUE(print(printer)) << name;
        EXPECT_EQ(Bytes(pdf).substr(0, 5), "%PDF-") << name;
    }
    EXPECT_EQ(Bytes(m_folder / "jour.dos"), bytes[0]);
    EXPECT_EQ(Bytes(m_questionnaire), bytes[1]);
    EXPECT_TRUE(fs::is_symlink(m_folder / "lien.dos"));
    // The map window goes before the map it shows.
    m_app->FermerFenetresLiees(&analysis);
    QApplication::processEvents();
}

} // namespace
