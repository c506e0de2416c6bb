/*
 * These tests drive the direct factor-analysis window end to end. Each test builds a labelled
 * table, opens it through a document template as an open request of a given analysis type, and
 * clicks the recalculate button while ModalAnswers replies to the dialogs that appear. It then
 * checks the results object, the tree of result elements, the maps and the messages shown. Calls
 * must come in a set order: Open, then any row or column selection dialog, then Recalculate, and
 * only then reading results. Reference coordinates are compared axis by axis after aligning each
 * axis's sign on the first row.
 */
#include "AnalysisWindowTestSupport.h"

#include "app/Ligne.h"
#include "app/StringTable.h"
#include "portfolio/ElementDossier.h"
#include "gui/statistics/MorvaneDirecteDoc.h"
#include "gui/statistics/MorvaneDirecteView.h"
#include "gui/statistics/SelLignesDlg.h"
#include "statistics/Mapping.h"
#include "tabulation/CellFormatter.h"
#include "tabulation/DemandeOuverture.h"
#include "tabulation/Tableau.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

// The factor analysis of one table, run from its window as the analyst runs it. Reference values
// of the 4 x 3 table below: R 4.2.2, written independently of the engines: the correspondence
// analysis by svd() of D_r^-1/2 (P - r c') D_c^-1/2 (principal coordinates D_r^-1/2 U S), the
// principal component analysis by eigen() of the correlation matrix of the columns standardised
// with their population deviations (coordinates Z V). Axes compare up to their sign.
namespace statistics_ui_test {
namespace {

// Rows follow the labels Nord, Est, Sud, Ouest and columns Jeune, Adulte, Senior, in the order
// CountTable passes them.
const double kCounts[4][3] = {{10, 5, 3}, {4, 12, 6}, {2, 3, 15}, {8, 8, 8}};

// Two values only, because a correspondence analysis of a 4 x 3 table has min(4, 3) - 1 = 2 axes.
const double kCaEigenvalues[] = {0.201239695866, 0.076325389512};
const double kCaRows[4][2] = {{-0.527594749185, 0.326019696277},
                              {-0.129436911581, -0.432155623144},
                              {0.749455795659, 0.131827578123},
                              {-0.110199932211, 0.041771567239}};
const double kCaColumns[3][2] = {
    {-0.480793220021, 0.321152964152}, {-0.224863435800, -0.365339885281}, {0.557350421341, 0.078807676507}};
// These come from a correlation matrix of three columns, so they sum to 3: 1.916 + 1.000 + 0.084 =
// 3.000.
const double kPcaEigenvalues[] = {1.915979777103, 1.000000000000, 0.084020222897};
const double kPcaRows[4][3] = {{1.357012500649, 1.152704246309, -0.244269037402},
                               {0.467710017904, -1.590731859906, -0.172802597317},
                               {-2.315728172416, 0.368865358819, -0.073934019145},
                               {0.491005653864, 0.069162254779, 0.491005653864}};

// A table of one header level each way with those labels and values.
CTableau LabelledTable(const std::vector<const char*>& rows, const std::vector<const char*>& columns,
                       const std::function<double(int, int)>& value) {
    // The label lists are sized as std::size_t while the table's indices are int, hence the casts
    // here and at each label lookup.
    const int rowCount = static_cast<int>(rows.size());
    const int columnCount = static_cast<int>(columns.size());
    CTableau table(1, 1, rowCount, columnCount, CTableauBase::kMarqueParColonne);
    table.title = "Tableau";
    for (int i = 0; i < rowCount; ++i) {
        // Each label is a local CLigne passed by address for the duration of the setter call.
        const CLigne label(rows[static_cast<std::size_t>(i)]);
        table.SetLibelleLigne(0, i, &label);
    }
    for (int j = 0; j < columnCount; ++j) {
        const CLigne label(columns[static_cast<std::size_t>(j)]);
        table.SetLibelleColonne(0, j, &label);
    }
    // Values are filled after the labels, cell by cell, asking the callback for row i and column
    // j.
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < columnCount; ++j)
            table.SetValeur(i, j, value(i, j));
    return table;
}

// With the defaults, row -1 and column -1 match no index, so every cell comes from kCounts; for
// example, CountTable(-2.0, 3, 2) replaces only the Ouest x Senior cell with -2.
CTableau CountTable(double replaced = 0.0, int row = -1, int column = -1) {
    // The lambda captures by reference and is only called inside LabelledTable, before this
    // function returns.
    return LabelledTable({"Nord", "Est", "Sud", "Ouest"}, {"Jeune", "Adulte", "Senior"}, [&](int i, int j) {
        return i == row && j == column ? replaced : kCounts[i][j];
    });
}

// Results are stored row-major with `axes` values per row or column, so for 3 axes, row 3 on axis
// 2 sits at 3 * 3 + 2 = 11.
double Cell(const std::vector<double>& values, int i, int k, int axes) {
    return values[static_cast<std::size_t>(i * axes + k)];
}

class DirectAnalysisTest : public AnalysisWindowTest {
protected:
    // The request carries the analysis type and a pointer to the caller's table; the document is
    // opened from that request object.
    CMorvaneDirecteView& Open(const CTableau& table, std::uint16_t type) {
        CMultiDocTemplate& docTemplate = AddTemplate<CMorvaneDirecteDoc, CMorvaneDirecteView>();
        const CDemandeOuverture request(type, &table);
        CDocument* document = docTemplate.OpenDocumentFile(DocumentSource::FromObject(&request));
        EXPECT_NE(document, nullptr);
        // Delivers the events queued while the document and view were being built, before the view
        // is handed back.
        QApplication::processEvents();
        return *dynamic_cast<CMorvaneDirecteView*>(document->GetViews().front());
    }

