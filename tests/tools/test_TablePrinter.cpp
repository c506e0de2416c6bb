/*
 * Checks that qesrun::TablePrinter writes a CTableau as text. Print writes the title, then the
 * title-block lines, then the grid as tab-separated rows, and the grid follows the presentation's
 * orientation and its title and caption settings. Backslashes, tabs and line breaks in labels are
 * escaped. PrintAll prints several tables with one empty line between them. SmallTable builds the
 * shared two-by-three table, and Printed captures Print into a string for an exact comparison.
 */
#include "app/Ligne.h"
#include "support/SettingsFixture.h"
#include "tabulation/Tableau.h"
#include "tools/qesrun/TablePrinter.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qesrun::TablePrinter;

class TablePrinterTest : public SettingsFixture {
protected:
    // Two lines by three columns, a marker per column: counts, percentages, significance marks;
    // the presentation's built-in decimals (0 for counts, 1 for percentages, with "%").
    static std::unique_ptr<CTableau> SmallTable() {
        // The 2 and 3 are the line and column counts that the loops below fill; kMarqueParColonne
        // gives each column its own marker through SetMarque.
        auto table = std::make_unique<CTableau>(1, 1, 2, 3, CTableauBase::kMarqueParColonne);
        table->title = "Satisfaction";
        // Printed rounded as "Base : 12".
        table->base = 12.4;
        // The tab inside this label comes out as the two characters \t, so it cannot split the
        // printed row.
        const CLigne rows[] = {CLigne("Oui"), CLigne("Non\tpas du tout")};
        const CLigne columns[] = {CLigne("Effectifs"), CLigne("Pourcentage"), CLigne("Significativité")};
        for (int i = 0; i < 2; ++i)
            table->SetLibelleLigne(0, i, &rows[i]);
        for (int j = 0; j < 3; ++j)
            table->SetLibelleColonne(0, j, &columns[j]);
        table->SetMarque(0, CTableauBase::kMarqueEffectif);
        table->SetMarque(1, CTableauBase::kMarquePourcentage);
        table->SetMarque(2, CTableauBase::kMarqueSignificativite);
        // The significance value 2 prints as "++", the missing value as an empty cell, and 75
        // under the percentage marker as "75.0 %".
        const double values[2][3] = {{9, 75, 2}, {3, 25, CTableauBase::kValeurManquante}};
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                table->SetValeur(i, j, values[i][j]);
        return table;
    }

    static std::string Printed(const CTableauBase& table) {
        std::ostringstream out;
        TablePrinter::Print(table, out);
        return out.str();
    }
};

// Without transposition, the corner cell of the header repeats the title block, "Base : 12", after
// it is printed on its own line.
TEST_F(TablePrinterTest, TitleTitleBlockThenTheGridAsTheTableShowsIt) {
    // The base is rounded; a missing value is an empty cell; the tab of a label is escaped.
    EXPECT_EQ(Printed(*SmallTable()), "Satisfaction\n"
                                      "Base : 12\n"
                                      "Base : 12\tEffectifs\tPourcentage\tSignificativité\n"
                                      "Oui\t9\t75.0 %\t++\n"
                                      "Non\\tpas du tout\t3\t25.0 %\t\n");
}

TEST_F(TablePrinterTest, ATransposedTableIsPrintedAsDisplayed) {
    std::unique_ptr<CTableau> table = SmallTable();
    CPresentationTableau presentation = table->GetPresentation();
    // Orientation 1 swaps lines and columns, and with the title above, the corner cell is left
    // empty.
    presentation.SetOrientation(1);
    presentation.SetEstTitreAuDessus(true);
    table->SetPresentation(presentation);
    EXPECT_EQ(Printed(*table), "Satisfaction\n"
                               "Base : 12\n"
                               "\tOui\tNon\\tpas du tout\n"
                               "Effectifs\t9\t3\n"
                               "Pourcentage\t75.0 %\t25.0 %\n"
                               "Significativité\t++\t\n");
}

TEST_F(TablePrinterTest, TitleBlockLinesFollowThePresentationAndBreaksAreEscaped) {
    std::unique_ptr<CTableau> table = SmallTable();
    // The C++ literal holds one backslash, which is printed doubled.
    table->title = "A\\B";
    table->studyFieldCaption = "Hommes";
    table->levelCaption = "Membres";
    CPresentationTableau presentation = table->GetPresentation();
    presentation.SetEstTitreChamp(true);
    presentation.SetEstTitreLevel(true);
    table->SetPresentation(presentation);
    const std::string printed = Printed(*table);
    // In the corner cell the title-block lines are joined by an escaped \n instead of a real line
    // break.
    EXPECT_EQ(printed.substr(0, printed.find("\tEffectifs")), "A\\\\B\n"
                                                              "Base : 12\n"
                                                              "Hommes\n"
                                                              "Membres\n"
                                                              "Base : 12\\nHommes\\nMembres");
}

TEST_F(TablePrinterTest, TablesAreSeparatedByOneEmptyLine) {
    std::vector<std::unique_ptr<CTableau>> tables;
    tables.push_back(SmallTable());
    // A 0 by 0 table still prints its title and two "Base : 0" lines; the expected text shows an
    // empty line after the first table's final newline.
    tables.push_back(std::make_unique<CTableau>(1, 1, 0, 0, CTableauBase::kMarqueParColonne));
    tables.back()->title = "Vide";
    std::ostringstream out;
    TablePrinter::PrintAll(tables, out);
    EXPECT_EQ(out.str(), Printed(*tables[0]) + "\nVide\nBase : 0\nBase : 0\n");
}

} // namespace
