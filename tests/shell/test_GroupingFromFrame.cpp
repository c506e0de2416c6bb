// The grouped tables as the analyst orders them: "Tris avec regroupement" and "Tri Croisé avec
// regroupement" from the main frame, on a copy of the demo whose satisfaction question carries a
// grouping of its modalities, the dialogs answered with clicks and keys on their own widgets. The
// tables are compared with what qesrun prints for the same request written as text; the counts
// of the regrouping page with the answers read straight from the file.
#include "MorvaneAppTestSupport.h"
#include "RequestDialogSteps.h"
#include "app/Recodage.h"
#include "app/Redressement.h"
#include "app/TblRecode.h"
#include "framework/MultiTree.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/files/FileWriter.h"
#include "recodes/ObjectifRedressement.h"
#include "gui/requests/CalculListCtrl.h"
#include "gui/requests/LineStyleButtons.h"
#include "gui/requests/ListCtrlBarres.h"
#include "gui/requests/ModaliteListCtrl.h"
#include "gui/requests/PageCalculsDlg.h"
#include "gui/requests/PageQuestionsCalculsDlg.h"
#include "gui/requests/PageRegroupementDlg.h"
#include "gui/requests/RequestDialog.h"
#include "gui/requests/SelQuestionDlg.h"
#include "gui/tabulation/TableauDoc.h"
#include "tools/qesrun/Command.h"
#include "tools/qesrun/TablePrinter.h"
#include "tools/screenshot/ModalAnswers.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

using shell_test::MorvaneAppTest;
using namespace shell_test::steps;

// Command ids handed to Select, IsEnabled and RunAnswered; kTriSimple opens the flat table whose
// ticked lines the last test reads.
constexpr unsigned kTriSimple = 32771;
constexpr unsigned kTriRegroupement = 32804;
constexpr unsigned kTriCroiseRegroupement = 32859;

// Name of the recode that GroupedDemoPath writes and SetUp looks up. Select picks it in the
// questionnaire tree, and the text requests name it on their "lignes" line.
constexpr const char* kGrouped = "SATISF-REGROUPEE";
// Code of the question the recode is attached to through m_CodeQuestion; SatisfactionWeights reads
// that question's answers from the "10;1" column.
constexpr std::int32_t kSatisfCode = 10;
// The satisfied, the neutral modality alone, the dissatisfied.
constexpr const char* kGrouping = "0;0;Satisfaits|1;1;Très satisfait|2;1;Plutôt satisfait|"
                                  "3;0;Ni satisfait ni insatisfait|"
                                  "0;0;Insatisfaits|4;1;Plutôt insatisfait|5;1;Pas du tout satisfait|";
// The labels of kGrouping in their stored order, groups and members alike, as the page lists them
// once sorted by Ordre. The frequency test asserts that its own expected order differs from this
// one.
const std::vector<std::string> kGroupingOrder = {"Satisfaits",   "Très satisfait",     "Plutôt satisfait",
                                                 "Ni satisfait ni insatisfait", "Insatisfaits",
                                                 "Plutôt insatisfait", "Pas du tout satisfait"};

using Labels = std::vector<std::string>;

// ---- The file ---------------------------------------------------------------------------------

// A copy of the demo with the grouping of SATISF stored in its recodes, written once.
std::string GroupedDemoPath(const std::filesystem::path& folder, const std::string& demo) {
    // The copy lives in the shared folder and is reused when it already exists, so every test
    // after the first opens the same file without rewriting it.
    const std::filesystem::path path = folder / "grouped.qes";
    if (std::filesystem::exists(path))
        return path.string();
    // The recode is written into the writer's temporary file, and Commit is called only after the
    // database block below has ended.
    FileWriter writing(path, FileWriter::Target::UserFile);
    EXPECT_TRUE(writing.OpenFolder());
    std::filesystem::copy_file(demo, writing.TemporaryPath());
    {
        // The braces end the database's and the table's lifetimes before Commit, so the file is no
        // longer held open when the writer commits it.
        db::Database database(writing.TemporaryPath().string(), db::Database::Access::ReadWrite);
        EXPECT_TRUE(CTblRecode::CreerTable(database));
        CTblRecode table(database, 404);
        table.Open();
        // One row: a modality recode (kModalite) of the question coded kSatisfCode, named
        // kGrouped, holding the kGrouping text. Update stores it.
        table.AddNew();
        table.m_Type = CRecodage::kModalite;
        table.m_CodeQuestion = kSatisfCode;
        table.m_Libelle = kGrouped;
        table.m_Regroupement = kGrouping;
        table.Update();
    }
    EXPECT_TRUE(writing.Commit());
    return path.string();
}

