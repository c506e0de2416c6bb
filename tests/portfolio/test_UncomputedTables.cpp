// A portfolio keeps the requests it cannot compute: a table whose study field is refused on the
// survey open stays a table not computed, with the reason told once (no box of its own), is saved
// back byte for byte, also through the clipboard, and is computed again once the field is mended.
// A table read from an older file is kept at its version and computed again from it.
#include "PortfolioTestSupport.h"
#include "app/ChampEtude.h"
#include "app/StringTable.h"
#include "platform/questionnaire/ArchiveVersion.h"
#include "portfolio/PortfolioArchive.h"
#include "portfolio/RecalculDossier.h"
#include "recodes/StockageChampsEtude.h"

#include <algorithm>
#include <optional>

namespace {

using portfolio_test::Cell;
using portfolio_test::Pointers;
using portfolio_test::PortfolioTest;
using portfolio_test::Bytes;
using portfolio_test::ReadFile;
using portfolio_test::WriteFile;
using Elements = std::vector<std::unique_ptr<CElementDossier>>;

// Ten interviews; RICHES keeps those whose RPP is at least 1250.75.
//
//   interview  SEXE    RPP
//   1          Homme   900
//   2          Homme   1250.75   kept
//   3          Homme   1300      kept
//   4          Femme   2000      kept
//   5          Homme   1250.74
//   6          Femme   NR
//   7          Homme   3000      kept
//   8          Femme   500
//   9          Homme   1500      kept
//   10         Femme   1250.76   kept
//
// By hand: RICHES holds 6 interviews, 4 men (2, 3, 7, 9) and 2 women (4, 10).
// The survey with RPP under that code: 4 at first; 9 once RPP is deleted and made again, the same
// answers under another code, which the field does not name.
std::string Survey(int rppCode) {
    const std::string code = std::to_string(rppCode);
    return R"(
questionnaire "Riches" language=fr
language 1036 fr "Français"
question 2 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question )" + code + R"( RPP numeric
records
Cle1,2;1,)" + code + R"(;1
1,1,900
2,1,1250.75
3,1,1300
4,2,2000
5,1,1250.74
6,2,-999999.99
7,1,3000
8,2,500
9,1,1500
10,2,1250.76
end
)";
}

constexpr std::int32_t kRppCode = 4;
constexpr std::int32_t kRppMadeAgain = 9;
constexpr const char* kSexeOfRiches =
    "type tri-simple\nlignes SEXE total\ncalculs 0\nchamp RICHES\ntitre Sexe des riches\n";
constexpr std::int16_t kAtLeast = 7; // ">= a" on a numeric question

class UncomputedTablesTest : public PortfolioTest {
protected:
    // RICHES: RPP >= 1250.75, on the question of that code; an id other than 0 updates it.
    std::int32_t StoreRiches(std::int32_t rppCode, std::int32_t id = 0) {
        CChampEtude field;
        field.id = id;
        field.name = "RICHES";
        field.connectors = {1, 1, 1};
        field.conditions[0].SetQuestion(rppCode, "", 0);
        field.conditions[0].ResoudreQuestion(context);
        field.conditions[0].kind = kAtLeast;
        field.conditions[0].a = 1250.75;
        std::string error;
        EXPECT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
        return field.id;
    }

    // The elements of the file, read and computed again on the survey open; the report.
    RecalculDossier Reopened(const std::string& path, Elements& read) {
        int version = 0;
        Message error;
        EXPECT_TRUE(PortfolioArchive::Charger(path, read, version, error)) << StringTable::Format(error);
        RecalculDossier report(context);
        for (const auto& element : read)
            report.RecalculerElement(*element);
        return report;
    }

    // The portfolio of the men and women of RICHES, saved on the survey with RPP; its bytes.
    Bytes SavedWithRpp() {
        Open(Survey(kRppCode).c_str());
        StoreRiches(kRppCode);
        Elements elements;
        elements.push_back(TableElement(kSexeOfRiches));
        EXPECT_EQ(Cell(*elements[0]->GetTableau(), "Homme", elements[0]->GetTableau()->DonnerLibelleColonne(0)), 4.0);
        Message error;
        EXPECT_TRUE(PortfolioArchive::Enregistrer(FilePath("riches.dos"), Pointers(elements), error));
        return ReadFile(FilePath("riches.dos"));
    }

    static void ExpectRichesCounted(const CElementDossier& element) {
        ASSERT_FALSE(element.EstNonCalcule());
        const CTableau& table = *element.GetTableau();
        const std::string column = table.DonnerLibelleColonne(0);
        EXPECT_EQ(Cell(table, "Homme", column), 4.0);
        EXPECT_EQ(Cell(table, "Femme", column), 2.0);
        EXPECT_EQ(table.base, 6.0);
    }
};

