/*
 * Tests how the factor analysis window reacts to data it cannot fully analyse, using two surveys
 * written inline. Each fixture opens its survey before every test. The first fixture's helpers
 * open a window of a given analysis type and add numeric or closed questions to its active
 * profile. Its Recalculate helper clicks "Recalculer" while a list of expected dialog answers is
 * armed. The tests then check the texts shown, whether results exist, the state of the buttons and
 * windows, and, for the complete survey, what the map and the column tables hold for modalities
 * nobody chose.
 */
#include "StudyWindowTest.h"

#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "gui/statistics/MorvaneFactorielleDoc.h"
#include "gui/statistics/MorvaneFactorielleView.h"
#include "gui/presentation/DrawnMapTexts.h"
#include "portfolio/ElementDossier.h"
#include "statistics/Mapping.h"
#include "tabulation/CellFormatter.h"
#include "tabulation/Tableau.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

// What the factor analysis of questions does with data it cannot analyse: it says why, or runs
// on what can be analysed, and never shows a window of numbers that are not numbers.
namespace statistics_ui_test {
namespace {

// Six interviews; VIDE was never answered, UN1 and UN2 offer one modality each.
const char* const kSurvey = R"(
questionnaire "Mauvaises données" language=fr
language 1036 fr "Français"
question 1 POIDS numeric
  caption fr "Poids"
question 2 TAILLE numeric
  caption fr "Taille"
question 3 VIDE numeric
  caption fr "Jamais répondue"
question 4 UN1 closed
  caption fr "Une modalité"
  modality 1 fr "Oui"
question 5 UN2 closed
  caption fr "Une autre modalité"
  modality 1 fr "Toujours"
records
Cle1,1;1,2;1,3;1,4;1,5;1
1,60,170,,1,1
2,72,180,,1,1
3,55,160,,1,1
4,90,185,,1,1
5,68,175,,1,1
6,81,178,,1,1
end
)";

class FactorAnalysisOfQuestionsTest : public StudyWindowTest {
protected:
    void SetUp() override {
        StudyWindowTest::SetUp();
        OpenSurvey(kSurvey);
    }

    // The analysis type is handed over as the address of this parameter, which lives only for the
    // duration of this call.
    CMorvaneFactorielleView& Open(std::uint16_t type) {
        return StudyWindowTest::Open<CMorvaneFactorielleDoc, CMorvaneFactorielleView>(DocumentSource::FromObject(&type));
    }

    // The name is not checked for null, so it must be one of kSurvey's questions; a numeric
    // question is added whole, without modalities.
    void AddNumeric(CMorvaneFactorielleView& view, const char* name) {
        view.GetProfilActif().Add(m_context.TrouverQuestionParNom(name));
    }

    void AddClosed(CMorvaneFactorielleView& view, const char* name) {
        CQuestionEtendue* question = m_context.TrouverQuestionParNom(name);
        std::vector<std::unique_ptr<CModaliteEtendue>> modalities;
        question->DonnerModalites(modalities, true);
        // Only modalities with a non-negative code are kept, so the not-asked modality never
        // becomes an active column; UN1 thus contributes exactly one column.
        std::erase_if(modalities, [](const auto& modality) { return modality->code < 0; });
        view.GetProfilActif().Add(question, modalities);
    }