    // "&Recalculer" clicked, the number-of-axes dialog answered with `axes` (0: not expected).
    void Recalculate(CMorvaneDirecteView& view, int axes) {
        // A step exists only when axes > 0, so with 0, any dialog that shows up is counted as
        // unexpected.
        std::vector<ModalAnswers::Step> steps;
        if (axes > 0)
            steps.push_back(Axes(axes));
        ModalAnswers answers(steps);
        QTest::mouseClick(&view.GetBouton(CMorvaneDirecteView::kRecalculer), Qt::LeftButton);
        // Together with the next check, this requires that no dialog arrived unplanned and that
        // every prepared step was used, so a run refused before the axes question must pass 0.
        EXPECT_EQ(answers.Unexpected(), 0);
        EXPECT_EQ(answers.Answered(), steps.size());
    }

    // Returns the first-column text of each top-level item, in tree order, which is the order of
    // the result elements.
    std::vector<std::string> TreeTexts(const CMorvaneDirecteView& view) const {
        std::vector<std::string> texts;
        for (int i = 0; i < view.GetArbre().topLevelItemCount(); ++i)
            texts.push_back(view.GetArbre().topLevelItem(i)->text(0).toStdString());
        return texts;
    }
};

TEST_F(DirectAnalysisTest, CorrespondenceAnalysisOfAFourByThreeTable) {
    const CTableau table = CountTable();
    CMorvaneDirecteView& view = Open(table, CMorvaneDirecteDoc::kAfc);
    EXPECT_EQ(view.GetDocument()->GetTitle(), QStringLiteral("AFC"));
    EXPECT_EQ(view.GetCompte(CMorvaneDirecteView::kLignesActives).text(), QStringLiteral("4"));
    EXPECT_EQ(view.GetCompte(CMorvaneDirecteView::kColonnesActives).text(), QStringLiteral("3"));
    Recalculate(view, 2);

    const FactorResults& results = view.GetResultats();
    ASSERT_TRUE(results.Existe());
    // 2 = min(4 rows, 3 columns) - 1 axes for this table.
    ASSERT_EQ(results.NombreValeursPropres(), 2) << "p - 1 eigenvalues";
    // Eigenvalues are read at index 3k, three values per axis, with the eigenvalue itself first.
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(results.ValeursPropres()[static_cast<std::size_t>(3 * k)], kCaEigenvalues[k], 1e-10) << k;
    for (int k = 0; k < 2; ++k) {
        // An axis is known only up to sign, so if row 0 disagrees in sign with the reference, the
        // whole axis is flipped, for the columns as well as the rows.
        const double sign = Cell(results.CoordonneesLignes(), 0, k, 2) * kCaRows[0][k] < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sign * Cell(results.CoordonneesLignes(), i, k, 2), kCaRows[i][k], 1e-9) << i << "," << k;
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(sign * Cell(results.CoordonneesColonnes(), j, k, 2), kCaColumns[j][k], 1e-9) << j << "," << k;
    }
    // The expected order is the eigenvalues, the working matrix, then three tables each for rows
    // and for columns, and with 2 axes a single map, 1 x 2.
    EXPECT_EQ(TreeTexts(view),
              (std::vector<std::string>{"Valeurs propres", "Matrice de travail", "Coordonnées des lignes",
                                        "Qualité des lignes", "Contribution des lignes", "Coordonnées des colonnes",
                                        "Qualité des colonnes", "Contribution des colonnes", "Mapping Axe 1 x 2"}));
}

