#include "PortfolioTestSupport.h"
#include "app/StringTable.h"
#include "portfolio/ElementDossier.h"
#include "portfolio/EnregistrerClassesDossier.h"
#include "portfolio/PortfolioArchive.h"
#include "portfolio/RecalculDossier.h"
#include "statistics/Dendogramme.h"
#include "statistics/Mapping.h"
#include "statistics/MappingSource.h"
#include "statistics/ReponsesInterviews.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// An analysis's side of a map: labels, and the coordinates of axis 1 that colour its points.
class AnalysisSource : public CMappingSource {
public:
    std::vector<std::string> rows{"Paris", "Lyon", "Nantes"};
    std::vector<std::string> columns{"Oui", "Non"};
    std::string DonnerLibelleLigne(std::int32_t i) const override {
        return rows.at(static_cast<std::size_t>(i));
    }
    std::string DonnerLibelleColonne(std::int32_t i) const override {
        return columns.at(static_cast<std::size_t>(i));
    }
    std::vector<double> DonnerCoordonnees(int set, int axe) const override {
        if (set == 0 && axe == 0)
            return {-10.0, 0.0, 10.0};
        return {};
    }
};

class MapElementTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        EnregistrerClassesDossier();
    }
};

// The portfolio's copy of a map needs nothing of the analysis once made: the analysis's
// coordinates and source may go. Colouring by a question is not kept from an analysis whose
// points are not interviews, which cannot read their answers.
TEST_F(MapElementTest, TheElementKeepsAMapThatOutlivesItsAnalysis) {
    auto source = std::make_unique<AnalysisSource>();
    auto rows = std::make_unique<std::vector<double>>(std::vector<double>{-10.0, 1.0, 0.0, 2.0, 10.0, 3.0});
    auto columns = std::make_unique<std::vector<double>>(std::vector<double>{0.5, -0.5, -0.5, 0.5});
    CMapping analysis(2, 0, 1, source.get());
    analysis.nom = "Mapping Axe 1 x 2";
    analysis.coordonneesLignes = rows->data();
    analysis.coordonneesColonnes = columns->data();
    analysis.nombreLignes = 3;
    analysis.nombreColonnes = 2;
    analysis.proprietaire = source.get();
    analysis.brushing[0].mode = CParamBrushing::kCoordonnees;
    analysis.sizing[1].mode = CParamBrushing::kQuestion;

    CElementDossier element(analysis);
    source.reset();
    rows.reset();
    columns.reset();

    EXPECT_EQ(element.type, CElementDossier::kMapping);
    EXPECT_EQ(element.name, "Mapping Axe 1 x 2");
    CMapping* map = element.GetMapping();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->proprietaire, nullptr);
    ASSERT_EQ(map->DonnerNombrePoints(0), 3);
    ASSERT_EQ(map->DonnerNombrePoints(1), 2);
    double x = 0.0;
    double y = 0.0;
    map->DonnerPoint(0, 2, x, y);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 3.0);
    map->DonnerPoint(1, 1, x, y);
    EXPECT_EQ(x, -0.5);
    EXPECT_EQ(y, 0.5);
    EXPECT_EQ(map->DonnerLibelle(0, 1), "Lyon");
    EXPECT_EQ(map->DonnerLibelle(1, 0), "Oui");
    // -10, 0, 10: mean 0, s = 8.16; ±10 lie within two deviations: 10 mixes grey and red by
    // 10 / 16.33 = 0.612, red 127 + 128·0.612 = 205, green and blue 127 - 127·0.612 = 49.
    EXPECT_EQ(map->CalculerCouleurs(0), (std::vector<std::uint32_t>{0xCD3131, 0x7F7F7F, 0x3131CD}));
    EXPECT_EQ(map->sizing[1].mode, CParamBrushing::kAucun);
    EXPECT_EQ(map->sizing[1].question, nullptr);
}