    // Each step answers one dialog, in order. The answers object exists before the click so that
    // it catches dialogs opened during it. An empty list means no dialog may appear, and every
    // step must be used.
    void Recalculate(CMorvaneFactorielleView& view, std::vector<ModalAnswers::Step> steps) {
        const std::size_t expected = steps.size();
        ModalAnswers answers(std::move(steps));
        QTest::mouseClick(&view.GetBouton(CMorvaneFactorielleView::kRecalculer), Qt::LeftButton);
        EXPECT_EQ(answers.Unexpected(), 0);
        EXPECT_EQ(answers.Answered(), expected);
    }
};

TEST_F(FactorAnalysisOfQuestionsTest, RemovingTheInterviewsWithMissingValuesLeavesNoneToAnalyse) {
    CMorvaneFactorielleView& view = Open(CMorvaneFactorielleDoc::kAcp);
    AddNumeric(view, "POIDS");
    AddNumeric(view, "VIDE");
    view.SetOptions(2);
    // VIDE is blank in all six records, so removing the interviews with a missing value leaves
    // none. No dialog is expected, and the window neither keeps results nor enables "Générer".
    Recalculate(view, {});
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Trop de non-réponses ... Impossible de créer la matrice..."});
    EXPECT_FALSE(view.GetResultats().Existe());
    EXPECT_FALSE(view.GetBouton(CMorvaneFactorielleView::kGenerer).isEnabled());
}

// Replaced by its mean, a question never answered is a constant: no inertia, no NaN, and the
// one axis left is the only one offered.
TEST_F(FactorAnalysisOfQuestionsTest, AQuestionNeverAnsweredAddsNothing) {
    CMorvaneFactorielleView& view = Open(CMorvaneFactorielleDoc::kAcp);
    AddNumeric(view, "POIDS");
    AddNumeric(view, "TAILLE");
    AddNumeric(view, "VIDE");
    bool offeredOne = false;
    Recalculate(view, {[&offeredOne](QDialog& shown) {
                    auto& dialog = dynamic_cast<CSelNbAxesDlg&>(shown);
                    // With three questions and VIDE constant, only two axes carry inertia, so the
                    // dialog's range must be exactly 2 to 2.
                    offeredOne = dialog.GetMinimum() == 2 && dialog.GetMaximum() == 2;
                    dialog.accept();
                }});
    EXPECT_TRUE(offeredOne) << "two axes carry inertia, the third none";
    const FactorResults& results = view.GetResultats();
    ASSERT_TRUE(results.Existe());
    // Every figure of the eigenvalue, row coordinate, quality, contribution and correlation tables
    // is checked, since one NaN anywhere would spoil the displayed window.
    for (const std::vector<double>* table : {&results.ValeursPropres(), &results.CoordonneesLignes(),
                                             &results.Acp().qualitesLignes, &results.Acp().contributionsLignes,
                                             &results.Acp().correlations})
        for (double value : *table)
            EXPECT_TRUE(std::isfinite(value));
    EXPECT_NEAR(results.ValeursPropres()[6], 0.0, 1e-12);
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(FactorAnalysisOfQuestionsTest, QuestionsOfOneModalityEachCarryNoInertia) {
    CMorvaneFactorielleView& view = Open(CMorvaneFactorielleDoc::kAfcDisjonctive);
    AddClosed(view, "UN1");
    AddClosed(view, "UN2");
    // The counts are refreshed before they are read: the two active columns are UN1's and UN2's
    // one modality each. Since all six interviews hold both, the disjunctive table has no spread,
    // no axis is found and the tree stays empty.
    view.AfficherComptes();
    EXPECT_EQ(view.GetCompte(CMorvaneFactorielleView::kActives).text(), QStringLiteral("2"));
    Recalculate(view, {});
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{StringTable::Text(StringTable::kAucunAxe)});
    EXPECT_EQ(view.GetArbre().topLevelItemCount(), 0);
}

TEST_F(FactorAnalysisOfQuestionsTest, FewerThanTwoActiveColumnsAreRefused) {
    for (std::uint16_t type : {CMorvaneFactorielleDoc::kAcp, CMorvaneFactorielleDoc::kAfcDisjonctive}) {
        // The shown texts are cleared so that each pass compares only its own message.
        m_ui->shown.clear();
        CMorvaneFactorielleView& view = Open(type);
        // Each pass gives one active column: POIDS alone for kAcp, or UN1's single modality for
        // the disjunctive analysis.
        if (type == CMorvaneFactorielleDoc::kAcp)
            AddNumeric(view, "POIDS");
        else
            AddClosed(view, "UN1");
        Recalculate(view, {});
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Vous devez sélectionner au moins 2 colonnes actives..."});
        // The document is closed so that the next pass opens a fresh window.
        view.GetDocument()->OnCloseDocument();
    }
}

// Another program commits to the file after the survey was read: the data table is not built from
// a state the window's survey never saw.
TEST_F(FactorAnalysisOfQuestionsTest, AFileChangedByAnotherProgramIsNotAnalysed) {
    CMorvaneFactorielleView& view = Open(CMorvaneFactorielleDoc::kAcp);
    AddNumeric(view, "POIDS");
    AddNumeric(view, "TAILLE");
    sqlite3* other = nullptr;
    // A second SQLite connection to the questionnaire file changes interview 1's POIDS from 60 to
    // 61. The table name is built from the number of POIDS's response table. The connection is
    // closed before the recalculation.
    ASSERT_EQ(sqlite3_open(m_context.questionnairePath.c_str(), &other), SQLITE_OK);
    const std::string table = "\"VEL Reponse" + std::to_string(m_context.TrouverQuestionParNom("POIDS")->responseTable) + "\"";
    EXPECT_EQ(sqlite3_exec(other, ("UPDATE " + table + " SET \"1;1\" = 61 WHERE Cle1 = 1").c_str(), nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    Recalculate(view, {});
    // The message carries the questionnaire path, and no results are built from the changed file.
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{StringTable::Format(
                                Message(StringTable::kQuestionnaireModifieAilleurs, {m_context.questionnairePath}))});
    EXPECT_FALSE(view.GetResultats().Existe());
}

// "Annuler" in the progress of a principal component analysis, in the reading of the answers or
// in the engine's pass over the rows, leaves the previous results and their windows; the number
// of axes is not asked.
TEST_F(FactorAnalysisOfQuestionsTest, CancellingLeavesThePreviousResults) {
    CMorvaneFactorielleView& view = Open(CMorvaneFactorielleDoc::kAcp);
    AddNumeric(view, "POIDS");
    AddNumeric(view, "TAILLE");
    // The first run answers the axes dialog with two axes, giving the results later runs must
    // preserve.
    Recalculate(view, {Axes(2)});
    ASSERT_TRUE(view.GetResultats().Existe());
    const int elements = view.GetNombreElements();
    const std::vector<double> coordinates = view.GetResultats().CoordonneesLignes();
    // The closed list is emptied so that the loop's check counts only windows closed by cancelled
    // runs.
    m_windows.closed.clear();
    // Reports: POIDS read, TAILLE read, then the engine's first block of rows.
    for (const int report : {1, 3}) {
        // The cancel point is relative to the reports already made, so 1 and 3 count from the
        // start of each new run.
        m_ui->cancelAtReport = m_ui->reports + report;
        Recalculate(view, {});
        EXPECT_TRUE(view.GetResultats().Existe()) << report;
        EXPECT_EQ(view.GetResultats().CoordonneesLignes(), coordinates) << report;
        EXPECT_EQ(view.GetNombreElements(), elements) << report;
        EXPECT_EQ(view.GetInterviewsLignes().size(), 6u) << report;
        EXPECT_TRUE(view.GetBouton(CMorvaneFactorielleView::kGenerer).isEnabled()) << report;
        EXPECT_TRUE(m_windows.closed.empty()) << report;
    }
    // The last progress dialog shown carried the principal component analysis title.
    EXPECT_EQ(m_ui->progressTitles.back(), Message(StringTable::kAnalyseComposantesPrincipales));
    EXPECT_TRUE(ShownTexts().empty());
}

// Three questions every interview answered: each keeps its "Non interrogé" modality, which no
// interview holds.
const char* const kSurveyComplete = R"(
questionnaire "Sans non-réponse" language=fr
language 1036 fr "Français"
question 1 COULEUR closed
  caption fr "Couleur"
  modality 1 fr "Rouge"
  modality 2 fr "Vert"
  modality 3 fr "Bleu"
question 2 TAILLE closed
  caption fr "Taille"
  modality 1 fr "Petit"
  modality 2 fr "Grand"
question 3 FORME closed
  caption fr "Forme"
  modality 1 fr "Rond"
  modality 2 fr "Carré"
records
Cle1,1;1,2;1,3;1
1,1,1,1
2,1,1,2
3,2,2,1
4,2,1,1
5,3,2,2
6,3,2,2
7,1,2,1
8,2,1,2
end
)";

class McaWithoutMissingAnswersTest : public StudyWindowTest {
protected:
    void SetUp() override {
        StudyWindowTest::SetUp();
        OpenSurvey(kSurveyComplete);
    }
};

// As the profile dialog offers them, every modality of the three questions is active, the
// not-asked ones included. Those three hold nobody: the map draws no point nor label for them
// (they would all stand at the origin), and the column tables keep their rows, empty, beside the
// values of the seven others.
TEST_F(McaWithoutMissingAnswersTest, TheMapHasNoPointForAnEmptyModality) {
    std::uint16_t type = CMorvaneFactorielleDoc::kAfcDisjonctive;
    // This fixture has no Open helper, so the base template is called directly with the
    // disjunctive type.
    auto& view = Open<CMorvaneFactorielleDoc, CMorvaneFactorielleView>(DocumentSource::FromObject(&type));
    std::set<int> empty;
    std::vector<std::string> captions;
    for (const char* name : {"COULEUR", "TAILLE", "FORME"}) {
        CQuestionEtendue& question = Named(name);
        std::vector<std::unique_ptr<CModaliteEtendue>> modalities;
        question.DonnerModalites(modalities, true);
        for (const auto& modality : modalities) {
            // Code -2 marks the not-asked modality, whose caption index is recorded. COULEUR gives
            // indices 0-3, TAILLE 4-6 and FORME 7-9, with the not-asked modality in each case
            // last, hence the set {3, 6, 9}.
            if (modality->code == -2)
                empty.insert(static_cast<int>(captions.size()));
            captions.push_back(modality->GetShortCaption());
        }
        view.GetProfilActif().Add(&question, modalities);
    }
    ASSERT_EQ(captions.size(), 10u);
    ASSERT_EQ(empty, (std::set<int>{3, 6, 9}));
    ModalAnswers answers({Axes(2)});
    // The only dialog expected is the number of axes, answered with two.
    QTest::mouseClick(&view.GetBouton(CMorvaneFactorielleView::kRecalculer), Qt::LeftButton);
    ASSERT_EQ(answers.Answered(), 1u);
    ASSERT_TRUE(view.GetResultats().Existe());

    const CMapping* mapping = nullptr;
    // The first element of the window that holds a mapping is the one examined.
    for (int i = 0; i < view.GetNombreElements() && mapping == nullptr; ++i)
        mapping = view.GetMapping(i);
    ASSERT_NE(mapping, nullptr);
    ASSERT_EQ(mapping->DonnerNombrePoints(CMapping::kColonnes), 10);
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(mapping->EstPlace(CMapping::kColonnes, j), empty.count(j) == 0) << captions[j];
    for (int i = 0; i < mapping->DonnerNombrePoints(CMapping::kLignes); ++i)
        EXPECT_TRUE(mapping->EstPlace(CMapping::kLignes, i)) << i;
    // Column labels are made visible on a copy, so the drawn texts include column captions without
    // touching the view's own mapping.
    CMapping shown = *mapping;
    CPresentationMappingLigne columns = shown.presentation.GetPointSet(CPresentationMapping::kColumnPoints);
    columns.SetEstLibelleVisible(true);
    shown.presentation.SetPointSet(CPresentationMapping::kColumnPoints, columns);
    std::multiset<std::string> drawn;
    for (const auto& text : mapping_test::TextesDessines(shown))
        drawn.insert(text.text.toStdString());
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(drawn.count(captions[j]), empty.count(j) == 0 ? 1u : 0u) << captions[j];

    for (const char* title : {"Coordonnées des colonnes", "Qualité des colonnes", "Contribution des colonnes"}) {
        // Each column table is found by its title among the window's elements.
        const CTableau* table = nullptr;
        for (int i = 0; i < view.GetNombreElements() && table == nullptr; ++i)
            if (const CTableau* candidate = view.GetElement(i).GetTableau(); candidate && candidate->title == title)
                table = candidate;
        ASSERT_NE(table, nullptr) << title;
        ASSERT_EQ(table->RowCount(), 10) << title;
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(CellFormatter::DataText(*table, j, k, CellFormatter::kExport).empty(), empty.count(j) == 1)
                    << title << " " << captions[j] << " " << k;
    }
}

} // namespace
} // namespace statistics_ui_test
