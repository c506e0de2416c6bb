// A weighted table's base reads in the portfolio's RTF document as in its window and its other
// exports, in every piece of a table the document cuts to fit its pages: the sum of the weights
// with the table's decimals of real values, not that sum rounded as a count of interviews.
#include "PortfolioTestSupport.h"
#include "app/Registre.h"
#include "app/StringTable.h"
#include "export/ExportTestSupport.h"
#include "export/TableExports.h"
#include "portfolio/ExportsDossier.h"
#include "support/NumberText.h"
#include "support/WeightByQuestion.h"

#include <algorithm>

namespace {

using export_test::ReadBytes;
using portfolio_test::PortfolioTest;

// Six interviews weighed by POIDS: 1.5 + 2 + 3 + 4 + 5 + 6.5 = 22 in all (by hand): a sum of
// weights that happens to be whole, still written with the decimals of the table's real values.
constexpr const char* kWeighted = R"(
questionnaire "Pondere" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 AGE closed
  modality 1 fr "18-24"
  modality 2 fr "25-34"
  modality 3 fr "35-49"
  modality 4 fr "50-64"
  modality 5 fr "65+"
question 3 POIDS numeric min=0 max=100
records
Cle1,1;1,2;1,3;1
1,1,1,1.5
2,1,2,2
3,2,3,3
4,2,4,4
5,2,5,5
6,1,5,6.5
end
)";

// Every title block "Base : ..." that the document writes, up to its cell's end.
std::vector<std::string> BaseTexts(const std::string& rtf) {
    std::vector<std::string> found;
    for (std::size_t at = rtf.find("Base : "); at != std::string::npos; at = rtf.find("Base : ", at + 1))
        found.push_back(rtf.substr(at, rtf.find_first_of("\\\r", at) - at));
    return found;
}

class PortfolioWeightedBaseTest : public PortfolioTest {};

TEST_F(PortfolioWeightedBaseTest, AWeightedBaseKeepsItsDecimalsInEveryPieceOfTheRtfDocument) {
    Open(kWeighted);
    WeightByQuestion(context, *context.TrouverQuestionParNom("POIDS"), 7);
    // Three columns a piece at most: the ages go in several pieces, each with its title block.
    CRegistre::SetInt("Tableau", "ColumnsPerTableInWord", 4);
    std::unique_ptr<CElementDossier> element = TableElement(
        "type tri-croise\nlignes SEXE\ncolonnes AGE\ncalculs 0\ntitre Sexe par âge\nredressement POIDS\n");
    ASSERT_NE(element, nullptr);
    const CTableau& table = *element->GetTableau();
    ASSERT_DOUBLE_EQ(table.base, 22.0);

    // The window's title block: the sum of the weights, one decimal as the table's real values.
    std::string shown = table.DonnerTexteBase();
    shown = shown.substr(0, shown.find('\r'));
    std::string digits = shown.substr(std::string("Base : ").size());
    std::replace(digits.begin(), digits.end(), ',', '.');
    ASSERT_GT(table.GetPresentation().GetReel(), 0);
    EXPECT_EQ(digits, test_support::FixedText(22.0, table.GetPresentation().GetReel())) << shown;

    Message error;
    ASSERT_TRUE(ExportsDossier::ExporterWord({element.get()}, FilePath("dossier.rtf"), context.questionnairePath, error))
        << StringTable::Format(error);
    ASSERT_TRUE(ExporterTableauWord(table, FilePath("tableau.rtf"), context.questionnairePath, error))
        << StringTable::Format(error);
    for (const char* document : {"dossier.rtf", "tableau.rtf"}) {
        const std::vector<std::string> bases = BaseTexts(ReadBytes(FilePath(document)));
        EXPECT_GE(bases.size(), 2u) << document;
        for (const std::string& base : bases)
            EXPECT_EQ(base, shown) << document;
    }
}

} // namespace