// The complaint: after RPP was deleted, reopening turned the table into a chapter and Ctrl+S
// wrote a portfolio without its request. It stays a table not computed, said once, saved as it
// was read (and so through the clipboard), and computed again once RICHES names RPP again.
TEST_F(UncomputedTablesTest, ATableOfABrokenFieldIsKeptSavedAsReadAndComputedOnceMended) {
    const Bytes saved = SavedWithRpp();
    context.FermerEtude();
    Open(Survey(kRppMadeAgain).c_str());
    const std::int32_t riches = StoreRiches(kRppCode);
    const std::string path = FilePath("riches.dos");
    WriteFile(path, saved);

    Elements read;
    const RecalculDossier report = Reopened(path, read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->type, CElementDossier::kTableau);
    EXPECT_EQ(read[0]->name, "Sexe des riches");
    EXPECT_TRUE(read[0]->EstNonCalcule());
    EXPECT_EQ(read[0]->GetTableauCalcule(), nullptr);
    // The run's refusal is the element's reason, not a box of its own.
    EXPECT_TRUE(ui->shown.empty()) << StringTable::Format(ui->shown.front().message);
    ASSERT_FALSE(report.AucunEchec());
    const std::string text = StringTable::Format(report.DonnerMessage());
    EXPECT_NE(text.find("\nSexe des riches : "), std::string::npos) << text;
    EXPECT_NE(text.find("RICHES"), std::string::npos) << text;
    const std::optional<Message> why = RecalculDossier::RaisonSansContenu(*read[0]);
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(StringTable::Format(*why).find("RICHES"), std::string::npos);

    // Saved again, directly and after a copy and paste: the very bytes it was read from.
    Message error;
    ASSERT_TRUE(PortfolioArchive::Enregistrer(path, Pointers(read), error));
    EXPECT_EQ(ReadFile(path), saved);
    Elements pasted;
    ASSERT_TRUE(PortfolioArchive::LirePressePapiers(PortfolioArchive::EcrirePressePapiers(Pointers(read)), pasted));
    ASSERT_TRUE(PortfolioArchive::Enregistrer(path, Pointers(pasted), error));
    EXPECT_EQ(ReadFile(path), saved);

    // RICHES mended on RPP made again: the portfolio reopened counts its men and women.
    StoreRiches(context.TrouverQuestionParNom("RPP")->code, riches);
    Elements mended;
    EXPECT_TRUE(Reopened(path, mended).AucunEchec());
    ASSERT_EQ(mended.size(), 1u);
    ExpectRichesCounted(*mended[0]);
}

// A table read from a file of the version before (404) that cannot be computed is written into
// the current file at its own version, and computed from it on a survey where it can be.
TEST_F(UncomputedTablesTest, ATableOfAnOlderFileIsKeptAtItsVersion) {
    Open(Survey(kRppCode).c_str());
    StoreRiches(kRppCode);
    Elements elements;
    elements.push_back(TableElement(kSexeOfRiches));
    const std::string path = FilePath("riches.dos");
    {
        CArchiveVersion older(path, CArchiveVersion::Mode::Store, 404);
        older.WriteCount(PortfolioArchive::kMarqueurVersion404);
        older.WriteCount(1);
        older.WriteObject(elements[0].get());
        older.Close();
    }
    const Bytes file404 = ReadFile(path);
    context.FermerEtude();
    Open(Survey(kRppMadeAgain).c_str());
    StoreRiches(kRppCode);
    WriteFile(path, file404);

    Elements read;
    EXPECT_FALSE(Reopened(path, read).AucunEchec());
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0]->EstNonCalcule());
    Message error;
    ASSERT_TRUE(PortfolioArchive::Enregistrer(path, Pointers(read), error));
    // Marker -406, count 1, the element's class, type 1, depth 0, its name, then the flag 2 and
    // the version 404 before the table's record as the older file held it.
    const Bytes current = ReadFile(path);
    const Bytes marker{0xFF, 0xFF, 0x6A, 0xFE, 0xFF, 0xFF};
    ASSERT_GT(current.size(), marker.size());
    EXPECT_TRUE(std::equal(marker.begin(), marker.end(), current.begin()));
    const Bytes flagAndVersion{0x02, 0x00, 0x94, 0x01, 0x00, 0x00};
    const auto found = std::search(current.begin(), current.end(), flagAndVersion.begin(), flagAndVersion.end());
    ASSERT_NE(found, current.end());
    // What follows is the older file's table record, to its last byte.
    const Bytes tail(found + static_cast<std::ptrdiff_t>(flagAndVersion.size()), current.end());
    ASSERT_LE(tail.size(), file404.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file404.end() - static_cast<std::ptrdiff_t>(tail.size())));

    const Bytes kept = ReadFile(path);
    context.FermerEtude();
    Open(Survey(kRppCode).c_str());
    StoreRiches(kRppCode);
    WriteFile(path, kept);
    Elements again;
    EXPECT_TRUE(Reopened(path, again).AucunEchec());
    ASSERT_EQ(again.size(), 1u);
    ExpectRichesCounted(*again[0]);
}

} // namespace