TEST_F(DirectAnalysisTest, TablesTakeTheirLabelsFromTheAnalysis) {
    const CTableau table = CountTable();
    CMorvaneDirecteView& view = Open(table, CMorvaneDirecteDoc::kAfc);
    Recalculate(view, 2);
    // Element indices follow the tree order checked above: 0 is the eigenvalues, 2 the row
    // coordinates, 3 the row qualities and 5 the column coordinates.
    const CTableau* eigenvalues = view.GetElement(0).GetTableau();
    ASSERT_NE(eigenvalues, nullptr);
    EXPECT_EQ(eigenvalues->GetLibelleLigne(0, 1), "Axe 2");
    EXPECT_EQ(eigenvalues->GetLibelleColonne(0, 0), "Valeur propre");
    EXPECT_EQ(eigenvalues->GetLibelleColonne(0, 2), "Information cumulée");
    // The cumulative information of the last kept axis, row 1, adds up to 100 percent.
    EXPECT_NEAR(eigenvalues->GetValeur(1, 2), 100.0, 1e-9);
    const CTableau* rows = view.GetElement(2).GetTableau();
    EXPECT_EQ(rows->GetLibelleLigne(0, 2), "Sud");
    EXPECT_EQ(rows->GetLibelleColonne(0, 0), "Axe 1");
    EXPECT_EQ(rows->GetMarque(0, 0), CTableauBase::kMarqueReel);
    EXPECT_EQ(view.GetElement(3).GetTableau()->GetMarque(0, 0), CTableauBase::kMarquePourcentage);
    EXPECT_EQ(view.GetElement(5).GetTableau()->GetLibelleLigne(0, 2), "Senior");
}

