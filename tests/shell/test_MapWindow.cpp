// The map window as the program opens it: through the application's map opener, its commands in
// the "Mapping" menu, sent to a portfolio, reopened from it by a double click, and closed with
// the document that holds its map; maps and dendrograms sent to a portfolio saved and reopened,
// which keeps only their names and says so.
#include "MorvaneAppTestSupport.h"
#include "app/StringTable.h"
#include "framework/ShownText.h"
#include "portfolio/ElementDossier.h"
#include "portfolio/ExportsDossier.h"
#include "gui/presentation/MappingDoc.h"
#include "gui/presentation/MappingTestSupport.h"
#include "gui/presentation/MappingView.h"
#include "gui/statistics/DendogrammeDoc.h"
#include "gui/statistics/DendogrammeView.h"
#include "shell/DocumentTemplates.h"
#include "shell/DossierDoc.h"
#include "shell/DossierView.h"
#include "statistics/Dendogramme.h"

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using mapping_test::MappingEssai;
using shell_test::MorvaneAppTest;

class MapWindowTest : public MorvaneAppTest {
protected:
    std::vector<CMappingDoc*> MapDocuments() const {
        std::vector<CMappingDoc*> maps;
        for (CDocument* document : m_app->GetTemplate(TemplateKind::kMapping).GetDocuments())
            maps.push_back(dynamic_cast<CMappingDoc*>(document));
        return maps;
    }
    std::vector<CDendogrammeDoc*> TreeDocuments() const {
        std::vector<CDendogrammeDoc*> trees;
        for (CDocument* document : m_app->GetTemplate(TemplateKind::kDendogramme).GetDocuments())
            trees.push_back(dynamic_cast<CDendogrammeDoc*>(document));
        return trees;
    }
    CDossierDoc* OnlyPortfolio() const {
        const std::vector<CDocument*> portfolios = m_app->GetTemplate(TemplateKind::kDossier).GetDocuments();
        return portfolios.size() == 1 ? dynamic_cast<CDossierDoc*>(portfolios.front()) : nullptr;
    }
    // The ids of the messages shown since the last call.
    std::vector<int> Said() {
        std::vector<int> ids;
        for (const auto& shown : m_ui->shown)
            ids.push_back(shown.message.id);
        m_ui->shown.clear();
        return ids;
    }
};

// A classification's tree of three nodes: the root over two groups of two interviews.
std::unique_ptr<CDendogramme> Classification(const void* window) {
    auto tree = std::make_unique<CDendogramme>();
    tree->titre = "Dendrogramme";
    tree->nbGroupesAffiches = 2;
    tree->documentSource = window;
    CClassificationGroupe* root = tree->AjouterNoeudArbre(std::make_unique<CClassificationGroupe>());
    for (std::int32_t merge : {1, 2}) {
        auto group = std::make_unique<CClassificationGroupe>();
        group->numeroFusion = merge;
        group->nbInterviews = 2;
        group->parent = root;
        (merge == 1 ? root->gauche : root->droite) = tree->AjouterNoeudArbre(std::move(group));
    }
    root->numeroFusion = 3;
    root->nbInterviews = 4;
    tree->AjouterNoeud(root->gauche);
    tree->AjouterNoeud(root->droite);
    tree->Placer();
    tree->NumeroterNiveaux();
    return tree;
}