// The file's bytes, hashed (FNV-1a, 64 bits).
std::uint64_t FileHash(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The standard FNV-1a 64-bit offset basis. Each byte is XORed in before the multiply by the
    // FNV prime, the order that makes it the 1a variant.
    std::uint64_t hash = 14695981039346656037ull;
    // get(c) reads byte by byte and keeps whitespace. A missing or empty file never enters the
    // loop and yields the offset basis itself.
    for (char c; in.get(c);) {
        // The cast to unsigned char keeps bytes above 127 from sign-extending into the hash's high
        // bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Straight from the response table: the weight of the interviews by their answer to SATISF, each
// interview weighing its answer to `weight` (1 each when empty).
std::map<long long, double> SatisfactionWeights(const std::string& path, const std::string& weight) {
    db::Database database(path, db::Database::Access::ReadOnly);
    // Walks every row of the response table until isEOF.
    db::Recordset interviews(database, "VEL Reponse1");
    std::map<long long, double> sums;
    for (; !interviews.isEOF(); interviews.moveNext()) {
        // Interviews with no answer are skipped and add to no code's sum.
        const db::Value answer = interviews.value("10;1");
        if (answer.isNull())
            continue;
        // With an empty weight, each interview adds 1.0, so the sums are plain counts. Otherwise
        // the named column's value is added: with "6;1", an interview from a household of 4 adds
        // 4.0 to its answer's sum.
        sums[answer.toInteger()] += weight.empty() ? 1.0 : interviews.value(weight).toDouble();
    }
    return sums;
}

// ---- Driving the dialogs ------------------------------------------------------------------------

Labels Column(const QTreeWidget& list, int column) {
    // Reads only top-level rows, top to bottom. Group members are top-level rows too, as the flat
    // label lists the tests compare show.
    Labels texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts.push_back(list.topLevelItem(row)->text(column).toStdString());
    return texts;
}

// A click on the row's label, as the analyst selects it.
void ClickRow(QTreeWidget& list, const std::string& label) {
    // A missing label fails the test here, and no click is made.
    QTreeWidgetItem* row = RowLabelled(list, label);
    ASSERT_NE(row, nullptr) << label;
    // visualItemRect is in viewport coordinates, which is why the click goes to the list's
    // viewport and not to the widget itself.
    const QRect place = list.visualItemRect(row);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

void ClickHeader(QTreeWidget& list, int column) {
    QHeaderView& header = *list.header();
    // x is the middle of the section in the header's viewport, so a scrolled or resized header
    // still takes the click on the intended column; y is half the header's height.
    const QPoint middle(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                        header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, middle);
}

// Each row's label followed by the letters of the styles it is drawn in (B, I, U).
Labels Styles(const QTreeWidget& list) {
    Labels rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QTreeWidgetItem& item = *list.topLevelItem(row);
        std::string text = item.text(0).toStdString();
        const QFont font = item.font(0);
        // A space separates the label from its letters only when some style is present. This gives
        // "Très satisfait U" or "Content(e)s BI", while a plain row stays its bare label.
        if (font.bold() || font.italic() || font.underline())
            text += " ";
        text += std::string(font.bold() ? "B" : "") + (font.italic() ? "I" : "") + (font.underline() ? "U" : "");
        rows.push_back(text);
    }
    return rows;
}

CListCtrlBarres& GroupingList(const RequestDialog& dialog) {
    // The regrouping page of the dialog, whose list carries the Ordre, Libelle and Effectif
    // columns that the tests click and read.
    CPageRegroupementDlg* page = dialog.GetPageRegroupement();
    EXPECT_NE(page, nullptr);
    return page->GetList();
}

class GroupingFromFrameTest : public shell_test::RequestCommandTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        // Every test of the fixture opens the grouped copy, not the demo itself.
        m_path = GroupedDemoPath(s_folder, DemoPath());
        ASSERT_TRUE(Start(m_path));
        // Stops early if the opened file does not offer the grouped recode by its name, since each
        // test selects it that way.
        ASSERT_NE(m_app->TrouverQuestionParNom(kGrouped), nullptr);
    }

    std::string Qesrun(const std::string& text) const {
        // The text is run through grouped-request.req in the shared folder, against the same
        // grouped copy that the frame has open.
        return QesrunPrints(m_path, s_folder / "grouped-request.req", text);
    }

    CTableauDoc* OnlyTable() const {
        const std::vector<CTableauDoc*> tables = TableDocuments();
        // When there is not exactly one table, the failure is recorded and null is returned, so
        // callers stop on their ASSERT_NE.
        EXPECT_EQ(tables.size(), 1u);
        return tables.size() == 1 ? tables.front() : nullptr;
    }

    // The labels of the table's rows, below its column headers, from its last row-header level
    // that has a label.
    static Labels RowLabels(const CTableauDoc& document) {
        const CTableau& table = *document.GetTableau();
        Labels labels;
        // Data rows start below the DonnerNbLignesEnTete header rows, and DonnerNbLignes counts
        // only the rows below them.
        const std::int32_t first = table.DonnerNbLignesEnTete();
        for (std::int32_t row = first; row < first + table.DonnerNbLignes(); ++row) {
            std::string label;
            // A later non-empty header cell overrides an earlier one. A row whose header cells
            // read "Satisfaits" then "" keeps "Satisfaits", and a row with no text in any header
            // cell gives "".
            for (std::int32_t column = 0; column < table.DonnerNbColonnesEnTete(); ++column)
                if (const std::string text = table.DonnerTexteCellule(row, column); !text.empty())
                    label = text;
            labels.push_back(label);
        }
        return labels;
    }

    std::string m_path;
};

