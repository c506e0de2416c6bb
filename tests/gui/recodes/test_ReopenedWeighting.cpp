// A weighting reopened in "Redressement" keeps its record of "MFW Redressement" byte for byte:
// accepted without a change, and saved after a change of another part (its description typed
// over and back), its total, targets and initial weights are stored as they were. The total shows
// with the analyst's separator.
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "gui/recodes/RedressementDlg.h"
#include "gui/recodes/SaisiePoidsDlg.h"
#include "recodes/EditionRedressement.h"
#include "recodes/ObjectifRedressement.h"
#include "support/FixtureStudyTest.h"
#include "support/ShownNumbers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <charconv>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Reply = UserInterface::Reply;
using Record = std::vector<std::string>;

// Eight interviews: every region answered, and both sexes in the North.
constexpr const char* kSurvey = R"(
questionnaire "Redressement rouvert" language=fr
language 1036 fr "Français"
question 1 REGION closed
  modality 1 fr "Nord"
  modality 2 fr "Sud"
  modality 3 fr "Est"
  modality 4 fr "Ouest"
question 2 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 3 POIDS numeric
records
Cle1,1;1,2;1,3;1
1,1,1,1
2,1,2,1.5
3,1,1,2
4,2,2,1
5,2,1,1
6,3,2,0.5
7,3,1,1
8,4,2,2
end
)";

// The record's cells, a number of double precision written whole (SQLite's own text of it keeps
// fifteen digits).
Record StoredRecord(const std::string& path, std::int32_t id) {
    sqlite3* connection = nullptr;
    Record cells;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    const std::string sql =
        "SELECT * FROM \"MFW Redressement\" WHERE CodeRedressement = " + std::to_string(id);
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_FLOAT) {
                char text[32];
                const auto end =
                    std::to_chars(text, text + sizeof text, sqlite3_column_double(statement, c)).ptr;
                cells.emplace_back(text, end);
                continue;
            }
            const unsigned char* text = sqlite3_column_text(statement, c);
            cells.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return cells;
}

class ReopenedWeightingTest : public FixtureStudyTest {
protected:
    void SetUp() override {
        FixtureStudyTest::SetUp();
        OpenFixture(kSurvey, "redressement");
    }

    // The regions wanted 40, 30, 20 and 10 % of the total, the men and women of the North half
    // and half, the interviews starting from their POIDS.
    std::int32_t Store(double total) {
        auto root = std::make_unique<CObjectifRedressement>();
        auto regions = NouvelObjectif(Named("REGION"), true);
        const double shares[] = {0.4, 0.3, 0.2, 0.1};
        for (int k = 0; k < 4; ++k)
            regions->SetObjectif(k, shares[k] * total);
        auto sexes = NouvelObjectif(Named("SEXE"), false);
        sexes->SetObjectif(0, 0.2 * total);
        sexes->SetObjectif(1, 0.2 * total);
        regions->DonnerObjectif(0)->AjouterObjectif(std::move(sexes));
        root->AjouterObjectif(std::move(regions));
        CRedressement scheme;
        scheme.name = "Régions";
        scheme.description = "Les régions du recensement";
        scheme.NTotal = total;
        scheme.initialWeightQuestion = &Named("POIDS");
        scheme.AttacherRacine(std::move(root));
        std::string error;
        EXPECT_TRUE(EnregistrerRedressement(scheme, context, error)) << error;
        return scheme.id;
    }

    Record Stored(std::int32_t id) { return StoredRecord(context.questionnairePath, id); }

    // Every item of the tree selected in turn, its rows shown.
    static void Browse(CRedressementDlg& dialog) {
        QTreeWidget& tree = dialog.Arbre();
        for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it)
            tree.setCurrentItem(*it);
    }
};

TEST_F(ReopenedWeightingTest, AcceptedWithoutAChangeItIsStoredAsItWas) {
    const test_support::ShownNumbersOfTheRun program;
    const std::int32_t id = Store(2000.5);
    const Record stored = Stored(id);
    ASSERT_FALSE(stored.empty());
    CRedressementDlg dialog(context, id, {});
    dialog.show();
    EXPECT_EQ(dialog.TotalEdit().text().toStdString(), test_support::Shown("2000.5"));
    dialog.Arbre().setCurrentItem(dialog.Arbre().topLevelItem(0));
    EXPECT_EQ(dialog.Ligne(0).Desire().text().toStdString(), test_support::Shown("800.2"));
    Browse(dialog);
    dialog.OkButton().click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(id), stored);
}

// A total typed with more digits than the fifteen it is shown with is kept whole when another
// part of the weighting is saved.
TEST_F(ReopenedWeightingTest, SavedAfterAnotherChangeItKeepsItsTotalAndTargets) {
    const std::int32_t id = Store(1234.5678901234567);
    const Record stored = Stored(id);
    ASSERT_FALSE(stored.empty());
    CRedressementDlg dialog(context, id, {});
    dialog.show();
    Browse(dialog);
    QLineEdit& description = dialog.DescriptionEdit();
    description.end(false);
    QTest::keyClicks(&description, "x");
    QTest::keyClick(&description, Qt::Key_Backspace);
    ASSERT_TRUE(dialog.EstModifie());
    ui->ScriptThreeWayReplies({Reply::Yes});
    dialog.OkButton().click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted)
        << (ui->shown.empty() ? "" : StringTable::Format(ui->shown.back().message));
    EXPECT_EQ(Stored(id), stored);
}

} // namespace