TEST_F(DirectAnalysisTest, ThreeAxesGiveThreeMapsInOrderAndReadTheirPoints) {
    const CTableau table = CountTable();
    CMorvaneDirecteView& view = Open(table, CMorvaneDirecteDoc::kAcp);
    Recalculate(view, 3);
    const FactorResults& results = view.GetResultats();
    ASSERT_EQ(results.Axes(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(results.ValeursPropres()[static_cast<std::size_t>(3 * k)], kPcaEigenvalues[k], 1e-10) << k;
        const double sign = Cell(results.CoordonneesLignes(), 0, k, 3) * kPcaRows[0][k] < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sign * Cell(results.CoordonneesLignes(), i, k, 3), kPcaRows[i][k], 1e-9) << i << "," << k;
    }
    std::vector<std::string> maps;
    for (int e = 0; e < view.GetNombreElements(); ++e) {
        if (CMapping* mapping = view.GetMapping(e)) {
            // Names are followed by the zero-based axis pair, so 3 axes give the 3 pairs (0,1),
            // (0,2) and (1,2), in that order.
            maps.push_back(mapping->nom + " " + std::to_string(mapping->axeHorizontal) + std::to_string(mapping->axeVertical));
            EXPECT_EQ(mapping->fenetreSymetrique, 1);
            EXPECT_EQ(mapping->nombreLignes, 4);
            EXPECT_EQ(mapping->nombreColonnes, 3);
            EXPECT_EQ(mapping->proprietaire, view.GetDocument());
        }
    }
    EXPECT_EQ(maps, (std::vector<std::string>{"Mapping Axe 1 x 2 01", "Mapping Axe 1 x 3 02", "Mapping Axe 2 x 3 12"}));
    // The map reads its points and labels from the analysis.
    CMapping& second = *view.GetMapping(view.GetNombreElements() - 2);
    double x = 0;
    double y = 0;
    // Row 3 (Ouest) on that map gives x from axis 0 and y from axis 2 of the same coordinates.
    second.DonnerPoint(CMapping::kLignes, 3, x, y);
    EXPECT_DOUBLE_EQ(x, Cell(results.CoordonneesLignes(), 3, 0, 3));
    EXPECT_DOUBLE_EQ(y, Cell(results.CoordonneesLignes(), 3, 2, 3));
    EXPECT_EQ(second.DonnerLibelle(CMapping::kColonnes, 1), "Adulte");
    // A PCA's variables have neither quality nor contribution; rows have both.
    EXPECT_TRUE(view.DonnerQualites(CMapping::kColonnes, 0).empty());
    EXPECT_EQ(view.DonnerContributions(CMapping::kLignes, 0).size(), 4u);
}

TEST_F(DirectAnalysisTest, OneAxisGivesNoMap) {
    const CTableau table = CountTable();
    CMorvaneDirecteView& view = Open(table, CMorvaneDirecteDoc::kAfc);
    // Two active columns: a correspondence analysis of one axis.
    std::vector<ModalAnswers::Step> steps{[](QDialog& shown) {
        auto* dialog = qobject_cast<CSelLignesDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->GetListe(CSelLignesDlg::kActif).topLevelItem(2)->setSelected(true);
        QTest::mouseClick(&dialog->GetBouton(CSelLignesDlg::kActifVersIllustratif), Qt::LeftButton);
        dialog->accept();
    }};
    {
        ModalAnswers answers(steps);
        QTest::mouseClick(&view.GetBouton(CMorvaneDirecteView::kBoutonColonnes), Qt::LeftButton);
    }
    EXPECT_EQ(view.GetCompte(CMorvaneDirecteView::kColonnesActives).text(), QStringLiteral("2"));
    EXPECT_EQ(view.GetCompte(CMorvaneDirecteView::kColonnesIllustratives).text(), QStringLiteral("1"));
    Recalculate(view, 1);
    EXPECT_EQ(view.GetResultats().Axes(), 1);
    // With a single axis there is no pair of axes, so no element is a map.
    for (int e = 0; e < view.GetNombreElements(); ++e)
        EXPECT_EQ(view.GetMapping(e), nullptr) << e;
    // The illustrative column is projected: 3 columns, 2 active contributions.
    EXPECT_EQ(view.GetResultats().Colonnes(), 3);
    // The illustrative column has no contribution; its entry is -999999.99, the same value the
    // refused-run test uses as a missing cell.
    EXPECT_EQ(view.DonnerContributions(CMapping::kColonnes, 0).back(), -999999.99);
}

// The table of counts with its "Non interrogé" row and column, which nobody is in.
CTableau CountTableWithNotAsked() {
    // The extra fifth row and fourth column are all zeros, so both have a total weight of 0.
    return LabelledTable({"Nord", "Est", "Sud", "Ouest", "Non interrogé"}, {"Jeune", "Adulte", "Senior", "Non interrogé"},
                         [](int i, int j) { return i < 4 && j < 3 ? kCounts[i][j] : 0.0; });
}