// ---- Commands and tables ------------------------------------------------------------------------

TEST_F(GroupingFromFrameTest, TheGroupedCommandsAreOfferedOnAGroupedQuestionOnly) {
    // Both grouped commands go through the same three selections: the grouped recode enables the
    // command, while the plain SATISF question and AGE leave it disabled.
    for (const unsigned id : {kTriRegroupement, kTriCroiseRegroupement}) {
        SCOPED_TRACE(id);
        // Each pass selects the grouped question again, after the previous id ended on AGE.
        Select(kGrouped);
        EXPECT_TRUE(IsEnabled(id));
        Select("SATISF");
        EXPECT_FALSE(IsEnabled(id));
        Select("AGE");
        EXPECT_FALSE(IsEnabled(id));
    }
}

TEST_F(GroupingFromFrameTest, EachGroupedDialogGivesTheTableOfTheSameRequestAsText) {
    struct Case {
        const char* name;
        unsigned command;
        const char* caption;
        std::vector<ModalAnswers::Step> steps;
        const char* text;
    };
    QString caption;
    // The lambda writes into caption, declared outside the cases, so the dialog's title can be
    // compared after RunAnswered returns.
    const auto check = [&caption](RequestDialog& dialog) { caption = dialog.windowTitle(); };
    const std::vector<Case> cases = {
        {"grouped flat table with cumulated percentages", kTriRegroupement, "Tri avec regroupement",
         {Define([&check](RequestDialog& dialog) {
             check(dialog);
             // Ticks one calculation on page 0. The case's text request must ask for the same
             // calculations on its "calculs" line, or the printed tables differ.
             Tick(dialog.GetPageCalculs(0)->GetList(), "Pourcentages cumulés", true);
         })},
         "type regroupement\nlignes SATISF-REGROUPEE\ncalculs 0 1 2\n"},
        {"grouped cross table by region with column percentages", kTriCroiseRegroupement,
         "Tri croisé avec regroupement",
         {Pick("REGION"), Define([&check](RequestDialog& dialog) {
              check(dialog);
              Tick(dialog.GetPageCalculs(0)->GetList(), "Profil colonne", true);
          })},
         "type croise-regroupement\nlignes SATISF-REGROUPEE\ncolonnes REGION total\ncalculs 0 1 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing the previous case's tables lets OnlyTable find only the one this case makes.
        m_app->GetTemplate(TemplateKind::kTableau).CloseAllDocuments();
        Select(kGrouped);
        RunAnswered(c.command, c.steps);
        EXPECT_EQ(caption.toStdString(), c.caption);
        const CTableauDoc* table = OnlyTable();
        ASSERT_NE(table, nullptr);
        const CTraitement* request = table->GetTableau()->GetTraitement();
        ASSERT_NE(request, nullptr);
        // The title line is appended from the frame's request, so qesrun's table carries the same
        // title and the two printed texts can match.
        EXPECT_EQ(Printed(*table), Qesrun(std::string(c.text) + "titre " + request->title + "\n"));
        // EstVersDossier 0: the request went to a table window, not to a portfolio.
        EXPECT_EQ(request->mergeOptions.EstVersDossier, 0);
        // Nothing was shown through the test UI while the command ran.
        EXPECT_TRUE(m_ui->shown.empty());
    }
}

// ---- The regrouping page ------------------------------------------------------------------------

// A click on "Effectif" orders the groups by their weights and the members within each group by
// theirs. The weights are the answers to FOYER (the size of the household), through a weighting
// that takes them as they are; the expected order is counted from the response table.
TEST_F(GroupingFromFrameTest, FrequencySortFollowsTheWeightedCountsOfTheQuestion) {
    CRedressement weighting;
    weighting.id = 71;
    weighting.name = "Par foyer";
    // The definition is completed by CObjectifRedressement and stored with
    // MettreAJourRedressement. Setting weightingCode and weightingLabel makes this weighting
    // current, and the table later reports it as weightingName.
    weighting.definition = "6@@0~" + CObjectifRedressement().EcrireDefinition(*m_app, false, 0);
    m_app->MettreAJourRedressement(weighting);
    m_app->weightingCode = weighting.id;
    m_app->weightingLabel = weighting.name;

    // Each code's sum is the total household size of the interviews that gave that answer.
    const std::map<long long, double> byCode = SatisfactionWeights(m_path, "6;1");
    // A code that no interview gave weighs 0 rather than being absent from the expectation.
    const auto weightOf = [&byCode](long long code) {
        const auto found = byCode.find(code);
        return found != byCode.end() ? found->second : 0.0;
    };
    struct Entry {
        std::string label;
        double weight;
        std::vector<Entry> members;
    };
    // A group's weight is the sum of its members' codes: 1 and 2 for Satisfaits, 4 and 5 for
    // Insatisfaits. Code 3 stands alone, with no members.
    std::vector<Entry> groups = {
        {"Satisfaits", weightOf(1) + weightOf(2), {{"Très satisfait", weightOf(1), {}}, {"Plutôt satisfait", weightOf(2), {}}}},
        {"Ni satisfait ni insatisfait", weightOf(3), {}},
        {"Insatisfaits", weightOf(4) + weightOf(5),
         {{"Plutôt insatisfait", weightOf(4), {}}, {"Pas du tout satisfait", weightOf(5), {}}}},
    };
    const auto heavierFirst = [](const Entry& a, const Entry& b) { return a.weight > b.weight; };
    // stable_sort keeps the grouping's order between equal weights, both for the groups and,
    // below, for the members.
    std::stable_sort(groups.begin(), groups.end(), heavierFirst);
    Labels expectedLabels;
    Labels expectedCounts;
    for (Entry& group : groups) {
        std::stable_sort(group.members.begin(), group.members.end(), heavierFirst);
        expectedLabels.push_back(group.label);
        // The cast truncates toward zero, so a weight of 12.7 is expected as "12" on the page and
        // in the table.
        expectedCounts.push_back(std::to_string(static_cast<long long>(group.weight)));
        for (const Entry& member : group.members) {
            expectedLabels.push_back(member.label);
            expectedCounts.push_back(std::to_string(static_cast<long long>(member.weight)));
        }
    }
    // The household sizes make another order than the grouping's.
    ASSERT_NE(expectedLabels, kGroupingOrder);

    Labels shown;
    Labels counts;
    Labels byOrder;
    Select(kGrouped);
    RunAnswered(kTriRegroupement, {Define([&](RequestDialog& dialog) {
                    CListCtrlBarres& list = GroupingList(dialog);
                    // The first Effectif click sorts by weight. The Ordre click must then bring
                    // back the stored order, and the last Effectif click leaves the frequency
                    // order in place for the table made on OK.
                    ClickHeader(list, CListCtrlBarres::kEffectif);
                    shown = Column(list, CListCtrlBarres::kLibelle);
                    counts = Column(list, CListCtrlBarres::kEffectif);
                    ClickHeader(list, CListCtrlBarres::kOrdre);
                    byOrder = Column(list, CListCtrlBarres::kLibelle);
                    ClickHeader(list, CListCtrlBarres::kEffectif);
                })});
    EXPECT_EQ(shown, expectedLabels);
    EXPECT_EQ(counts, expectedCounts);
    EXPECT_EQ(byOrder, kGroupingOrder);
    // The table follows the order of the page.
    const CTableauDoc* table = OnlyTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(RowLabels(*table), expectedLabels);
    // And its counts are the weights of the groups and of their members.
    const CTableau& cells = *table->GetTableau();
    Labels tableCounts;
    // Each data row's count is read from the first column after the row headers.
    for (std::int32_t row = 0; row < cells.DonnerNbLignes(); ++row)
        tableCounts.push_back(
            cells.DonnerTexteCellule(cells.DonnerNbLignesEnTete() + row, cells.DonnerNbColonnesEnTete()));
    EXPECT_EQ(tableCounts, expectedCounts);
    // The table records the weighting made current at the start of the test.
    EXPECT_EQ(table->GetTableau()->GetTraitement()->weightingName, "Par foyer");
}

// The buttons and Alt with the arrows move whole blocks; a move that has nowhere to go leaves the
// list as it was. Each case starts from the grouping's order.
TEST_F(GroupingFromFrameTest, MovesOnThePageTakeWholeGroups) {
    enum How { kUpButton, kDownButton, kAltUp, kAltDown };
    struct Case {
        const char* selected;
        How how;
        Labels after;
    };
    const Labels unchanged = kGroupingOrder;
    // Examples: "Satisfaits" with the down button takes its three rows below the neutral row,
    // while "Plutôt satisfait" with Alt+Up swaps only within its group. The first four cases move
    // a row already at the edge of its group or of the list.
    const std::vector<Case> cases = {
        {"Très satisfait", kUpButton, unchanged},
        {"Plutôt satisfait", kDownButton, unchanged},
        {"Satisfaits", kAltUp, unchanged},
        {"Insatisfaits", kAltDown, unchanged},
        {"Plutôt satisfait", kAltUp,
         {"Satisfaits", "Plutôt satisfait", "Très satisfait", "Ni satisfait ni insatisfait", "Insatisfaits",
          "Plutôt insatisfait", "Pas du tout satisfait"}},
        {"Satisfaits", kDownButton,
         {"Ni satisfait ni insatisfait", "Satisfaits", "Très satisfait", "Plutôt satisfait", "Insatisfaits",
          "Plutôt insatisfait", "Pas du tout satisfait"}},
        {"Insatisfaits", kUpButton,
         {"Satisfaits", "Très satisfait", "Plutôt satisfait", "Insatisfaits", "Plutôt insatisfait",
          "Pas du tout satisfait", "Ni satisfait ni insatisfait"}},
        {"Ni satisfait ni insatisfait", kAltUp,
         {"Ni satisfait ni insatisfait", "Satisfaits", "Très satisfait", "Plutôt satisfait", "Insatisfaits",
          "Plutôt insatisfait", "Pas du tout satisfait"}},
    };
    Select(kGrouped);
    RunAnswered(kTriRegroupement, {Define(
                                       [&cases](RequestDialog& dialog) {
                                           CListCtrlBarres& list = GroupingList(dialog);
                                           LineStyleButtons& buttons = dialog.GetPageRegroupement()->GetButtons();
                                           for (const Case& c : cases) {
                                               SCOPED_TRACE(std::string(c.selected) + " " + std::to_string(c.how));
                                               ClickHeader(list, CListCtrlBarres::kOrdre);
                                               ClickRow(list, c.selected);
                                               // "Up" covers both the button and Alt+Up. Buttons
                                               // get a mouse click, while the arrows are sent to
                                               // the list with Alt held.
                                               const bool up = c.how == kUpButton || c.how == kAltUp;
                                               if (c.how == kUpButton || c.how == kDownButton)
                                                   QTest::mouseClick(up ? &buttons.UpButton() : &buttons.DownButton(),
                                                                     Qt::LeftButton);
                                               else
                                                   QTest::keyClick(&list, up ? Qt::Key_Up : Qt::Key_Down,
                                                                   Qt::AltModifier);
                                               EXPECT_EQ(Column(list, CListCtrlBarres::kLibelle), c.after);
                                               // The moved row stays the selected one.
                                               ASSERT_NE(list.currentItem(), nullptr);
                                               EXPECT_EQ(list.currentItem()->text(0).toStdString(), c.selected);
                                               EXPECT_TRUE(list.currentItem()->isSelected());
                                           }
                                       },
                                       false)});
    EXPECT_TRUE(TableDocuments().empty());
}

// The table made after moves, a new label and a style comes back in its dialog as it was made,
// not as the question's grouping stands, and OK without a change gives the same table again.
TEST_F(GroupingFromFrameTest, EditingAGroupedTableRestoresItsStoredGrouping) {
    // The expected rows after the edits below. Insatisfaits, moved up twice, passes the neutral
    // row and then the Satisfaits block; Pas du tout satisfait goes above its sibling; Satisfaits
    // is renamed Content(e)s.
    const Labels made = {"Insatisfaits", "Pas du tout satisfait", "Plutôt insatisfait", "Content(e)s",
                         "Très satisfait", "Plutôt satisfait", "Ni satisfait ni insatisfait"};
    Labels styled;
    Select(kGrouped);
    RunAnswered(kTriCroiseRegroupement, {Pick("SEXE"), Define([&styled](RequestDialog& dialog) {
                                             CListCtrlBarres& list = GroupingList(dialog);
                                             ClickRow(list, "Insatisfaits");
                                             QTest::keyClick(&list, Qt::Key_Up, Qt::AltModifier);
                                             QTest::keyClick(&list, Qt::Key_Up, Qt::AltModifier);
                                             ClickRow(list, "Pas du tout satisfait");
                                             QTest::keyClick(&list, Qt::Key_Up, Qt::AltModifier);
                                             ClickRow(list, "Satisfaits");
                                             // F2 opens the item editor inside the viewport.
                                             // Ctrl+A selects the old label so the typed text
                                             // replaces it, and Return ends the edit.
                                             QTest::keyClick(&list, Qt::Key_F2);
                                             auto* editor = list.viewport()->findChild<QLineEdit*>();
                                             ASSERT_NE(editor, nullptr);
                                             QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                                             QTest::keyClicks(editor, QStringLiteral("Content(e)s"));
                                             QTest::keyClick(editor, Qt::Key_Return);
                                             // The item view takes the new label once its events are handled.
                                             QApplication::processEvents();
                                             QTest::keyClick(&list, Qt::Key_I, Qt::AltModifier);
                                             ClickRow(list, "Très satisfait");
                                             QTest::keyClick(&list, Qt::Key_U, Qt::AltModifier);
                                             styled = Styles(list);
                                         })});
    CTableauDoc* original = OnlyTable();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(RowLabels(*original), made);
    // The printed text is kept so it can be compared with the table that the reopened dialog
    // makes.
    const std::string before = Printed(*original);
    // The analyst's styles took (the groups come bold from the grouping).
    EXPECT_NE(std::find(styled.begin(), styled.end(), "Content(e)s BI"), styled.end())
        << ::testing::PrintToString(styled);
    EXPECT_NE(std::find(styled.begin(), styled.end(), "Très satisfait U"), styled.end());

    Labels shown;
    // kRetourDefinition reopens the definition of the only table. The step only reads the styles,
    // so the dialog is accepted without a change.
    RunAnswered(CTableauDoc::kRetourDefinition, {Define([&shown](RequestDialog& dialog) {
                    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tri croisé avec regroupement"));
                    shown = Styles(GroupingList(dialog));
                })});
    EXPECT_EQ(shown, styled);
    const CTableauDoc* edited = OnlyTable();
    ASSERT_NE(edited, nullptr);
    // Only one table remains and it is not the original, so the dialog made a new document in its
    // place.
    EXPECT_NE(edited, original);
    EXPECT_EQ(Printed(*edited), before);
}

// Cancel, at any step, leaves the questionnaire file as it was and opens no table.
TEST_F(GroupingFromFrameTest, CancelLeavesTheQuestionnaireFileAsItWas) {
    // The hash is taken before any dialog, so a write to the questionnaire file by any of the
    // three runs below would change it.
    const std::uint64_t before = FileHash(m_path);
    Select(kGrouped);
    // First path: the regrouping page after a move and a sort, closed without a table.
    RunAnswered(kTriRegroupement, {Define(
                                       [](RequestDialog& dialog) {
                                           CListCtrlBarres& list = GroupingList(dialog);
                                           ClickRow(list, "Insatisfaits");
                                           QTest::keyClick(&list, Qt::Key_Up, Qt::AltModifier);
                                           ClickHeader(list, CListCtrlBarres::kEffectif);
                                       },
                                       false)});
    // Second path: the cross command's picker answered with REGION, then its dialog closed without
    // a table.
    RunAnswered(kTriCroiseRegroupement, {Pick("REGION"), Define([](RequestDialog&) {}, false)});
    // Third path: the picker itself is rejected, so no request dialog opens.
    RunAnswered(kTriCroiseRegroupement, {[](QDialog& picker) { picker.reject(); }});
    EXPECT_TRUE(TableDocuments().empty());
    EXPECT_EQ(FileHash(m_path), before);
}

// A grouped table leaves the next flat table of the grouped question its own choices: its lines
// are groups, not the question's modalities, and it has no Total line to untick.
TEST_F(GroupingFromFrameTest, AGroupedTableLeavesTheNextFlatTableItsChoices) {
    // Opens the flat table's dialog on the current selection, collects the ticked rows of its
    // first line page, and closes it without a table.
    const auto flatChoices = [this] {
        Labels ticked;
        RunAnswered(kTriSimple, {Define(
                                    [&ticked](RequestDialog& dialog) {
                                        const QTreeWidget& list = dialog.GetPageLignes(0)->GetList();
                                        for (int row = 0; row < list.topLevelItemCount(); ++row)
                                            if (list.topLevelItem(row)->checkState(0) == Qt::Checked)
                                                ticked.push_back(list.topLevelItem(row)->text(0).toStdString());
                                    },
                                    false)});
        return ticked;
    };
    Select(kGrouped);
    const Labels fresh = flatChoices();
    // A fresh flat table of the grouped question ticks its three top-level rows and Total, and
    // none of the member modalities.
    EXPECT_EQ(fresh, (Labels{"Satisfaits", "Ni satisfait ni insatisfait", "Insatisfaits", "Total"}));
    RunAnswered(kTriRegroupement, {Define([](RequestDialog& dialog) {
                    CListCtrlBarres& list = GroupingList(dialog);
                    ClickRow(list, "Très satisfait");
                    // Alt+Down moves the member in the grouped table's dialog only. The flat
                    // dialog opened afterwards must show the same ticks as before.
                    QTest::keyClick(&list, Qt::Key_Down, Qt::AltModifier);
                })});
    // The grouped request must really have made its table for the comparison that follows to mean
    // anything.
    ASSERT_EQ(TableDocuments().size(), 1u);
    EXPECT_EQ(flatChoices(), fresh);
}

} // namespace
