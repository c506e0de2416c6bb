/*
 * Tests of the table class: the text each cell marker shows for a value and a number of decimals,
 * the sample table in both orientations, the title block, labels, merges and line marks turned
 * into cell records and fonts, copies, and the archive. Each test builds a table with OneCell,
 * RemplirExemple, MergedTable or TableWithRequest. It changes the presentation by taking a copy
 * with GetPresentation, editing it and handing it back with SetPresentation, then compares
 * displayed texts, records or bytes with values worked by hand. The archive tests go through the
 * support helpers Stored, Load and ExpectEveryCutFails with the one version kVersion.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Ligne.h"
#include "tabulation/TableLabelSource.h"
#include "tabulation/Tableau.h"
#include "tabulation/TableauFactoriel.h"
#include "tabulation/Traitement.h"
#include "TabulationTestSupport.h"

namespace {

using namespace tabulation_test;

// The archive version handed to both Stored and Load in every archive test, so that a table is
// stored and read back under the same version.
constexpr int kVersion = 405;
// What GetValeur returns for an index outside the table, and a value that every marker shows as an
// empty text.
constexpr double kMissing = CTableauBase::kValeurManquante;

// An empty subclass so that TEST_F names the suite TableauTest and every test runs on
// TabulationFixture's setup.
class TableauTest : public TabulationFixture {};

// A table of one data cell without headers: its only displayed cell is the data cell.
CTableau OneCell(double value, std::uint16_t marker) {
    // The tables here take header rows, header columns, data rows and data columns in that order
    // (MergedTable's 2, 1, 2, 2 gives the 4 x 3 line marks). The per-cell marker mode lets
    // SetMarqueCellule give the one cell its own marker.
    CTableau table(0, 0, 1, 1, CTableauBase::kMarqueParCellule);
    table.SetValeur(0, 0, value);
    table.SetMarqueCellule(0, 0, marker);
    return table;
}

TEST_F(TableauTest, CellTextsByMarkerAndDecimals) {
    // The significance cases show the sign of the value repeated by its whole part, truncated:
    // -2.9 gives "--" and 3.7 gives "+++". Magnitudes below 1 or above 3 (-0.5, 4, 1e300) give
    // nothing.
    struct Case {
        double value;
        std::uint16_t marker;
        int decimals; // of the marker's kind
        bool percentSign;
        const char* text;
    };
    // References: printf("%.Nf") in the C locale, which rounds the exact binary value half to even.
    const std::vector<Case> cases{
        {100, CTableauBase::kMarqueEffectif, 0, true, "100"},
        {12.5, CTableauBase::kMarqueEffectif, 0, true, "12"},
        {13.5, CTableauBase::kMarqueEffectif, 0, true, "14"},
        {0.125, CTableauBase::kMarqueEffectif, 2, true, "0.12"},
        {-1.25, CTableauBase::kMarqueEffectif, 1, true, "-1.2"},
        {20, CTableauBase::kMarquePourcentage, 1, true, "20.0 %"},
        {12.5, CTableauBase::kMarquePourcentage, 1, false, "12.5"},
        {100.0 / 3, CTableauBase::kMarquePourcentage, 0, true, "33 %"},
        {100.0 / 3, CTableauBase::kMarquePourcentage, 1, true, "33.3 %"},
        {100.0 / 3, CTableauBase::kMarquePourcentage, 2, true, "33.33 %"},
        {100.0 / 3, CTableauBase::kMarquePourcentage, 3, true, "33.333 %"},
        {100.0 / 3, CTableauBase::kMarquePourcentage, 4, true, "33.3333 %"},
        {100.0 / 3, CTableauBase::kMarquePourcentage, 9, true, "33.3333 %"}, // above 4: four decimals
        {2.5, CTableauBase::kMarqueReel, 2, true, "2.50"},
        {1e7, CTableauBase::kMarqueReel, 1, true, "10000000.0"},
        {2.0, CTableauBase::kMarqueSignificativite, 0, true, "++"},
        {0.0, CTableauBase::kMarqueSignificativite, 0, true, ""},
        {-3.0, CTableauBase::kMarqueSignificativite, 0, true, "---"},
        {-2.9, CTableauBase::kMarqueSignificativite, 0, true, "--"},
        {-1.0, CTableauBase::kMarqueSignificativite, 0, true, "-"},
        {1.0, CTableauBase::kMarqueSignificativite, 0, true, "+"},
        {3.7, CTableauBase::kMarqueSignificativite, 0, true, "+++"},
        {4.0, CTableauBase::kMarqueSignificativite, 0, true, ""},
        {-0.5, CTableauBase::kMarqueSignificativite, 0, true, ""},
        {1e300, CTableauBase::kMarqueSignificativite, 0, true, ""},
        {1.0, CTableauBase::kMarqueTexte, 0, true, "second"},
        {1.9, CTableauBase::kMarqueTexte, 0, true, "second"},
        {2.0, CTableauBase::kMarqueTexte, 0, true, ""},
        {-1.0, CTableauBase::kMarqueTexte, 0, true, ""},
        {5.0, 7, 0, true, ""}, // no such marker
        {kMissing, CTableauBase::kMarqueEffectif, 0, true, ""},
        {kMissing, CTableauBase::kMarquePourcentage, 1, true, ""},
        {kMissing, CTableauBase::kMarqueReel, 1, true, ""},
        {kMissing, CTableauBase::kMarqueSignificativite, 0, true, ""},
        {kMissing, CTableauBase::kMarqueTexte, 0, true, ""},
        // printf writes "-0.0" for a value that rounds to zero from below; no sign is shown then.
        {-0.04, CTableauBase::kMarqueReel, 1, true, "0.0"},
        {-0.049, CTableauBase::kMarqueReel, 1, true, "0.0"},
        {-0.0, CTableauBase::kMarqueEffectif, 0, true, "0"},
        {-0.5, CTableauBase::kMarqueEffectif, 0, true, "0"},   // printf: "-0" (half to even)
        {-0.00004, CTableauBase::kMarquePourcentage, 4, true, "0.0000 %"},
        // Values that do not round to zero keep printf's rounding and sign: -0.05 is stored a
        // little beyond -0.05, -0.25 exactly, -0.00005 a little beyond.
        {-0.05, CTableauBase::kMarqueReel, 1, true, "-0.1"},
        {-0.25, CTableauBase::kMarqueReel, 1, true, "-0.2"},
        {-0.00005, CTableauBase::kMarquePourcentage, 4, true, "-0.0001 %"},
    };
    // Each case builds a fresh one-cell table, so no presentation carries over from the previous
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " marker " << c.marker << " decimals " << c.decimals);
        CTableau table = OneCell(c.value, c.marker);
        // These texts take indexes 0 and 1. A text marker shows the text at the value's whole
        // part, so 1.0 and 1.9 show "second", while 2.0 and -1.0 fall outside and show nothing.
        table.AjouterTexte("first");
        table.AjouterTexte("second");
        CPresentationTableau presentation = table.GetPresentation();
        // The same count goes to the count, percentage and real settings, so the cell's marker
        // gets c.decimals whatever its kind; the significance and text cases pass 0.
        const auto decimals = static_cast<std::uint16_t>(c.decimals);
        presentation.SetEffectif(decimals);
        presentation.SetPourcentage(decimals);
        presentation.SetReel(decimals);
        // Only the percentage marker shows the sign: 12.5 with the sign off reads "12.5", not
        // "12.5 %".
        presentation.SetEstPourcent(c.percentSign);
        table.SetPresentation(presentation);
        EXPECT_EQ(table.DonnerTexteCellule(0, 0), c.text);
    }
}

TEST_F(TableauTest, SampleShowsCountsAndPercentages) {
    CTableau table;
    // The sample has one header row and one header column around 3 x 2 data: counts in the first
    // data column, percentages in the second.
    table.RemplirExemple();
    CPresentationTableau presentation = table.GetPresentation();
    presentation.SetEffectif(0);
    presentation.SetPourcentage(1);
    presentation.SetEstPourcent(true);
    presentation.SetEstTitreAuDessus(true);
    table.SetPresentation(presentation);
    const std::vector<std::vector<std::string>> expected{
        {"", "Colonne 1", "Colonne 2"},
        {"Ligne 1", "100", "20.0 %"},
        {"Ligne 2", "200", "40.0 %"},
        {"Ligne 3", "200", "40.0 %"},
    };
    // Header and data counts together make the 4 x 3 grid walked below, whose row 0 and column 0
    // are the headers.
    ASSERT_EQ(table.DonnerNbLignesEnTete() + table.DonnerNbLignes(), 4);
    ASSERT_EQ(table.DonnerNbColonnesEnTete() + table.DonnerNbColonnes(), 3);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(table.DonnerTexteCellule(row, column), expected[row][column]) << row << "," << column;
}

TEST_F(TableauTest, TransposedThreeByTwo) {
    CTableau table;
    table.RemplirExemple();
    CPresentationTableau presentation = table.GetPresentation();
    // Orientation 1 swaps lines and columns on display while the stored cells stay where they
    // were.
    presentation.SetOrientation(1);
    presentation.SetEstTitreAuDessus(true);
    presentation.SetPourcentage(1);
    presentation.SetEstPourcent(true);
    table.SetPresentation(presentation);

    // The 3 stored rows by 2 stored columns now show as 2 rows by 3 columns.
    EXPECT_EQ(table.DonnerNbLignes(), 2);
    EXPECT_EQ(table.DonnerNbColonnes(), 3);
    // Displayed indexes are the stored ones swapped: displayed (0, 2) is stored (2, 0), and
    // displayed (1, 0) is stored (0, 1), the 20 % of the first row.
    EXPECT_EQ(table.DonnerValeurAffichee(0, 2), table.GetValeur(2, 0));
    EXPECT_EQ(table.DonnerValeurAffichee(1, 0), 20);
    // Markers follow their stored columns, which are now displayed rows.
    EXPECT_EQ(table.DonnerMarqueAffichee(1, 2), CTableauBase::kMarquePourcentage);
    const std::vector<std::vector<std::string>> expected{
        {"", "Ligne 1", "Ligne 2", "Ligne 3"},
        {"Colonne 1", "100", "200", "200"},
        {"Colonne 2", "20.0 %", "40.0 %", "40.0 %"},
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(table.DonnerTexteCellule(row, column), expected[row][column]) << row << "," << column;
    // The stored labels do not move.
    EXPECT_EQ(table.GetLibelleLigne(0, 2), "Ligne 3");
    // The displayed row label of a transposed table is the stored column label: displayed row 1
    // reads "Colonne 2".
    EXPECT_EQ(table.GetLibelleLigneAffiche(0, 1), "Colonne 2");
}

TEST_F(TableauTest, TitleBlockInTheCorner) {
    CTableau table;
    table.RemplirExemple();
    // 499.6 shows as "Base : 500" below.
    table.base = 499.6;
    CPresentationTableau presentation = table.GetPresentation();
    // With the title not above, the title block fills the corner cell (0, 0); once above, the
    // corner is empty.
    presentation.SetEstTitreAuDessus(false);
    presentation.SetEstTitreBase(true);
    presentation.SetEstTitreChamp(true);
    presentation.SetEstTitreRedressement(false);
    presentation.SetEstTitreLevel(false);
    table.SetPresentation(presentation);
    // The chosen title parts are joined with "\r\n", base first.
    EXPECT_EQ(table.DonnerTexteBase(), "Base : 500\r\nToutes les interviews");
    EXPECT_EQ(table.DonnerTexteCellule(0, 0), "Base : 500\r\nToutes les interviews");

    presentation.SetEstTitreBase(false);
    presentation.SetEstTitreRedressement(true);
    presentation.SetEstTitreLevel(true);
    table.SetPresentation(presentation);
    EXPECT_EQ(table.DonnerTexteBase(), "Toutes les interviews\r\nAucun redressement\r\nInterviews");
    std::vector<std::string> lines;
    // DonnerLignesTitre gives the same parts one per line, without the separators.
    table.DonnerLignesTitre(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"Toutes les interviews", "Aucun redressement", "Interviews"}));

    presentation.SetEstTitreAuDessus(true);
    table.SetPresentation(presentation);
    EXPECT_EQ(table.DonnerTexteCellule(0, 0), "");
}

// The base is rounded to the nearest whole number; one that rounds to zero from below reads 0.
TEST_F(TableauTest, BaseRoundingToZeroHasNoSign) {
    CTableau table;
    table.RemplirExemple();
    CPresentationTableau presentation = table.GetPresentation();
    presentation.SetEstTitreBase(true);
    presentation.SetEstTitreChamp(false);
    presentation.SetEstTitreRedressement(false);
    presentation.SetEstTitreLevel(false);
    table.SetPresentation(presentation);
    // The expected texts agree with adding a half and dropping the fraction toward zero: -0.7 +
    // 0.5 = -0.2 gives 0 with no sign, and -1.7 + 0.5 = -1.2 gives -1.
    table.base = -0.7;
    EXPECT_EQ(table.DonnerTexteBase(), "Base : 0");
    table.base = -1.7;
    EXPECT_EQ(table.DonnerTexteBase(), "Base : -1");
}

TEST_F(TableauTest, DeepestLabelText) {
    // One header row, three header columns (label levels 0 to 2) and two data rows, so
    // SetLibelleLigne takes a level then a row.
    CTableau table(1, 3, 2, 1, CTableauBase::kMarqueParColonne);
    const CLigne outer("Région"), middle("Nord"), empty("");
    table.SetLibelleLigne(0, 0, &outer);
    table.SetLibelleLigne(1, 0, &middle);
    table.SetLibelleLigne(2, 0, &empty);
    table.SetLibelleLigne(0, 1, &outer);
    // Row 0 has "Région" at level 0, "Nord" at 1 and an empty label at 2: the deepest label with
    // text wins. Row 1 has only level 0.
    EXPECT_EQ(table.DonnerLibelleLigne(0), "Nord");
    EXPECT_EQ(table.DonnerLibelleLigne(1), "Région");
    EXPECT_EQ(table.DonnerLibelleColonne(0), "");
    // A level past the three header columns reads as an empty label.
    EXPECT_EQ(table.GetLibelleLigne(5, 0), "");
}

// Merges and line marks drive the cell records: a corner merged over two header rows, a column
// header spanning both data columns, and a thin vertical line before the second data column of
// the first data row.
CTableau MergedTable() {
    // Two header rows, one header column and 2 x 2 data make a displayed grid of 4 rows by 3
    // columns. The merge maps and the line marks take these same sizes.
    CTableau table(2, 1, 2, 2, CTableauBase::kMarqueParColonne);
    auto rowMerges = std::make_unique<CFusion>(2, 1, 2, 2);
    auto columnMerges = std::make_unique<CFusion>(2, 1, 2, 2);
    // The corner at (0, 0) is merged with one more row, the header row below it.
    rowMerges->SetFusion(0, 0, 1);
    // The column header at row 0, column 1 is merged with one more column, spanning both data
    // columns.
    columnMerges->SetFusion(0, 1, 1);
    auto marks = std::make_unique<CMatriceCreuse>(4, 3);
    // Row 2, column 2 is the first data row's second data cell.
    marks->SetMarqueLigne(2, 2, CTableauBase::kTraitFin);
    // The merge maps and marks are moved in, so the table owns them from here on.
    table.SetFusionLignes(std::move(rowMerges));
    table.SetFusionColonnes(std::move(columnMerges));
    table.SetBordures(std::move(marks));
    CLigne heading("Q1");
    // The records below show this level-0 column label and the data under it taking the question
    // font.
    heading.heading = 1;
    table.SetLibelleColonne(0, 0, &heading);
    // Four distinct fonts.
    CPresentationTableau presentation = table.GetPresentation();
    // Each font differs from the default by one attribute (size, bold, italic), so the four
    // compare unequal and each gets its own index.
    CPoliceAna font;
    font.SetTaille(12);
    presentation.SetQuestion(font);
    font = CPoliceAna();
    font.SetGras(true);
    presentation.SetLigne(font);
    font = CPoliceAna();
    font.SetItalique(true);
    presentation.SetColonne(font);
    presentation.SetCellule(CPoliceAna());
    table.SetPresentation(presentation);
    return table;
}

// Texts in the data (open answers, test lines) read from the left like labels; numbers stay on
// the right.
TEST_F(TableauTest, TextCellsAreLeftAlignedAndNumbersRightAligned) {
    CTableau table(1, 1, 1, 2, CTableauBase::kMarqueParColonne);
    table.SetMarque(0, CTableauBase::kMarqueTexte);
    table.SetMarque(1, CTableauBase::kMarqueEffectif);
    // AjouterTexte returns the new text's index, stored as the value that the text marker reads.
    table.SetValeur(0, 0, table.AjouterTexte("Très bon service"));
    table.SetValeur(0, 1, 12.0);
    std::vector<CPoliceAna> fonts;
    std::vector<CCellule> cells;
    table.DonnerTablePolices(fonts, cells);
    // One header row and one header column around 1 x 2 data give 2 x 3 records, row by row:
    // record 4 is the text cell and record 5 the count.
    ASSERT_EQ(cells.size(), 6u);
    // The text cell is aligned as the row headers are, the count as data.
    EXPECT_EQ(cells[4].alignment, CTableauBase::kZoneEnTeteLigne);
    EXPECT_EQ(cells[5].alignment, CTableauBase::kZoneDonnees);
}

TEST_F(TableauTest, CellRecordsFollowTheMergedCellWalk) {
    const CTableau table = MergedTable();
    std::vector<CPoliceAna> fonts;
    // Starting with one record shows that the call replaces the vector's contents: the size must
    // equal the eleven expected.
    std::vector<CCellule> cells{CCellule{}};
    table.DonnerTablePolices(fonts, cells);

    // Border codes as the rows below bear out: 0 for no line (inside the merged corner), 1 for the
    // thin mark, 2 for an ordinary line, 3 for the thick lines around the headers and the table.
    struct Expected {
        int column, row, span, first, left, right, top, bottom, alignment;
    };
    // Worked by hand from the walk: the corner is one record and one continuation record; the
    // spanning header is one record of span 2; the last header row and the last row end in
    // thick lines; the thin mark separates the first data row's two data cells.
    const std::vector<Expected> expected{
        {0, 0, 1, 1, 3, 3, 3, 0, 0}, {1, 0, 2, 1, 3, 3, 3, 2, 1},
        {0, 1, 1, 0, 3, 3, 0, 3, 0}, {1, 1, 1, 1, 3, 2, 2, 3, 1}, {2, 1, 1, 1, 2, 3, 2, 3, 1},
        {0, 2, 1, 1, 3, 3, 2, 2, 0}, {1, 2, 1, 1, 3, 1, 2, 2, 2}, {2, 2, 1, 1, 1, 3, 2, 2, 2},
        {0, 3, 1, 1, 3, 3, 2, 3, 0}, {1, 3, 1, 1, 3, 2, 2, 3, 2}, {2, 3, 1, 1, 2, 3, 2, 3, 2},
    };
    // Row 0 gives two records (corner and spanning header), row 1 gives three (corner continuation
    // with first 0 and two column headers), and rows 2 and 3 give three each: 11.
    ASSERT_EQ(cells.size(), expected.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        const CCellule& cell = cells[i];
        const Expected& e = expected[i];
        EXPECT_EQ(cell.column, e.column);
        EXPECT_EQ(cell.row, e.row);
        EXPECT_EQ(cell.span, e.span);
        EXPECT_EQ(cell.firstOfBlock, e.first);
        EXPECT_EQ(cell.left, e.left);
        EXPECT_EQ(cell.right, e.right);
        EXPECT_EQ(cell.top, e.top);
        EXPECT_EQ(cell.bottom, e.bottom);
        EXPECT_EQ(cell.alignment, e.alignment);
        EXPECT_TRUE(cell.text.empty());
    }
    // Fonts in order of first use: row headers and corner, the heading's question font keeping
    // the column font's italic, the column font, the question font again on the data under the
    // heading (with the cell font's attributes), the cell font.
    const CPresentationTableau& p = table.GetPresentation();
    // The heading's font is the question font with the column font's italic added.
    CPoliceAna questionItalic = p.GetQuestion();
    questionItalic.SetItalique(true);
    const std::vector<CPoliceAna> expectedFonts{p.GetLigne(), questionItalic, p.GetColonne(), p.GetQuestion(),
                                                p.GetCellule()};
    EXPECT_EQ(fonts, expectedFonts);
    // Record i uses expectedFonts[fontOfRecord[i]]: index 3, the question font, goes to the data
    // cells under the heading in column 1.
    const std::vector<int> fontOfRecord{0, 1, 0, 2, 2, 0, 3, 4, 0, 3, 4};
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].fontIndex, fontOfRecord[i]) << "record " << i;

    // The expected runs match the records that share a row from the start index: 2 from record 0,
    // 3 from record 2, 1 from the last record, and 0 past the end.
    EXPECT_EQ(CTableauBase::CompterSuiteIdentique(cells, 0), 2);
    EXPECT_EQ(CTableauBase::CompterSuiteIdentique(cells, 2), 3);
    EXPECT_EQ(CTableauBase::CompterSuiteIdentique(cells, 10), 1);
    EXPECT_EQ(CTableauBase::CompterSuiteIdentique(cells, 11), 0);
}

TEST_F(TableauTest, CornerMergeIsOneRecordPerHeaderRowOfFullSpan) {
    // Two header rows and three header columns around one data cell: a grid of 3 rows by 4
    // columns.
    CTableau table(2, 3, 1, 1, CTableauBase::kMarqueParColonne);
    auto rowMerges = std::make_unique<CFusion>(2, 3, 1, 1);
    auto columnMerges = std::make_unique<CFusion>(2, 3, 1, 1);
    // Merges the whole 2 x 3 corner across both maps.
    CFusion::FusionnerCoinEnTete(*rowMerges, *columnMerges, 2, 3);
    table.SetFusionLignes(std::move(rowMerges));
    table.SetFusionColonnes(std::move(columnMerges));
    std::vector<CPoliceAna> fonts;
    std::vector<CCellule> cells;
    table.DonnerTablePolices(fonts, cells);
    std::vector<CCellule> corner;
    for (const CCellule& cell : cells)
        if (cell.column == 0 && cell.row < 2)
            corner.push_back(cell);
    // The corner shows one record per header row, each spanning the three header columns; only the
    // first is marked as the first of its block.
    ASSERT_EQ(corner.size(), 2u);
    EXPECT_EQ(corner[0].span, 3);
    EXPECT_EQ(corner[1].span, 3);
    EXPECT_EQ(corner[0].firstOfBlock, 1);
    EXPECT_EQ(corner[1].firstOfBlock, 0);
    // Each corner row has the corner and the data column's header; the data row its three row
    // headers and its cell.
    EXPECT_EQ(cells.size(), 2u + 2u + 4u);
}

TEST_F(TableauTest, TransposedMergesAndMarksSwap) {
    // After transposing, the row merges show as column merges and the column merges as row merges;
    // the line marks swap the same way.
    CTableau table = MergedTable();
    CPresentationTableau presentation = table.GetPresentation();
    presentation.SetOrientation(1);
    table.SetPresentation(presentation);
    // The header that spanned columns at stored (0, 1) now spans rows at displayed (1, 0).
    EXPECT_EQ(table.DonnerFusionLigneAffichee(1, 0), 1); // the spanning header now spans rows
    EXPECT_EQ(table.DonnerFusionColonneAffichee(0, 0), 1);
    // The thin mark stored on a line border now shows on a column border, and that line border is
    // back to ordinary.
    EXPECT_EQ(table.DonnerBordureColonne(2, 2), CTableauBase::kTraitFin);
    EXPECT_EQ(table.DonnerBordureLigne(2, 2), CTableauBase::kTraitNormal);
    // The two header rows have become two header columns, so displayed (0, 1) is a row-header cell
    // and (0, 2), above the data, a column header.
    EXPECT_EQ(table.DonnerZoneCellule(0, 1), CTableauBase::kZoneEnTeteLigne);
    EXPECT_EQ(table.DonnerZoneCellule(0, 2), CTableauBase::kZoneEnTeteColonne);
}

TEST_F(TableauTest, MergeMapsIgnoreOutsidePositions) {
    // One header row, one header column and 2 x 2 data: valid positions run from 0 to 2 on both
    // sides.
    CFusion merges(1, 1, 2, 2);
    EXPECT_FALSE(merges.ASpans());
    // A span of 0 is no merge, so ASpans stays false.
    merges.SetFusion(0, 0, 0);
    EXPECT_FALSE(merges.ASpans());
    // Positions past 2 or below 0 are dropped without effect, and ASpans is still false.
    merges.SetFusion(3, 0, 1);
    merges.SetFusion(0, 3, 1);
    merges.SetFusion(-1, 0, 1);
    EXPECT_FALSE(merges.ASpans());
    // (2, 2) is the last valid position and keeps its span; reading outside gives 0, and setting 0
    // clears a span.
    merges.SetFusion(2, 2, 4);
    EXPECT_EQ(merges.GetFusion(2, 2), 4);
    EXPECT_EQ(merges.GetFusion(3, 3), 0);
    merges.SetFusion(2, 2, 0);
    EXPECT_EQ(merges.GetFusion(2, 2), 0);
}

TEST_F(TableauTest, OutsideIndexesAreHarmless) {
    // Markers go by line here, so SetMarque takes a data row.
    CTableau table(1, 1, 2, 2, CTableauBase::kMarqueParLigne);
    // Row 2 is past the two data rows: the write is dropped and the read gives kMissing.
    table.SetValeur(2, 0, 5);
    table.SetMarque(7, 3);
    EXPECT_EQ(table.GetValeur(2, 0), kMissing);
    EXPECT_EQ(table.GetMarque(-1, 0), 0);
    // A table with no texts gives an empty text for any index.
    EXPECT_EQ(table.GetTexte(0), "");
    // Level 1 is past the single header column, so there is no label there.
    EXPECT_EQ(table.GetLigneEnTete(1, 0), nullptr);
    const CLigne label("x");
    // A row past the data is ignored, and a null label leaves the slot empty.
    table.SetLibelleLigne(0, 9, &label);
    table.SetLibelleLigne(0, 1, nullptr);
    EXPECT_EQ(table.GetLigneEnTete(0, 1), nullptr);
}

TEST_F(TableauTest, CopyOfATransposedTableKeepsLabelsWithTheirCells) {
    CTableau table;
    table.RemplirExemple();
    CPresentationTableau presentation = table.GetPresentation();
    presentation.SetOrientation(1);
    table.SetPresentation(presentation);
    // Cleared here so that the copy's 1 below cannot have come from the source.
    table.deleteWithWindow = 0;

    // Passing the base type means a constructor taking CTableauBase is used, not CTableau's own
    // copy constructor.
    const CTableau copy(static_cast<const CTableauBase&>(table));
    // The copy keeps the stored labels in their stored places and shows them transposed as the
    // source does.
    EXPECT_EQ(copy.GetLibelleLigne(0, 0), "Ligne 1");
    EXPECT_EQ(copy.GetLibelleColonne(0, 1), "Colonne 2");
    EXPECT_EQ(copy.GetLibelleLigneAffiche(0, 1), "Colonne 2");
    EXPECT_EQ(copy.DonnerTexteCellule(2, 1), table.DonnerTexteCellule(2, 1));
    EXPECT_EQ(copy.deleteWithWindow, 1);

    CTableau assigned;
    // Assignment gives the same stored labels and values as the copy.
    assigned = table;
    EXPECT_EQ(assigned.GetLibelleLigne(0, 2), "Ligne 3");
    EXPECT_EQ(assigned.GetValeur(2, 1), 40);
}

class RowAndColumnLabels : public TableLabelSource {
public:
    // Selector 0 gives the row labels and any other selector the column labels; the middle
    // argument is not used, and an index past the list gives no label.
    const CLigne* Label(std::int32_t selector, std::int32_t, std::int32_t index) const override {
        const auto& labels = selector == 0 ? rows : columns;
        return index < static_cast<std::int32_t>(labels.size()) ? &labels[static_cast<std::size_t>(index)] : nullptr;
    }
    std::vector<CLigne> rows{CLigne("Axe 1"), CLigne("Axe 2")};
    std::vector<CLigne> columns{CLigne("Coord."), CLigne("Contrib.")};
};

TEST_F(TableauTest, FactorTableCopiedKeepsItsLabelsWithoutTheSource) {
    auto source = std::make_unique<RowAndColumnLabels>();
    CTableauFactoriel factor(1, 1, 2, 2, CTableauBase::kMarqueParColonne);
    // The factor table reads its labels from the source through rowSelector and columnSelector.
    factor.SetSourceLibelles(source.get());
    factor.rowSelector = 0;
    factor.columnSelector = 1;
    factor.SetValeur(1, 1, 0.5);
    CPresentationTableau presentation = factor.GetPresentation();
    presentation.SetOrientation(1);
    factor.SetPresentation(presentation);
    // Unlike the copy below, the factor table is at 0.
    EXPECT_EQ(factor.deleteWithWindow, 0);
    EXPECT_EQ(factor.GetLibelleLigneAffiche(0, 1), "Contrib.");

    // The source is destroyed right after the copy, yet the copy still reads every label, so its
    // labels do not depend on the source.
    const CTableau copy(static_cast<const CTableauBase&>(factor));
    source.reset();
    EXPECT_EQ(copy.GetLibelleLigne(0, 1), "Axe 2");
    EXPECT_EQ(copy.GetLibelleColonne(0, 0), "Coord.");
    EXPECT_EQ(copy.GetLibelleLigneAffiche(0, 1), "Contrib.");
    EXPECT_EQ(copy.GetValeur(1, 1), 0.5);
    EXPECT_EQ(copy.deleteWithWindow, 1);
}

// ---- Archive

TEST_F(TableauTest, TableWithoutRequestStoresItsFlagAlone) {
    CTableau table;
    table.RemplirExemple();
    const Bytes bytes = Stored(table, kVersion);
    // A table with no request stores only the flag byte 0, followed by a 0 byte.
    EXPECT_EQ(bytes, (Bytes{0, 0}));
    CTableau loaded;
    // A request set before loading shows that loading a flag of 0 leaves the table with no
    // request.
    loaded.SetTraitement(std::make_unique<CTraitement>());
    Load(loaded, bytes, kVersion);
    EXPECT_EQ(loaded.GetTraitement(), nullptr);
}

// A table with merges, line marks and presentations of its own: only its request is stored.
CTableau TableWithRequest() {
    // MergedTable's merges and marks, transposed, with three real decimals, its own cell font and
    // a chart type of 3.
    CTableau table = MergedTable();
    auto request = std::make_unique<CTraitement>();
    request->type = CTraitement::kTriSimple;
    request->SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeAucun);
    request->SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeAucun);
    request->title = "Tableau";
    table.SetTraitement(std::move(request));
    CPresentationTableau presentation = table.GetPresentation();
    presentation.SetOrientation(1);
    presentation.SetReel(3);
    CPoliceAna cell = presentation.GetCellule();
    cell.SetNom("DejaVu Sans");
    presentation.SetCellule(cell);
    table.SetPresentation(presentation);
    CPresentationGraphique chart = table.GetPresentationGraphique();
    chart.SetType(3);
    table.SetPresentationGraphique(chart);
    return table;
}

TEST_F(TableauTest, TableArchiveRoundTripsByteForByte) {
    AddLevel(0, "Interviews");
    CTableau table = TableWithRequest();
    const Bytes first = Stored(table, kVersion);
    ASSERT_GT(first.size(), 2u);
    // The first byte is the flag 1, for a request stored.
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[1], 0);

    CTableau loaded;
    Load(loaded, first, kVersion);
    ASSERT_NE(loaded.GetTraitement(), nullptr);
    EXPECT_FALSE(loaded.GetTraitement()->EstInvalide());
    EXPECT_EQ(loaded.GetTraitement()->title, "Tableau");
    // The loaded request carries the table's presentation and chart presentation, so they come
    // back through the request.
    EXPECT_EQ(loaded.GetTraitement()->presentation, table.GetPresentation());
    EXPECT_EQ(loaded.GetTraitement()->chartPresentation.GetType(), 3);
    // Storing the loaded table gives the same bytes as the first storing.
    EXPECT_EQ(Stored(loaded, kVersion), first);
}

TEST_F(TableauTest, TruncatedTableArchivesFailAtEveryCut) {
    AddLevel(0, "Interviews");
    CTableau table = TableWithRequest();
    const Bytes whole = Stored(table, kVersion);
    // The factory gives the helper a fresh table for each cut, to load each truncated archive
    // into.
    ExpectEveryCutFails<CTableau>(whole, kVersion, [] { return TableWithRequest(); });
}

TEST_F(TableauTest, CopiesOwnTheirRequestAndParts) {
    AddLevel(0, "Interviews");
    // The copy below takes a CTableau, so the table's own copy constructor is used.
    auto table = std::make_unique<CTableau>(TableWithRequest());
    const CTableau copy(*table);
    ASSERT_NE(copy.GetTraitement(), nullptr);
    // The copy's request and merge maps are objects of its own, not the source's.
    EXPECT_NE(copy.GetTraitement(), table->GetTraitement());
    EXPECT_NE(copy.GetFusionLignes(), table->GetFusionLignes());
    // A table gives up its request to a new owner, which keeps it after the table is gone.
    std::unique_ptr<CTraitement> request = table->TakeTraitement();
    EXPECT_EQ(table->GetTraitement(), nullptr);
    // Destroying the table leaves both the taken request and the copy's parts usable.
    table.reset();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->title, "Tableau");
    EXPECT_EQ(copy.GetTraitement()->title, "Tableau");
    // The copy still holds the spanning header and the thin mark set in MergedTable.
    EXPECT_EQ(copy.GetFusionColonnes()->GetFusion(0, 1), 1);
    EXPECT_EQ(copy.GetBordures()->GetMarqueLigne(2, 2), CTableauBase::kTraitFin);
}

} // namespace