// A row or a column of the table that holds nothing is a modality of weight 0: neither analysis
// places it on its map, and its rows of the result tables are there, empty. The correspondence
// analysis of the other rows and columns is the 4 x 3 table's.
TEST_F(DirectAnalysisTest, TheMapsLeaveOutTheRowAndColumnThatHoldNothing) {
    const struct Case {
        std::uint16_t type;
        std::vector<const char*> rowTables;
        std::vector<const char*> columnTables;
    } cases[] = {
        {CMorvaneDirecteDoc::kAcp,
         {"Coordonnées des lignes", "Qualité des lignes", "Contribution des lignes"},
         {"Corrélations Questions x Axes"}},
        {CMorvaneDirecteDoc::kAfc,
         {"Coordonnées des lignes", "Qualité des lignes", "Contribution des lignes"},
         {"Coordonnées des colonnes", "Qualité des colonnes", "Contribution des colonnes"}},
    };
    const CTableau table = CountTableWithNotAsked();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CMorvaneDirecteView& view = Open(table, c.type);
        Recalculate(view, 2);
        ASSERT_TRUE(view.GetResultats().Existe());
        // With 2 axes there is a single map, and it is the last element.
        const CMapping* mapping = view.GetMapping(view.GetNombreElements() - 1);
        ASSERT_NE(mapping, nullptr);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(mapping->EstPlace(CMapping::kLignes, i), i < 4) << i;
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(mapping->EstPlace(CMapping::kColonnes, j), j < 3) << j;
        // For each titled table, the search finds it among the elements and expects empty + 1
        // rows. Row `empty` is the weight-0 modality, whose first two axes must export as empty
        // text while every earlier row shows a value: here row 4 for the rows and row 3 for the
        // columns.
        const auto check = [&](const std::vector<const char*>& titles, int empty) {
            for (const char* title : titles) {
                const CTableau* result = nullptr;
                for (int e = 0; e < view.GetNombreElements() && result == nullptr; ++e)
                    if (const CTableau* t = view.GetElement(e).GetTableau(); t != nullptr && t->title == title)
                        result = t;
                ASSERT_NE(result, nullptr) << title;
                ASSERT_EQ(result->RowCount(), empty + 1) << title;
                for (int i = 0; i <= empty; ++i)
                    for (int k = 0; k < 2; ++k)
                        EXPECT_EQ(CellFormatter::DataText(*result, i, k, CellFormatter::kExport).empty(), i == empty)
                            << title << " " << i << " " << k;
            }
        };
        check(c.rowTables, 4);
        check(c.columnTables, 3);
        // The zero row and column must not change the correspondence analysis, so its coordinates
        // still match the 4 x 3 reference.
        if (c.type == CMorvaneDirecteDoc::kAfc) {
            const FactorResults& results = view.GetResultats();
            for (int k = 0; k < 2; ++k) {
                const double sign = Cell(results.CoordonneesLignes(), 0, k, 2) * kCaRows[0][k] < 0 ? -1.0 : 1.0;
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(sign * Cell(results.CoordonneesLignes(), i, k, 2), kCaRows[i][k], 1e-9) << i;
                for (int j = 0; j < 3; ++j)
                    EXPECT_NEAR(sign * Cell(results.CoordonneesColonnes(), j, k, 2), kCaColumns[j][k], 1e-9) << j;
            }
        }
        // Each case closes its document so the next one opens a fresh window.
        view.GetDocument()->OnCloseDocument();
    }
}