// A map and a dendrogram sent to a portfolio from their windows: each is said once to keep only
// its name in the file, and opens from the portfolio while it is open. Saved and reopened, they
// come back without a word, shown as names alone, and a double click says why nothing opens.
TEST_F(MapWindowTest, AMapAndADendrogramSaySoWhenThePortfolioKeepsOnlyTheirNames) {
    ASSERT_TRUE(Start());
    MappingEssai essai({{"Paris", 0.1, 0.2}, {"Lyon", -0.2, 0.3}}, {{"Oui", 0.4, -0.1}});
    int analysis = 0; // stands for the analysis and the classification documents
    essai.mapping.proprietaire = &analysis;
    ASSERT_NE(m_app->OuvrirMapping(essai.mapping), nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(Run(CMappingView::kEnvoyerDossier));
    EXPECT_EQ(Said(), std::vector<int>{StringTable::kDossierCarteNomSeul});

    const std::unique_ptr<CDendogramme> tree = Classification(&analysis);
    ASSERT_NE(m_app->OuvrirDendogramme(*tree), nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(IsEnabled(CDendogrammeView::kEnvoyerDossier));
    ASSERT_TRUE(Run(CDendogrammeView::kEnvoyerDossier));
    EXPECT_EQ(Said(), std::vector<int>{StringTable::kDossierDendrogrammeNomSeul});

    CDossierDoc* portfolio = OnlyPortfolio();
    ASSERT_NE(portfolio, nullptr);
    ASSERT_EQ(portfolio->GetNbreElements(), 2);
    const CElementDossier& sent = *portfolio->GetElement(1);
    EXPECT_EQ(sent.type, CElementDossier::kDendogramme);
    ASSERT_NE(sent.GetDendogramme(), nullptr);
    EXPECT_NE(sent.GetDendogramme(), tree.get());

    // The classification goes; the portfolio's copy opens in a window of its own.
    m_app->FermerFenetresLiees(&analysis);
    QApplication::processEvents();
    EXPECT_TRUE(TreeDocuments().empty());
    auto* view = dynamic_cast<CDossierView*>(portfolio->GetPremiereVue());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->topLevelItemCount(), 2);
    emit view->itemDoubleClicked(view->topLevelItem(1), 0);
    QApplication::processEvents();
    ASSERT_EQ(TreeDocuments().size(), 1u);
    EXPECT_EQ(TreeDocuments().front()->GetDendogramme(), sent.GetDendogramme());
    EXPECT_TRUE(Said().empty());

    const std::filesystem::path saved = std::filesystem::path(::testing::TempDir()) / "pmap.dos";
    ASSERT_TRUE(portfolio->OnSaveDocument(saved.string()));
    portfolio->OnCloseDocument();
    QApplication::processEvents();
    EXPECT_TRUE(TreeDocuments().empty());
    ASSERT_NE(m_app->OpenDocumentFile(saved.string()), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(Said().empty());
    portfolio = OnlyPortfolio();
    ASSERT_NE(portfolio, nullptr);
    view = dynamic_cast<CDossierView*>(portfolio->GetPremiereVue());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->topLevelItemCount(), 2);

    const struct {
        int item;
        const char* name;
        int said;
    } reopened[] = {{0, "Mapping Axe 1 x 2", StringTable::kDossierCarteSansContenu},
                    {1, "Dendrogramme", StringTable::kDossierDendrogrammeSansContenu}};
    for (const auto& node : reopened) {
        SCOPED_TRACE(node.name);
        QTreeWidgetItem* item = view->topLevelItem(node.item);
        EXPECT_EQ(item->text(0).toStdString(), node.name);
        // Shown as a name alone: greyed, and the reason under the mouse.
        EXPECT_EQ(item->foreground(0).color(), view->palette().color(QPalette::Disabled, QPalette::Text));
        EXPECT_EQ(item->toolTip(0), ShownText(Message(node.said, {node.name})));
        const int windows = WindowCount();
        emit view->itemDoubleClicked(item, 0);
        QApplication::processEvents();
        EXPECT_EQ(WindowCount(), windows);
        ASSERT_EQ(m_ui->shown.size(), 1u);
        EXPECT_EQ(m_ui->shown.front().message, Message(node.said, {node.name}));
        Said();
    }
    portfolio->OnCloseDocument();
    std::filesystem::remove(saved);
}

TEST_F(MapWindowTest, AMapOpensItsWindowGoesToAPortfolioAndComesBackFromIt) {
    ASSERT_TRUE(Start());
    MappingEssai essai({{"Paris", 0.1, 0.2}, {"Lyon", -0.2, 0.3}}, {{"Oui", 0.4, -0.1}});
    int analysis = 0; // stands for the analysis document that holds the map
    essai.mapping.proprietaire = &analysis;

    CDocument* opened = m_app->OuvrirMapping(essai.mapping);
    QApplication::processEvents();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTitle(), "Mapping Axe 1 x 2");
    auto* view = dynamic_cast<CMappingView*>(opened->GetViews().front());
    ASSERT_NE(view, nullptr);

    // The "Mapping" menu's commands reach the active map window.
    for (unsigned id :
         {CMappingView::kZoom50, CMappingView::kZoom400, CMappingView::kBrushingLignes,
          CMappingView::kSizingColonnes, CMappingView::kEnvoyerDossier, CMappingView::kPresentation,
          CMappingView::kExporterWord, 57607u /* Imprimer */, 57609u /* Aperçu */})
        EXPECT_TRUE(IsEnabled(id)) << id;
    ASSERT_TRUE(Run(CMappingView::kZoom200));
    EXPECT_EQ(view->GetZoom(), 200.0);

    ASSERT_TRUE(Run(CMappingView::kEnvoyerDossier));
    const std::vector<CDocument*> portfolios = m_app->GetTemplate(TemplateKind::kDossier).GetDocuments();
    ASSERT_EQ(portfolios.size(), 1u);
    auto* portfolio = dynamic_cast<CDossierDoc*>(portfolios.front());
    ASSERT_NE(portfolio, nullptr);
    ASSERT_EQ(portfolio->GetNbreElements(), 1);
    CElementDossier* element = portfolio->GetElement(0);
    EXPECT_EQ(element->type, CElementDossier::kMapping);
    EXPECT_EQ(element->name, "Mapping Axe 1 x 2");
    ASSERT_NE(element->GetMapping(), nullptr);

    // The analysis closes: its map window goes, the portfolio's copy stays.
    m_app->FermerFenetresLiees(&analysis);
    QApplication::processEvents();
    EXPECT_TRUE(MapDocuments().empty());

    auto* tree = dynamic_cast<CDossierView*>(portfolio->GetPremiereVue());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    emit tree->itemDoubleClicked(tree->topLevelItem(0), 0);
    QApplication::processEvents();
    ASSERT_EQ(MapDocuments().size(), 1u);
    EXPECT_EQ(MapDocuments().front()->GetMapping(), element->GetMapping());
    EXPECT_EQ(MapDocuments().front()->GetMapping()->DonnerLibelle(0, 1), "Lyon");

    // The portfolio's Word export holds the map's heading, then its square picture.
    const std::filesystem::path rtf = std::filesystem::path(::testing::TempDir()) / "portfolio-map.rtf";
    std::filesystem::remove(rtf);
    Message error;
    ASSERT_TRUE(ExportsDossier::ExporterWord({element}, rtf.string(), std::string(), error));
    std::ifstream file(rtf, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    const std::size_t heading = text.find("Mapping Axe 1 x 2");
    const std::size_t picture = text.find("\\picw1200\\pich1200\\picwgoal8957\\pichgoal8957\\pngblip");
    ASSERT_NE(heading, std::string::npos);
    ASSERT_NE(picture, std::string::npos);
    EXPECT_LT(heading, picture);

    // Closing the portfolio closes the window on its map first.
    portfolio->OnCloseDocument();
    QApplication::processEvents();
    EXPECT_TRUE(MapDocuments().empty());
}

} // namespace