// A map keeps only its node in a stream: its type, depth and name, and no table.
TEST_F(MapElementTest, AMapComesBackFromAStreamAsItsName) {
    AnalysisSource source;
    std::vector<double> rows{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    CMapping analysis(2, 0, 1, &source);
    analysis.nom = "Mapping Axe 1 x 2";
    analysis.coordonneesLignes = rows.data();
    analysis.nombreLignes = 3;
    CElementDossier element(analysis);
    element.depth = 1;
    const std::vector<std::uint8_t> stream = PortfolioArchive::EcrirePressePapiers({&element});
    std::vector<std::unique_ptr<CElementDossier>> read;
    ASSERT_TRUE(PortfolioArchive::LirePressePapiers(stream, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->type, CElementDossier::kMapping);
    EXPECT_EQ(read[0]->name, "Mapping Axe 1 x 2");
    EXPECT_EQ(read[0]->GetMapping(), nullptr);
    EXPECT_EQ(read[0]->GetTableau(), nullptr);
    // It has nothing to show, and says so.
    EXPECT_FALSE(element.NomSeul());
    EXPECT_EQ(RecalculDossier::RaisonSansContenu(element), std::nullopt);
    EXPECT_TRUE(read[0]->NomSeul());
    EXPECT_EQ(RecalculDossier::RaisonSansContenu(*read[0]),
              Message(StringTable::kDossierCarteSansContenu, {"Mapping Axe 1 x 2"}));
}

// A dendrogram element owns its tree and is named after its title; in a stream it keeps its
// node only, like a map.
TEST_F(MapElementTest, ADendrogramComesBackFromAStreamAsItsName) {
    auto dendogramme = std::make_unique<CDendogramme>();
    dendogramme->titre = "Dendrogramme";
    dendogramme->AjouterNoeudArbre(std::make_unique<CClassificationGroupe>());
    CDendogramme* tree = dendogramme.get();
    CElementDossier element(std::move(dendogramme));
    EXPECT_EQ(element.type, CElementDossier::kDendogramme);
    EXPECT_EQ(element.name, "Dendrogramme");
    EXPECT_EQ(element.GetDendogramme(), tree);
    EXPECT_FALSE(element.EstTableau());
    const std::vector<std::uint8_t> stream = PortfolioArchive::EcrirePressePapiers({&element});
    std::vector<std::unique_ptr<CElementDossier>> read;
    ASSERT_TRUE(PortfolioArchive::LirePressePapiers(stream, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->type, CElementDossier::kDendogramme);
    EXPECT_EQ(read[0]->name, "Dendrogramme");
    EXPECT_EQ(read[0]->GetDendogramme(), nullptr);
    EXPECT_EQ(read[0]->GetTableau(), nullptr);
    EXPECT_TRUE(read[0]->NomSeul());
    EXPECT_EQ(RecalculDossier::RaisonSansContenu(*read[0]),
              Message(StringTable::kDossierDendrogrammeSansContenu, {"Dendrogramme"}));
}

// Sent from its window, a dendrogram joins the portfolio as a copy of the whole tree, which
// outlives the classification: its nodes, their links and places, and the partition's groups.
TEST_F(MapElementTest, ASentDendrogramIsACopyThatOutlivesItsClassification) {
    // Four interviews: {0, 1} merged first (merge 1), {2, 3} second (2), then the root (3); the
    // partition in two groups is the two merges below the root.
    auto classification = std::make_unique<CDendogramme>();
    classification->titre = "Dendrogramme";
    classification->nbGroupesAffiches = 2;
    int window = 0; // stands for the classification's document
    classification->documentSource = &window;
    const auto node = [&classification](std::int32_t merge, std::int32_t interviews) {
        auto made = std::make_unique<CClassificationGroupe>();
        made->numeroFusion = merge;
        made->nbInterviews = interviews;
        return classification->AjouterNoeudArbre(std::move(made));
    };
    CClassificationGroupe* root = node(3, 4);
    CClassificationGroupe* left = node(1, 2);
    CClassificationGroupe* right = node(2, 2);
    left->membres = {0, 1};
    right->membres = {2, 3};
    root->gauche = left;
    root->droite = right;
    left->parent = root;
    right->parent = root;
    classification->AjouterNoeud(left);
    classification->AjouterNoeud(right);
    classification->Placer();
    classification->NumeroterNiveaux();
    const CDendogramme::Point size = classification->TailleDefilement(CDendogramme::Mode::Detaille);

    CElementDossier element(*classification);
    classification.reset();

    EXPECT_EQ(element.type, CElementDossier::kDendogramme);
    EXPECT_EQ(element.name, "Dendrogramme");
    EXPECT_FALSE(element.NomSeul());
    const CDendogramme* copy = element.GetDendogramme();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->documentSource, nullptr);
    EXPECT_EQ(copy->source, nullptr);
    ASSERT_EQ(copy->Noeuds().size(), 3u);
    const CClassificationGroupe* copiedRoot = copy->Racine();
    ASSERT_TRUE(copiedRoot->ADeuxEnfants());
    EXPECT_EQ(copiedRoot->gauche, copy->Noeuds()[1].get());
    EXPECT_EQ(copiedRoot->droite, copy->Noeuds()[2].get());
    EXPECT_EQ(copiedRoot->gauche->parent, copiedRoot);
    // Leaves at 0 and 1, the root halfway; merges 1, 2, 3 in drawing rows 0, 1, 2.
    EXPECT_EQ(copiedRoot->gauche->position, 0.0);
    EXPECT_EQ(copiedRoot->droite->position, 1.0);
    EXPECT_EQ(copiedRoot->position, 0.5);
    EXPECT_EQ(copy->NombreRangs(), 3);
    EXPECT_EQ(copiedRoot->rangDessin, 2);
    ASSERT_EQ(copy->NombreGroupes(), 2);
    EXPECT_EQ(copy->Groupe(0), copiedRoot->gauche);
    EXPECT_EQ(copy->Groupe(1)->numeroGroupe, 2);
    EXPECT_EQ(CDendogramme::Interviews(*copy->Groupe(1)), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(copy->TailleDefilement(CDendogramme::Mode::Detaille), size);
}

// Three interviews of the portfolio's survey drawn as the row points of a map: 1 (Homme), 3 and
// 4 (Femme).
class InterviewMapSource : public CMappingSource {
public:
    explicit InterviewMapSource(CContexteEtude& survey) : m_survey(survey) {}
    bool DonnerQuestion() const override { return true; }
    std::vector<double> DonnerModalite(CQuestionEtendue& question) const override {
        return Reader()->DonnerModalite(question);
    }
    std::shared_ptr<const CMappingSource> DonnerSourceQuestions() const override { return Reader(); }

private:
    std::shared_ptr<const CMappingSource> Reader() const {
        return std::make_shared<ReponsesInterviews>(m_survey, std::vector<std::int32_t>{0, 2, 3}, 0);
    }
    CContexteEtude& m_survey;
};

class InterviewMapTest : public portfolio_test::PortfolioTest {};

// A map whose points are coloured and sized by a question keeps both in the portfolio, the
// analysis gone, and any question can colour it there again.
TEST_F(InterviewMapTest, ColoursAndSizesByAQuestionAreKeptAndCanBeChosenAgain) {
    Open();
    auto source = std::make_unique<InterviewMapSource>(context);
    auto rows = std::make_unique<std::vector<double>>(std::vector<double>{-1.0, 0.5, 0.2, -0.3, 0.8, 0.1});
    CMapping analysis(2, 0, 1, source.get());
    analysis.nom = "Mapping Axe 1 x 2";
    analysis.coordonneesLignes = rows->data();
    analysis.nombreLignes = 3;
    analysis.brushing[0].mode = CParamBrushing::kQuestion;
    analysis.brushing[0].question = &Named("SEXE");
    analysis.sizing[0].mode = CParamBrushing::kQuestion;
    analysis.sizing[0].question = &Named("SEXE");
    const std::vector<std::uint32_t> shown = analysis.CalculerCouleurs(0);

    CElementDossier element(analysis);
    source.reset();
    rows.reset();

    CMapping* map = element.GetMapping();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->brushing[0].mode, CParamBrushing::kQuestion);
    EXPECT_EQ(map->brushing[0].question, &Named("SEXE"));
    EXPECT_EQ(map->sizing[0].mode, CParamBrushing::kQuestion);
    ASSERT_NE(map->source, nullptr);
    EXPECT_TRUE(map->source->DonnerQuestion());
    // By hand, with the map model's categorical forms: SEXE holds Homme, Femme and the not-asked
    // modality. Colours count K = 2 categories (the not-asked one left out), so Homme (index 0)
    // takes the low colour, blue, and Femme (index 1) the high one, red; sizes count K = 3, so
    // Homme gets the least size, 2, and Femme trunc(2 + 13 x 1 / 2) = 8.
    ASSERT_EQ(Named("SEXE").GetNbreModalite(), 3);
    const std::vector<std::uint32_t> byHand{0xFF0000, 0x0000FF, 0x0000FF};
    EXPECT_EQ(shown, byHand);
    EXPECT_EQ(map->CalculerCouleurs(0), byHand);
    EXPECT_EQ(map->CalculerTailles(0), (std::vector<std::int32_t>{2, 8, 8}));
    // REGION of interviews 1, 3 and 4: Nord, Nord, Sud; without its reserved no-answer and its
    // not-asked modalities it has K = 2 categories for the colours.
    map->brushing[0].question = &Named("REGION");
    EXPECT_EQ(map->CalculerCouleurs(0), (std::vector<std::uint32_t>{0xFF0000, 0xFF0000, 0x0000FF}));
}

} // namespace
