// A workbook written while the process runs under a French locale, as the program runs on a French
// desktop (Qt sets the locale from the environment). The spreadsheet library prints every number of
// the file with printf: under that locale a cell of 19.4 was written <v>19,4</v>, which spreadsheet
// programs read as 19, and widths and margins took a comma too. The test sets the locale itself,
// so that it shows the fault in any run of the suite.
#include "ExportTestSupport.h"
#include "XlsxReader.h"

#include <cstdio>
#include <regex>

#include "app/StringTable.h"
#include "export/TableExports.h"
#include "support/LocaleGuard.h"

namespace {

using namespace export_test;

class WorkbookUnderAFrenchLocaleTest : public ExportFixture {};

// The first number of the part written with a decimal comma, in a value (<v>19,4</v>) or an
// attribute (width="26,7"); empty when there is none.
std::string CommaNumber(const std::string& part) {
    static const std::regex comma(R"re((>|=")-?[0-9]+,[0-9]+(<|"))re");
    std::smatch found;
    return std::regex_search(part, found, comma) ? found.str() : std::string();
}

TEST_F(WorkbookUnderAFrenchLocaleTest, NumbersWidthsAndMarginsKeepTheirDecimalPoint) {
    auto table = SmallTable();
    table->SetValeur(0, 1, 19.4);
    table->SetValeur(1, 1, 36.6);
    const std::string path = Path("francais.xlsx");
    {
        const test_support::LocaleGuard french("fr_FR.UTF-8");
        ASSERT_TRUE(french.Active()) << "the fr_FR.UTF-8 locale is not installed (make deps generates it)";
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 19.4);
        ASSERT_STREQ(printed, "19,4") << "the French locale is not in force";
        Message error;
        ASSERT_TRUE(ExporterTableauClasseur(*table, path, "", error)) << StringTable::Format(error);
    }

    // Every part but the texts' own: no number with a comma.
    const std::map<std::string, std::string> parts = xlsx_test::ReadZip(path);
    for (const auto& [name, content] : parts) {
        if (name != "xl/sharedStrings.xml") {
            EXPECT_EQ(CommaNumber(content), "") << name;
        }
    }

    const std::string& sheet = parts.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<v>19.4</v>"), std::string::npos);
    EXPECT_NE(sheet.find("<v>36.6</v>"), std::string::npos);
    EXPECT_NE(sheet.find("<pageMargins left=\"0.7\""), std::string::npos);
    // The reader of the tests takes "." only: the numbers read back whole, as a spreadsheet reads them.
    const xlsx_test::Workbook workbook(path);
    EXPECT_EQ(workbook.At("Feuil1", "C2").value_or(xlsx_test::Cell{}).number, 19.4);
    EXPECT_EQ(workbook.At("Feuil1", "C3").value_or(xlsx_test::Cell{}).number, 36.6);
    // A column's width is a digit count with a fraction (the library adds its padding).
    const std::smatch width = [&sheet] {
        std::smatch found;
        std::regex_search(sheet, found, std::regex(R"re(width="([0-9.,]+)")re"));
        return found;
    }();
    ASSERT_FALSE(width.empty());
    EXPECT_NE(width.str(1).find('.'), std::string::npos) << width.str(1);
}

} // namespace