TEST_F(DirectAnalysisTest, RefusedRunsSayWhyAndLeaveNoResult) {
    struct Case {
        const char* name;
        std::uint16_t type;
        double value;
        int row;
        int column;
        // This limits how many rows the selection dialog leaves active.
        int activeRows; // 0: all
        std::string message;
    };
    // Messages report 1-based positions: row 2, column 1 in the table becomes "3", "2". The value
    // -888888.88 gives the same missing-cell message as -999999.99.
    const Case cases[] = {
        {"missing cell", CMorvaneDirecteDoc::kAcp, -999999.99, 2, 1, 0,
         StringTable::Format(Message(StringTable::kCelluleManquante, {"3", "2"}))},
        {"not asked cell", CMorvaneDirecteDoc::kAfc, -888888.88, 0, 0, 0,
         StringTable::Format(Message(StringTable::kCelluleManquante, {"1", "1"}))},
        {"negative cell", CMorvaneDirecteDoc::kAfc, -2.0, 3, 2, 0,
         StringTable::Format(Message(StringTable::kCelluleNegative, {"4", "3"}))},
        {"one active row", CMorvaneDirecteDoc::kAcp, 1.0, 0, 0, 1,
         "Vous devez sélectionner au moins 2 lignes actives..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that ShownTexts holds only the message from this case.
        m_ui->shown.clear();
        const CTableau table = CountTable(c.value, c.row, c.column);
        CMorvaneDirecteView& view = Open(table, c.type);
        if (c.activeRows > 0) {
            // The reply moves every active row to unselected, then moves only the first one back,
            // leaving a single active row.
            ModalAnswers answers({[](QDialog& shown) {
                auto& dialog = dynamic_cast<CSelLignesDlg&>(shown);
                QTest::mouseClick(&dialog.GetBouton(CSelLignesDlg::kToutActifVersNon), Qt::LeftButton);
                dialog.GetListe(CSelLignesDlg::kNonSelectionne).topLevelItem(0)->setSelected(true);
                QTest::mouseClick(&dialog.GetBouton(CSelLignesDlg::kVersActif), Qt::LeftButton);
                dialog.accept();
            }});
            QTest::mouseClick(&view.GetBouton(CMorvaneDirecteView::kBoutonLignes), Qt::LeftButton);
        }
        // A refused run stops before the number-of-axes dialog, so no answer is prepared.
        Recalculate(view, 0);
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(view.GetResultats().Existe());
        EXPECT_EQ(view.GetArbre().topLevelItemCount(), 0);
        view.GetDocument()->OnCloseDocument();
    }
}

// The engines' eigenvalues of a constant table are all 0: nothing to show, and no dialog.
TEST_F(DirectAnalysisTest, NoAxisWithInertiaIsToldInsteadOfAskingForAxes) {
    // Every cell set to 5 gives each column zero variance.
    CTableau table = CountTable();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            table.SetValeur(i, j, 5.0);
    CMorvaneDirecteView& view = Open(table, CMorvaneDirecteDoc::kAcp);
    // 0 because the run reports that there is no axis instead of opening the axes dialog.
    Recalculate(view, 0);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{StringTable::Text(StringTable::kAucunAxe)});
    EXPECT_EQ(view.GetArbre().topLevelItemCount(), 0);
}

TEST_F(DirectAnalysisTest, DoubleClicksOpenLinkedWindowsThatARerunCloses) {
    const CTableau table = CountTable();
    CMorvaneDirecteView& view = Open(table, CMorvaneDirecteDoc::kAfc);
    Recalculate(view, 2);
    QTreeWidget& tree = view.GetArbre();
    // Item 2 is the row coordinates table and item 8 is the map of axes 1 x 2, so one table window
    // and one map window open.
    DoubleClick(tree, 2);
    DoubleClick(tree, 8);
    ASSERT_EQ(m_windows.tables.size(), 1u);
    EXPECT_EQ(m_windows.tables[0].title, "Coordonnées des lignes");
    EXPECT_EQ(m_windows.tables[0].owner, view.GetDocument());
    EXPECT_EQ(m_windows.tables[0].rows, 4);
    EXPECT_EQ(m_windows.tables[0].columns, 2);
    ASSERT_EQ(m_windows.maps.size(), 1u);
    EXPECT_EQ(m_windows.maps[0], view.GetMapping(8));
    // Cleared so that only closings caused by the rerun are recorded.
    m_windows.closed.clear();
    Recalculate(view, 2);
    // The rerun closes the windows linked to this document, recorded as one closing for the
    // document.
    EXPECT_EQ(m_windows.closed, std::vector<const void*>{view.GetDocument()});
}

} // namespace
} // namespace statistics_ui_test
