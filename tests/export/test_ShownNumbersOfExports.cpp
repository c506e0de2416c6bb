// The documents the program writes for a person (the RTF and text exports of a table) show its
// numbers as its window does, with the decimal separator of the analyst's locale ("48,6 %",
// "Base : 2000,0" on a French desktop, "48.6 %" under C) and no thousands separator; the workbook,
// which a spreadsheet reads, keeps its numbers as numbers, shown by their format in the reader's
// way with a blank before "%", and writes its texts as the window shows them.
#include "ExportTestSupport.h"
#include "XlsxReader.h"

#include "app/StringTable.h"
#include "export/TableExports.h"
#include "export/TableListExports.h"
#include "support/ShownNumbers.h"
#include "tabulation/Traitement.h"

namespace {

using namespace export_test;
using test_support::Shown;

class ShownNumbersOfExportsTest : public ExportFixture {
protected:
    // SmallTable weighted to 2000.0 (the table's one decimal of real values), 1250 counted in the
    // first cell and 48.6 % in the second, the base in the title block.
    static std::unique_ptr<CTableau> WeightedTable() {
        std::unique_ptr<CTableau> table = SmallTable();
        table->base = 2000.0;
        table->SetValeur(0, 0, 1250.0);
        table->SetValeur(0, 1, 48.6);
        auto request = std::make_unique<CTraitement>();
        request->weightingId = 3;
        table->SetTraitement(std::move(request));
        CPresentationTableau presentation = table->GetPresentation();
        presentation.SetEstTitreBase(true);
        presentation.SetReel(1);
        presentation.SetPourcentage(1);
        presentation.SetEstPourcent(true);
        table->SetPresentation(presentation);
        return table;
    }

    const test_support::ShownNumbersOfTheRun m_program;
};

TEST_F(ShownNumbersOfExportsTest, TextAndRtfShowTheAnalystsSeparatorWithoutThousandsSeparator) {
    const std::unique_ptr<CTableau> table = WeightedTable();
    const std::vector<const CTableauBase*> tables = {table.get()};
    Message error;

    ASSERT_TRUE(ExporterTableauxAscii(tables, Path("shown.txt"), "", error)) << StringTable::Format(error);
    const std::string text = ReadBytes(Path("shown.txt"));
    EXPECT_NE(text.find(Shown("Base : 2000.0")), std::string::npos) << text;
    EXPECT_NE(text.find("\t1250\t" + Shown("48.6 %")), std::string::npos) << text;

    ASSERT_TRUE(ExporterTableauxWord(tables, Path("shown.rtf"), "", error)) << StringTable::Format(error);
    const std::string rtf = ReadBytes(Path("shown.rtf"));
    EXPECT_NE(rtf.find(Shown("Base : 2000.0") + "\\cell"), std::string::npos);
    EXPECT_NE(rtf.find("1250\\cell"), std::string::npos);
    // French puts a blank before the sign, one that never leaves the number alone on its line.
    EXPECT_NE(rtf.find(Shown("48.6") + "\\u160?%\\cell"), std::string::npos);
}

TEST_F(ShownNumbersOfExportsTest, TheWorkbookKeepsNumbersAsNumbersAndWritesItsTextsAsTheWindowShowsThem) {
    const std::unique_ptr<CTableau> table = WeightedTable();
    Message error;
    ASSERT_TRUE(ExporterTableauClasseur(*table, Path("shown.xlsx"), "", error)) << StringTable::Format(error);
    EXPECT_NE(xlsx_test::ReadZip(Path("shown.xlsx"))["xl/sharedStrings.xml"].find(Shown("Base : 2000.0") + "<"),
              std::string::npos);
    const xlsx_test::Workbook workbook(Path("shown.xlsx"));
    const std::optional<xlsx_test::Cell> share = workbook.At("Feuil1", "C2");
    ASSERT_TRUE(share.has_value());
    EXPECT_EQ(share->number, 48.6);
    EXPECT_EQ(share->numberFormat, "0.0\" %\"");
    const std::optional<xlsx_test::Cell> count = workbook.At("Feuil1", "B2");
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(count->number, 1250.0);
}

} // namespace
