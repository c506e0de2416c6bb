// "Edition/Créer une variable...", "Modifier..." and the deletion of a computed question, driven
// as the analyst drives them on a copy of the demo: each variable is built, shown in the tree, and
// its cross table with SEXE counts what SQL counts on the raw response tables.
#include "MorvaneAppTestSupport.h"
#include "app/ChampEtude.h"
#include "app/IdName.h"
#include "app/ModaliteEtendue.h"
#include "app/Recodage.h"
#include "app/StringTable.h"
#include "recodes/EnregistrerRecodage.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/StockageChampsEtude.h"
#include "gui/recodes/ChampEtudeDlg.h"
#include "gui/requests/SelQuestionDlg.h"
#include "framework/MultiTree.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tools/qesrun/TablePrinter.h"
#include "tools/screenshot/ModalAnswers.h"
#include "support/PrintedGrid.h"
#include "gui/requests/ProfilModalitesDlg.h"
#include "gui/requests/SelectionProfilDlg.h"
#include "gui/variables/CalCalculMultivariePage.h"
#include "gui/variables/CalCroisementPage.h"
#include "gui/variables/CalDictionnairePage.h"
#include "gui/variables/CalDureesPage.h"
#include "gui/variables/CalProfilPage.h"
#include "gui/variables/CalRedressementPage.h"
#include "gui/variables/CalSuperpositionPage.h"
#include "gui/variables/LabelledItemTree.h"
#include "recodes/EditionRedressement.h"
#include "recodes/ObjectifRedressement.h"
#include "app/Redressement.h"
#include "app/VecteurPoids.h"
#include "tabulation/MoteurTableau.h"
#include "gui/variables/CalExpressionPage.h"
#include "gui/variables/CalInfosGeneralesPage.h"
#include "gui/variables/CalListeChampsPage.h"
#include "gui/variables/CalQuestionFiltreePage.h"
#include "gui/variables/CalScriptPanneau.h"
#include "gui/variables/CreerVariableDlg.h"
#include "gui/variables/CodagePostalPage.h"
#include "variables/CodagePostal.h"
#include "variables/ConstructionVariable.h"
#include "app/Registre.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "variables/SuperpositionSources.h"
#include "variables/VariableCalculee.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <sstream>

namespace {

using shell_test::MorvaneAppTest;
using Counts = std::map<std::pair<std::string, std::string>, long long>;

// Command id that Drive runs to open the dialog titled "Créer une variable" on a new variable, as
// Dialog checks. kModifier opens the same dialog on the question selected in the tree, and the
// tests check it is enabled after Select.
constexpr unsigned kCreer = 32822;
constexpr unsigned kModifier = 32803;

// Reads the first column of the first row of a query on a fresh read-only connection, so it sees
// what the application has written to the copy so far. It returns -1 and records a non-fatal
// failure when the query cannot be prepared or yields no row, so a broken query never passes as a
// count of 0.
long long Scalar(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    long long value = -1;
    sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // A query that prepares but gives no row also lands in the failure branch. An aggregate such
    // as count(*) always gives one row, so only plain selects can end up there.
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    else
        ADD_FAILURE() << sqlite3_errmsg(connection) << " in " << sql;
    // Released on both paths. Finalizing a null statement is a no-op in SQLite, so a failed
    // prepare needs no special case.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return value;
}

// The variable's table as v joined to the interviews' first table as s, record by record.
std::string Joined(const CQuestionEtendue& variable) {
    // Example: a variable stored in response table 3 gives "VEL Reponse3" AS v JOIN "VEL Reponse1"
    // AS s USING (Cle1). Conditions can then mix the variable's column (alias v) with the raw
    // answers of the same interview (alias s). Records of either table with no match on Cle1 drop
    // out of the join.
    return "\"VEL Reponse" + std::to_string(variable.responseTable) + "\" AS v JOIN \"VEL Reponse1\" AS s USING (Cle1)";
}

// The column of a question's first answer: its code followed by ";1", quoted, behind the alias.
// Example: code 12 in table "s" gives s."12;1". Callers that strip the first two characters rely
// on the default alias being one letter plus a dot.
std::string Field(const CQuestionEtendue& question, const char* table = "v") {
    return std::string(table) + ".\"" + std::to_string(question.code) + ";1\"";
}

// Maps each modality with a positive code to its short caption. Codes of zero or below are left
// out, so SqlCounts compares only the positive codes. Two modalities with the same code keep the
// later caption.
std::map<std::int32_t, std::string> CaptionsByCode(CQuestionEtendue& question) {
    std::vector<std::unique_ptr<CModaliteEtendue>> modalities;
    question.DonnerModalites(modalities, true);
    std::map<std::int32_t, std::string> captions;
    for (const auto& modality : modalities)
        if (modality->code > 0)
            captions[modality->code] = modality->GetShortCaption();
    return captions;
}

// Answers a question picker. The shown dialog must be a CSelQuestionDlg, and exactly one item
// anywhere in its tree must carry the name; that item is made current and the dialog accepted. A
// failed assertion returns early, and ClickAnswering then rejects the dialog still open.
void PickInTree(QDialog& shown, const char* name) {
    auto* picker = qobject_cast<CSelQuestionDlg*>(&shown);
    ASSERT_NE(picker, nullptr);
    const QList<QTreeWidgetItem*> found =
        picker->GetTree().findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << name;
    picker->GetTree().setCurrentItem(found.front());
    picker->accept();
}

// The first column of every row of a query, joined by commas ("" for Null).
std::string Texts(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    std::string joined;
    sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(connection) << " in " << sql;
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        joined += (text != nullptr ? reinterpret_cast<const char*>(text) : "") + std::string(",");
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return joined;
}

// Writes to the copy through its own read-write connection, behind the application. The tests that
// use it then call OublierDonneesQuestion on the questions whose columns they changed, before they
// ask for a recalculation.
void Execute(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    // An ASSERT, so that a copy that cannot be opened stops here instead of passing a null
    // connection to sqlite3_exec.
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message != nullptr ? message : "") << " in " << sql;
    // sqlite3_free accepts the null that a successful statement leaves in `message`.
    sqlite3_free(message);
    sqlite3_close(connection);
}

// A hash of the file's bytes.
std::size_t Bytes(const std::string& path) {
    // Compared before and after a refused creation, to show that nothing was written to the
    // questionnaire file.
    std::ifstream file(path, std::ios::binary);
    return std::hash<std::string>{}(std::string(std::istreambuf_iterator<char>(file), {}));
}

// A cell the printed table does not show reads as 0, so a row expected at zero passes when the
// program leaves it out.
long long CountOf(const Counts& counts, const std::string& row, const std::string& column) {
    const auto found = counts.find({row, column});
    return found == counts.end() ? 0 : found->second;
}

// Clicks a button that opens a dialog of its own, answered by `step` as soon as it shows. The
// answers of the dialog the button sits in cannot reach it: a timer does not fire again while
// its own handler runs.
void ClickAnswering(QPushButton& button, const std::function<void(QDialog&)>& step) {
    // The timer fires inside the nested event loop of the modal dialog that click() opens, because
    // click() does not return until that dialog closes. The check against button.window() skips
    // the dialog the button sits in while it is still the active modal widget. `answered` makes
    // `step` run at most once. If `step` leaves the dialog open, for instance after a failed
    // assertion, the dialog is rejected so that click() returns.
    bool answered = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (answered || shown == nullptr || shown == button.window())
            return;
        answered = true;
        step(*shown);
        if (shown->isVisible())
            shown->reject();
    });
    // Started before the click: once click() blocks in the new dialog, only timers already running
    // can reach it. An interval of 0 fires on each pass of the event loop.
    timer.start(0);
    button.click();
    // Fails when the button opened no dialog of its own.
    EXPECT_TRUE(answered);
}

// Each test starts the application on its own copy of the demo, which is removed on teardown. The
// helpers read the same cells twice, once through the program's cross tables and once by SQL on
// the copy, so each count is checked along two separate paths.
class CreateVariableTest : public MorvaneAppTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        // Named after the running test, e.g. "variables-OkWithoutAKindAsksToChooseOne.qes", so no
        // two tests share a file.
        m_copy = s_folder / ("variables-" +
                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".qes");
        // overwrite_existing replaces a copy that an earlier run left behind.
        std::filesystem::copy_file(DemoPath(), m_copy, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Start(m_copy.string()));
    }
    void TearDown() override {
        MorvaneAppTest::TearDown();
        std::filesystem::remove(m_copy);
    }

    std::string Path() const { return m_copy.string(); }

    // Exact, recursive match on the questionnaire view. A question nested under a group is found,
    // but a name that is only part of a caption is not.
    bool InTree(const std::string& name) const {
        return !Frame()
                    .GetQuestionnaireView()
                    ->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchRecursive)
                    .isEmpty();
    }

    // Runs the command; the first step gets the creation dialog, the others the dialogs it opens.
    void Drive(unsigned command, std::vector<ModalAnswers::Step> steps) {
        const std::size_t count = steps.size();
        ModalAnswers answers(std::move(steps));
        EXPECT_TRUE(Run(command));
        EXPECT_EQ(answers.Answered(), count);
        EXPECT_EQ(answers.Unexpected(), 0);
    }

    // Checks type and title with non-fatal expectations, so a mismatch is reported inside the step
    // that received the dialog.
    static CCreerVariableDlg& Dialog(QDialog& shown) {
        auto* dialog = qobject_cast<CCreerVariableDlg*>(&shown);
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Créer une variable");
        return *dialog;
    }

    // Typed as the analyst types it; QTest types ASCII only, so a label with accents is set whole.
    static void TypeLabel(CCreerVariableDlg& dialog, const QString& label) {
        dialog.LibelleEdit().selectAll();
        const bool ascii = std::all_of(label.begin(), label.end(), [](QChar c) { return c.unicode() < 128; });
        if (ascii)
            QTest::keyClicks(&dialog.LibelleEdit(), label);
        else
            dialog.LibelleEdit().setText(label);
    }

    // The cells of the cross table "question x SEXE" that the program computes, by captions.
    Counts ProgramCounts(const std::string& question) {
        CExecuteurTraitement executor(*m_app);
        executor.Executer(Request("type tri-croise\nlignes " + question + "\ncolonnes SEXE\ncalculs 0\n"));
        auto tables = executor.TakeTableaux();
        EXPECT_EQ(tables.size(), 1u);
        Counts counts;
        if (tables.empty())
            return counts;
        std::ostringstream out;
        qesrun::TablePrinter::Print(*tables.front(), out);
        m_printed = out.str();
        const std::vector<std::vector<std::string>> grid = PrintedGrid(m_printed);
        // Title, base, the column captions, then one row per modality (the names of the
        // calculations stand on a row of their own, without caption, when there are several).
        const auto& header = grid.at(2);
        // Starts at row 3, after title, base and captions. grid.at(2) above throws when the grid
        // has fewer than three rows. Cells whose row caption, column caption or value is empty are
        // skipped.
        for (std::size_t r = 3; r < grid.size(); ++r)
            for (std::size_t c = 1; c < header.size() && c < grid[r].size(); ++c)
                if (!grid[r][0].empty() && !header[c].empty() && !grid[r][c].empty())
                    counts[{grid[r][0], header[c]}] = std::stoll(grid[r][c]);
        return counts;
    }

    // The same cells counted by SQL on the raw response tables, for the real modalities of both.
    Counts SqlCounts(CQuestionEtendue& variable) {
        CQuestionEtendue& sex = QuestionNamed("SEXE");
        Counts counts;
        for (const auto& [rowCode, rowCaption] : CaptionsByCode(variable))
            for (const auto& [columnCode, columnCaption] : CaptionsByCode(sex)) {
                const std::string sql = "SELECT count(*) FROM " + Joined(variable) + " WHERE " + Field(variable) +
                                        " = " + std::to_string(rowCode) + " AND " + Field(sex, "s") + " = " +
                                        std::to_string(columnCode);
                counts[{rowCaption, columnCaption}] = Scalar(Path(), sql);
            }
        return counts;
    }

    // Each SQL cell must appear in the program's table with the same count. Cells the program
    // shows beyond them, such as rows for codes of zero or below, are not checked. The total above
    // zero keeps a variable whose cells all count 0 from passing.
    void ExpectCountsAgree(const std::string& name) {
        CQuestionEtendue& variable = QuestionNamed(name);
        const Counts program = ProgramCounts(name);
        const Counts sql = SqlCounts(variable);
        // An ASSERT, so that a variable with no positive modality cannot pass with nothing
        // compared.
        ASSERT_FALSE(sql.empty());
        long long total = 0;
        for (const auto& [cell, count] : sql) {
            SCOPED_TRACE(cell.first + " x " + cell.second);
            const auto found = program.find(cell);
            ASSERT_NE(found, program.end()) << m_printed;
            EXPECT_EQ(found->second, count);
            total += count;
        }
        EXPECT_GT(total, 0);
    }

    // Saves a study field defined by a formula and returns the id the save assigns. A failed save
    // is reported, but the test goes on with whatever id the field holds.
    std::int32_t StoreField(const std::string& name, const std::string& formula) {
        CChampEtude field;
        field.name = name;
        field.complexCondition = true;
        field.complexConditionText = formula;
        std::string error;
        EXPECT_TRUE(EnregistrerChampEtude(field, *m_app, error)) << error;
        return field.id;
    }

    // The interviews of the study field, as the base of a flat table of SEXE under it.
    double InterviewsOfField(const std::string& field) {
        CExecuteurTraitement executor(*m_app);
        executor.Executer(Request("type tri-simple\nlignes SEXE\nchamp " + field + "\ncalculs 0\n"));
        auto tables = executor.TakeTableaux();
        EXPECT_EQ(tables.size(), 1u) << ::testing::PrintToString(m_ui->ShownTexts());
        return tables.empty() ? -1.0 : tables.front()->base;
    }

    // The interviews whose age, in the raw answers, meets the condition.
    long long InterviewsAged(const std::string& condition) const {
        return Scalar(Path(), "SELECT count(*) FROM \"VEL Reponse1\" WHERE \"2;1\" " + condition);
    }

    // The program's cells of "question x SEXE" against the hand counts, row by row; a row given no
    // count must not be in the table.
    void ExpectCounts(const std::string& question, const std::map<std::string, std::pair<long long, long long>>& rows,
                      const std::vector<std::string>& absent = {}) {
        const Counts program = ProgramCounts(question);
        for (const auto& [row, counts] : rows) {
            SCOPED_TRACE(row);
            EXPECT_EQ(CountOf(program, row, "Homme"), counts.first) << m_printed;
            EXPECT_EQ(CountOf(program, row, "Femme"), counts.second) << m_printed;
        }
        for (const std::string& row : absent)
            EXPECT_EQ(program.count({row, "Homme"}), 0u) << row << "\n" << m_printed;
    }

    // The questionnaire file the application runs on. SetUp sets it and TearDown removes it,
    // including for the fixtures below that build the file themselves.
    std::filesystem::path m_copy;
    std::string m_printed; // the last cross table, shown when a count disagrees
};

TEST_F(CreateVariableTest, ANewVariableOpensWithNoKindChosenAndTheKindsToComeDisabled) {
    // Built directly, not through the command, so that its state is read before anything is
    // clicked.
    CCreerVariableDlg dialog(*m_app, &Frame());
    EXPECT_EQ(dialog.PanneauVisible(), nullptr);
    // The kinds whose buttons must be enabled. Every other button among the kNombreTypes must be
    // disabled, and no button may start checked.
    const std::vector<std::int16_t> enabled = {CVariableCalculee::kCroisement,     CVariableCalculee::kChampsEtude,
                                               CVariableCalculee::kScript,         CVariableCalculee::kCodagePostal,
                                               CVariableCalculee::kInfosGenerales, CVariableCalculee::kQuestionFiltree,
                                               CVariableCalculee::kSuperposition,  CVariableCalculee::kProfil,
                                               CVariableCalculee::kRedressement,   CVariableCalculee::kDureesSaisie,
                                               CVariableCalculee::kDictionnaire};
    for (int index = 0; index < CCreerVariableDlg::kNombreTypes; ++index) {
        // TypeDuBouton maps a button's index to the kind it creates, so the check follows kinds
        // rather than button order.
        const std::int16_t kind = CCreerVariableDlg::TypeDuBouton(index);
        SCOPED_TRACE(dialog.Bouton(index).text().toStdString());
        EXPECT_FALSE(dialog.Bouton(index).isChecked());
        const bool offered = std::find(enabled.begin(), enabled.end(), kind) != enabled.end();
        EXPECT_EQ(dialog.Bouton(index).isEnabled(), offered);
    }
    // Choosing a kind shows its page, another kind replaces it.
    dialog.Bouton(2).click();
    // Button 2 gives the script page and button 0 the crossing page: the indices the other tests
    // click.
    EXPECT_EQ(dialog.PanneauVisible(), dialog.Panneau(CVariableCalculee::kScript));
    dialog.Bouton(0).click();
    EXPECT_EQ(dialog.PanneauVisible(), dialog.Panneau(CVariableCalculee::kCroisement));
}

TEST_F(CreateVariableTest, LabelsAreCheckedBeforeAnythingIsBuilt) {
    // Taken first, because neither a refused label nor the cut label may add a question.
    const int questions = m_app->DonnerNbreQuestions();
    struct Case {
        const char* label;
        int message;
    };
    // An empty label and the name of an existing question, each paired with the message it must
    // raise.
    const Case cases[] = {{"", StringTable::kEntrerUnLibelle}, {"SEXE", StringTable::kLibelleDejaUtilise}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared so that front() is the message of this case.
        m_ui->shown.clear();
        Drive(kCreer, {[&](QDialog& shown) {
                  CCreerVariableDlg& dialog = Dialog(shown);
                  TypeLabel(dialog, QString::fromUtf8(c.label));
                  dialog.Bouton(2).click();
                  // A valid script is typed, so only the label can be the reason for the refusal.
                  QTest::keyClicks(&static_cast<CCalScriptPanneau*>(dialog.PanneauVisible())->Page(), "??AGE?? * 2");
                  dialog.OkButton().click();
                  // The refusal leaves the dialog open; Cancel then closes it so the command
                  // returns.
                  EXPECT_TRUE(dialog.isVisible());
                  dialog.AnnulerButton().click();
              }});
        ASSERT_FALSE(m_ui->shown.empty());
        EXPECT_EQ(m_ui->shown.front().message.id, c.message);
    }
    // A label of 51 characters is cut at 50 by the edit.
    CCreerVariableDlg dialog(*m_app, &Frame());
    // Fifty-one key clicks, one more than the edit takes.
    QTest::keyClicks(&dialog.LibelleEdit(), QString(51, QLatin1Char('x')));
    EXPECT_EQ(dialog.LibelleEdit().text().size(), 50);
    EXPECT_EQ(m_app->DonnerNbreQuestions(), questions);
}

// OK with a label and no kind chosen says to choose one; the dialog stays open, nothing built.
TEST_F(CreateVariableTest, OkWithoutAKindAsksToChooseOne) {
    const int questions = m_app->DonnerNbreQuestions();
    m_ui->shown.clear();
    Drive(kCreer, {[](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              TypeLabel(dialog, QStringLiteral("SANS_TYPE"));
              dialog.OkButton().click();
              EXPECT_TRUE(dialog.isVisible());
              // After the refusal, focus goes to the first kind button.
              EXPECT_EQ(dialog.focusWidget(), &dialog.Bouton(0));
              dialog.AnnulerButton().click();
          }});
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown.front().message.id, StringTable::kChoisirTypeVariable);
    // The text shown is checked as well as the message id.
    EXPECT_EQ(m_ui->ShownTexts(), std::vector<std::string>{"Vous devez choisir un type de variable..."});
    EXPECT_EQ(m_app->DonnerNbreQuestions(), questions);
}

TEST_F(CreateVariableTest, AScriptVariableIsCreatedChangedAndDeleted) {
    Drive(kCreer, {[](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              // The accented label goes through setText inside TypeLabel.
              TypeLabel(dialog, QStringLiteral("Âge double"));
              dialog.Bouton(2).click();
              QTest::keyClicks(&static_cast<CCalScriptPanneau*>(dialog.PanneauVisible())->Page(), "??AGE?? * 2");
              dialog.OkButton().click();
          }});
    ASSERT_TRUE(InTree("Âge double"));
    CQuestionEtendue& variable = QuestionNamed("Âge double");
    // Kept to show that the change below leaves the question's code as it was.
    const std::int32_t code = variable.code;
    // Counts the interviews whose stored value differs from the age (s."2;1") times the factor. IS
    // NOT compares NULL as a value: a missing value on one side only counts as wrong, while two
    // NULLs match. `variable` is captured by reference, so after the change the lambda reads the
    // same question.
    const auto wrong = [&](int factor) {
        return Scalar(Path(), "SELECT count(*) FROM " + Joined(variable) + " WHERE " + Field(variable) +
                                  " IS NOT s.\"2;1\" * " + std::to_string(factor));
    };
    // count() on a column skips NULLs. Equality with the number of interviews therefore means
    // every interview received a value.
    EXPECT_EQ(Scalar(Path(), "SELECT count(" + Field(variable) + ") FROM " + Joined(variable)),
              m_app->DonnerNbreInterviews());
    EXPECT_EQ(wrong(2), 0);

    Select("Âge double");
    ASSERT_TRUE(IsEnabled(kModifier));
    Drive(kModifier, {[](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              // The reopened dialog shows the stored kind and script text.
              EXPECT_TRUE(dialog.Bouton(2).isChecked());
              auto& page = static_cast<CCalScriptPanneau*>(dialog.PanneauVisible())->Page();
              EXPECT_EQ(page.GetText(), "??AGE?? * 2");
              page.selectAll();
              QTest::keyClicks(&page, "??AGE?? * 3");
              TypeLabel(dialog, QStringLiteral("Âge triple"));
              dialog.OkButton().click();
          }});
    // The change keeps the question's code.
    EXPECT_EQ(variable.code, code);
    EXPECT_TRUE(InTree("Âge triple"));
    EXPECT_EQ(wrong(3), 0);

    Select("Âge triple");
    // The Delete key in the questionnaire view deletes the question. processEvents lets the queued
    // work of the deletion run before the checks.
    QTest::keyClick(Frame().GetQuestionnaireView(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_FALSE(InTree("Âge triple"));
    EXPECT_EQ(m_app->TrouverQuestionParNom("Âge triple"), nullptr);
    // The table "MFW Variable" is expected to be empty once the only variable made in this test is
    // deleted.
    EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM \"MFW Variable\""), 0);
}

TEST_F(CreateVariableTest, ACrossingOfTwoQuestionsCountsAsTheRawAnswers) {
    Drive(kCreer, {[](QDialog& shown) {
                       CCreerVariableDlg& dialog = Dialog(shown);
                       TypeLabel(dialog, QStringLiteral("SEXE_TRANCHE"));
                       dialog.Bouton(0).click();
                       auto* page = static_cast<CCalCroisementPage*>(dialog.PanneauVisible());
                       // Each question button opens a picker that ClickAnswering answers. The
                       // order makes SEXE the first source and TRANCHE the second.
                       ClickAnswering(page->QuestionButton(0), [](QDialog& picker) { PickInTree(picker, "SEXE"); });
                       ClickAnswering(page->QuestionButton(1), [](QDialog& picker) { PickInTree(picker, "TRANCHE"); });
                       // Homme and Femme by five age bands, the not asked grouped.
                       EXPECT_EQ(page->Arbre().topLevelItemCount(), 11);
                       dialog.OkButton().click();
                   }});
    ASSERT_TRUE(InTree("SEXE_TRANCHE"));
    ExpectCountsAgree("SEXE_TRANCHE");
}

TEST_F(CreateVariableTest, AQuestionFilteredByAStudyFieldCountsAsTheRawAnswers) {
    // The study field the variable is filtered by. It is saved before the dialog opens, so that
    // the field dialog can offer it.
    CChampEtude women;
    women.name = "Femmes";
    women.complexCondition = true;
    women.complexConditionText = "??SEXE?? = 2";
    std::string error;
    ASSERT_TRUE(EnregistrerChampEtude(women, *m_app, error)) << error;
    Drive(kCreer, {[](QDialog& shown) {
                       CCreerVariableDlg& dialog = Dialog(shown);
                       TypeLabel(dialog, QStringLiteral("REGION_FEMMES"));
                       // Button 12 gives the filtered-question page.
                       dialog.Bouton(12).click();
                       auto* page = static_cast<CCalQuestionFiltreePage*>(dialog.PanneauVisible());
                       ClickAnswering(page->QuestionButton(), [](QDialog& picker) { PickInTree(picker, "REGION"); });
                       // The field dialog is answered by choosing "Femmes" in its combo and
                       // pressing its OK.
                       ClickAnswering(page->ChampButton(), [](QDialog& fieldDialog) {
                           auto* fields = qobject_cast<CChampEtudeDlg*>(&fieldDialog);
                           ASSERT_NE(fields, nullptr);
                           fields->NameCombo().setCurrentIndex(fields->NameCombo().findText("Femmes"));
                           fields->OkButton().click();
                       });
                       EXPECT_EQ(page->ChampLabel().text(), "Femmes");
                       dialog.OkButton().click();
                   }});
    ASSERT_TRUE(InTree("REGION_FEMMES"));
    ExpectCountsAgree("REGION_FEMMES");
    // Not one man keeps a region.
    CQuestionEtendue& variable = QuestionNamed("REGION_FEMMES");
    // "1;1" holds SEXE in the raw answers, and code 1 is Homme: no man may keep a positive code in
    // the filtered variable.
    EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM " + Joined(variable) + " WHERE s.\"1;1\" = 1 AND " +
                                 Field(variable) + " > 0"),
              0);
}

TEST_F(CreateVariableTest, TheCompletionOfTheInterviewsCountsAsTheRawRecords) {
    Drive(kCreer, {[](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              TypeLabel(dialog, QStringLiteral("COMPLETE"));
              // Button 11 gives the general-information page; its button 6 gives the completion
              // chosen here.
              dialog.Bouton(11).click();
              static_cast<CCalInfosGeneralesPage*>(dialog.PanneauVisible())->Bouton(6).click();
              dialog.OkButton().click();
          }});
    ASSERT_TRUE(InTree("COMPLETE"));
    ExpectCountsAgree("COMPLETE");
    CQuestionEtendue& variable = QuestionNamed("COMPLETE");
    // "Oui" (code 1) exactly where the record says completed.
    EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM " + Joined(variable) + " WHERE (" + Field(variable) +
                                 " = 1) <> (coalesce(s.Completed, 0) <> 0)"),
              0);
}


// "Edition/Recalculer toutes les variables" after the first interviews changed their age and
// region: the variables made from those answers follow them; the one made from the interviews'
// completion stays as it was; the script naming a question renamed since is reported once and
// keeps its old answers.
TEST_F(CreateVariableTest, RecalculatingAllVariablesFollowsTheChangedAnswersAndReportsTheOneThatFails) {
    // Builds a variable straight from its parts, without the dialog. nullptr as the second
    // argument makes a new question; another test passes an existing one to build it again.
    const auto build = [&](PartiesVariable parts) {
        Message error;
        CQuestionEtendue* built = CConstructionVariable::Construire(*m_app, nullptr, parts, error);
        EXPECT_NE(built, nullptr) << StringTable::Format(error);
        return built;
    };
    // Fills the parts of one variable; themes default to an empty list.
    const auto parts = [](const char* label, std::int16_t kind, const char* definition, const char* themes = "") {
        PartiesVariable p;
        p.label = label;
        p.kind = kind;
        p.definition = definition;
        p.themes = themes;
        return p;
    };
    CQuestionEtendue* older = build(parts("AGE_PLUS_UN", CVariableCalculee::kScript, "??AGE?? + 1"));
    // The crossing's definition string is passed as stored. The checks below expect its code 1 to
    // hold men of region 1 and its code 2 women of region 2, the two themes naming them.
    PartiesVariable crossing = parts("SEXE_REGION", CVariableCalculee::kCroisement, "0;0@|1;1@|",
                                     "Homme francilien|Femme du Nord-Est|");
    // The sources are given as question objects, not by name.
    crossing.source1 = &QuestionNamed("SEXE");
    crossing.source2 = &QuestionNamed("REGION");
    CQuestionEtendue* crossed = build(crossing);
    CQuestionEtendue* regionScript = build(parts("REGION_SCRIPT", CVariableCalculee::kScript, "??REGION?? + 0"));
    // Built from the general information of the interviews. It is expected unchanged by the update
    // below, which touches only answer columns.
    CQuestionEtendue* completion = build(parts("COMPLET", CVariableCalculee::kInfosGenerales, "7"));
    // A single ASSERT after all four builds, so each failed build is reported before the test
    // stops.
    ASSERT_TRUE(older && crossed && regionScript && completion);
    // Values ordered by Cle1, so the strings taken before and after compare record by record.
    const auto stored = [&](const CQuestionEtendue& variable) {
        return Texts(Path(), "SELECT " + Field(variable) + " FROM \"VEL Reponse" +
                                 std::to_string(variable.responseTable) + "\" AS v ORDER BY Cle1");
    };
    const std::string crossedBefore = stored(*crossed);
    const std::string regionBefore = stored(*regionScript);
    const std::string completionBefore = stored(*completion);

    // For the 20 first interviews by Cle1, the age rises by 10 and the region moves on by one
    // within 1 to 5: 3 becomes 4 and 5 becomes 1. A NULL region stays NULL, since NULL % 5 is
    // NULL.
    Execute(Path(), "UPDATE \"VEL Reponse1\" SET \"2;1\" = \"2;1\" + 10, \"4;1\" = 1 + (\"4;1\" % 5) "
                    "WHERE Cle1 IN (SELECT Cle1 FROM \"VEL Reponse1\" ORDER BY Cle1 LIMIT 20)");
    // The data were changed behind the application.
    for (const char* name : {"AGE", "REGION"})
        m_app->OublierDonneesQuestion(QuestionNamed(name));
    QuestionNamed("REGION").name = "ZONE";

    m_ui->shown.clear();
    // One message naming only REGION_SCRIPT: the other three variables are recalculated without
    // complaint.
    ASSERT_TRUE(Run(32903));
    ASSERT_EQ(m_ui->shown.size(), 1u) << ::testing::PrintToString(m_ui->ShownTexts());
    EXPECT_EQ(m_ui->shown.front().message.id, StringTable::kRecalculImpossible);
    EXPECT_EQ(m_ui->shown.front().message.arguments, std::vector<std::string>{"REGION_SCRIPT"});

    // AGE_PLUS_UN follows the raised ages.
    EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM " + Joined(*older) + " WHERE " + Field(*older) +
                                 " IS NOT s.\"2;1\" + 1"),
              0);
    // The crossing's stored values changed along with the regions.
    EXPECT_NE(stored(*crossed), crossedBefore);
    // Each modality of the crossing must hold as many interviews as the raw condition on sex and
    // new region.
    for (const auto& [code, where] : std::map<int, std::string>{{1, "s.\"1;1\" = 1 AND s.\"4;1\" = 1"},
                                                                {2, "s.\"1;1\" = 2 AND s.\"4;1\" = 2"}}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM " + Joined(*crossed) + " WHERE " + Field(*crossed) + " = " +
                                     std::to_string(code)),
                  Scalar(Path(), "SELECT count(*) FROM " + Joined(*crossed) + " WHERE " + where));
    }
    // The failing script keeps both its stored answers and its definition text.
    EXPECT_EQ(stored(*regionScript), regionBefore);
    EXPECT_EQ(regionScript->GetQuestionCalculee()->definition, "??REGION?? + 0");
    // The completion variable reads nothing the update changed.
    EXPECT_EQ(stored(*completion), completionBefore);
}

// A study field counts the answers its variable holds now: after the variable is built again from
// another script, and after "Recalculer toutes les variables" follows the variable it is made
// from, the field counts what a field made afresh counts, never the weights of the first answers.
TEST_F(CreateVariableTest, AStudyFieldFollowsTheVariableItReadsWhenItIsBuiltAgain) {
    // BASE is built directly, so that it can be built again below from another script.
    PartiesVariable base;
    base.label = "BASE";
    base.kind = CVariableCalculee::kScript;
    base.definition = "??AGE??";
    Message error;
    CQuestionEtendue* made = CConstructionVariable::Construire(*m_app, nullptr, base, error);
    ASSERT_NE(made, nullptr) << StringTable::Format(error);
    // VAGE reads BASE, itself a variable, and the field below reads VAGE.
    Drive(kCreer, {[](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              TypeLabel(dialog, QStringLiteral("VAGE"));
              dialog.Bouton(2).click();
              QTest::keyClicks(&static_cast<CCalScriptPanneau*>(dialog.PanneauVisible())->Page(), "??BASE??");
              dialog.OkButton().click();
          }});
    ASSERT_TRUE(InTree("VAGE"));
    StoreField("Seniors", "??VAGE?? >= 50");
    // Ages from 50 to 79 must exist; without them the counts at 50 and at 80 could not tell the
    // two states apart.
    ASSERT_GT(InterviewsAged(">= 50"), InterviewsAged(">= 80"));
    EXPECT_EQ(InterviewsOfField("Seniors"), InterviewsAged(">= 50"));

    Select("VAGE");
    // VAGE becomes BASE minus 30, so VAGE >= 50 now means age >= 80.
    Drive(kModifier, {[](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              auto& page = static_cast<CCalScriptPanneau*>(dialog.PanneauVisible())->Page();
              page.selectAll();
              QTest::keyClicks(&page, "??BASE?? - 30");
              dialog.OkButton().click();
          }});
    StoreField("Seniors encore", "??VAGE?? >= 50");
    // A field saved after the change and the field saved before it must count the same.
    EXPECT_EQ(InterviewsOfField("Seniors encore"), InterviewsAged(">= 80"));
    EXPECT_EQ(InterviewsOfField("Seniors"), InterviewsAged(">= 80"));

    // BASE ten years on: VAGE keeps its answers until it is recalculated.
    base.definition = "??AGE?? + 10";
    // Passing `made` builds BASE again in place. VAGE has not been recalculated, so it still holds
    // age minus 30.
    ASSERT_NE(CConstructionVariable::Construire(*m_app, made, base, error), nullptr) << StringTable::Format(error);
    EXPECT_EQ(InterviewsOfField("Seniors"), InterviewsAged(">= 80"));
    m_ui->shown.clear();
    // After recalculation VAGE = (age + 10) - 30 = age - 20, so VAGE >= 50 keeps the interviews
    // aged 70 and over. No message is expected.
    ASSERT_TRUE(Run(32903));
    EXPECT_TRUE(m_ui->shown.empty()) << ::testing::PrintToString(m_ui->ShownTexts());
    // Ages from 70 to 79 must exist to tell the recalculated state from the earlier one.
    ASSERT_GT(InterviewsAged(">= 70"), InterviewsAged(">= 80"));
    EXPECT_EQ(InterviewsOfField("Seniors"), InterviewsAged(">= 70"));
}

// A study field on the class "50 and over" of a recode of the ages: once the recode's bound is
// moved to 80 in its dialog's save path, the field counts the interviews of 80 and over.
TEST_F(CreateVariableTest, AStudyFieldFollowsARecodeEditedUnderIt) {
    CQuestionEtendue& age = QuestionNamed("AGE");
    CRecodageIntervalle recode(m_app.get());
    // A single bound at 50. The field below expects modality 1 of the classes to hold the
    // interviews aged 50 and over.
    recode.AjouterValeur(50);
    recode.SetEstMoins(true);
    recode.SetEstPlus(true);
    recode.sourceQuestionCode = age.code;
    recode.label = "Âge en deux classes";
    std::string error;
    // The save assigns recode.id and creates the question that carries the classes.
    ASSERT_TRUE(EnregistrerRecodage(recode, *m_app, &age, error)) << error;
    CQuestionEtendue* classes = nullptr;
    // Finds the question whose recodeId is that of the saved recode; the last match wins.
    for (int i = 0; i < m_app->DonnerNbreQuestions(); ++i)
        if (m_app->DonnerQuestion(i)->recodeId == recode.id)
            classes = m_app->DonnerQuestion(i);
    ASSERT_NE(classes, nullptr);

    CChampEtude field;
    field.name = "Classe haute";
    field.connectors = {1, 1, 1};
    field.conditions[0].SetQuestion(classes);
    field.conditions[0].kind = 0; // "= (au moins une)"
    // The field keeps the interviews with modality 1 of the classes.
    field.conditions[0].SetModalites({1});
    ASSERT_TRUE(EnregistrerChampEtude(field, *m_app, error)) << error;
    EXPECT_EQ(InterviewsOfField("Classe haute"), InterviewsAged(">= 50"));

    // Edits a clone, as the dialog's save path does, so the stored recode changes only through
    // EnregistrerRecodage.
    std::unique_ptr<CRecodage> edited = CRecodage::Cloner(classes->GetRecodage());
    auto& bounds = dynamic_cast<CRecodageIntervalle&>(*edited);
    // The old bound is cleared so that 80 replaces 50 instead of adding a third class.
    bounds.ViderValeurs();
    bounds.AjouterValeur(80);
    // Saved on the same source question. The field, saved earlier, now counts from 80.
    ASSERT_TRUE(EnregistrerRecodage(*edited, *m_app, &age, error)) << error;
    EXPECT_EQ(InterviewsOfField("Classe haute"), InterviewsAged(">= 80"));
}

// Two study fields: the Parisians alone, and the women under a group; the interviews of neither go
// to "Autre", which the user accepts to create. Counted by SQL on the raw answers.
TEST_F(CreateVariableTest, AVariableByStudyFieldsIsCreatedChangedAndDeleted) {
    StoreField("Femmes", "??SEXE?? = 2");
    const std::int32_t paris = StoreField("Franciliens", "??REGION?? = 1");
    // Counts interviews in the raw answers by a condition.
    const auto raw = [&](const std::string& where) {
        return Scalar(Path(), "SELECT count(*) FROM \"VEL Reponse1\" WHERE " + where);
    };
    const std::string man = "\"1;1\" = 1";
    const std::string woman = "\"1;1\" = 2";
    // A missing region counts as outside Paris, so in the expectations such interviews fall to
    // "Autre".
    const std::string inParis = "coalesce(\"4;1\", 0) = 1";
    const auto pageOf = [](CCreerVariableDlg& dialog) {
        auto* page = qobject_cast<CCalListeChampsPage*>(dialog.PanneauVisible());
        EXPECT_NE(page, nullptr);
        return page;
    };
    // Answers yes to the one question the program asks: whether to create "Autre".
    m_ui->ScriptReplies({true});
    Drive(kCreer, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              TypeLabel(dialog, QStringLiteral("CIBLES"));
              dialog.Bouton(1).click();
              CCalListeChampsPage* page = pageOf(dialog);
              ASSERT_NE(page, nullptr);
              // Selects one item in the list of available fields by its text.
              const auto pick = [page](const char* name) {
                  const QList<QTreeWidgetItem*> found =
                      page->Disponibles().findItems(QString::fromUtf8(name), Qt::MatchExactly);
                  ASSERT_EQ(found.size(), 1) << name;
                  page->Disponibles().SelectItem(found.front());
              };
              pick("Franciliens");
              // Franciliens is added at the top level. The group button then adds "Sous total 1",
              // and Space on the list adds Femmes under it.
              page->AjouterButton().click();
              page->GroupeButton().click();
              pick("Femmes");
              QTest::keyClick(&page->Disponibles(), Qt::Key_Space);
              const QTreeWidget& tree = page->Arbre();
              ASSERT_EQ(tree.topLevelItemCount(), 2);
              EXPECT_EQ(tree.topLevelItem(0)->text(0), "Franciliens");
              EXPECT_EQ(tree.topLevelItem(1)->text(0), "Sous total 1");
              ASSERT_EQ(tree.topLevelItem(1)->childCount(), 1);
              EXPECT_EQ(tree.topLevelItem(1)->child(0)->text(0), "Femmes");
              EXPECT_TRUE(page->EstUtilise(paris));
              dialog.OkButton().click();
          }});
    ASSERT_EQ(m_ui->asked.size(), 1u);
    EXPECT_EQ(m_ui->asked.front().id, StringTable::kCreerModaliteAutre);
    ASSERT_TRUE(InTree("CIBLES"));
    // Men who are neither in Paris nor women. The women's column of "Autre" is expected to be
    // empty.
    const std::string neither = "NOT (" + inParis + ") AND coalesce(\"1;1\", 0) <> 2";
    // An interview counts under every row whose field it meets: a Parisian woman is in
    // "Franciliens" and also in "Sous total 1".
    ExpectCounts("CIBLES", {{"Franciliens", {raw(inParis + " AND " + man), raw(inParis + " AND " + woman)}},
                            {"Sous total 1", {0, raw(woman)}},
                            {"Autre", {raw(neither + " AND " + man), 0}}});

    // Without the Parisians, every man goes to "Autre"; the question keeps its code.
    const std::int32_t code = QuestionNamed("CIBLES").code;
    Select("CIBLES");
    // Cleared so that no question is expected now: "Autre" already exists.
    m_ui->asked.clear();
    Drive(kModifier, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              EXPECT_TRUE(dialog.Bouton(1).isChecked());
              CCalListeChampsPage* page = pageOf(dialog);
              ASSERT_NE(page, nullptr);
              QTreeWidget& tree = page->Arbre();
              // The reopened tree holds "Autre" as its third item.
              ASSERT_EQ(tree.topLevelItemCount(), 3);
              EXPECT_EQ(tree.topLevelItem(2)->text(0), "Autre");
              ASSERT_EQ(tree.topLevelItem(1)->childCount(), 1);
              EXPECT_TRUE(page->EstUtilise(paris));
              // Deleting Franciliens frees its field, as EstUtilise shows.
              tree.setCurrentItem(tree.topLevelItem(0));
              QTest::keyClick(&tree, Qt::Key_Delete);
              EXPECT_FALSE(page->EstUtilise(paris));
              TypeLabel(dialog, QStringLiteral("FEMMES_OU_NON"));
              dialog.OkButton().click();
          }});
    EXPECT_TRUE(m_ui->asked.empty());
    ASSERT_TRUE(InTree("FEMMES_OU_NON"));
    EXPECT_EQ(QuestionNamed("FEMMES_OU_NON").code, code);
    // With Franciliens gone, every man falls to "Autre" and every woman stays under the group.
    ExpectCounts("FEMMES_OU_NON", {{"Sous total 1", {0, raw(woman)}}, {"Autre", {raw(man), 0}}}, {"Franciliens"});

    Select("FEMMES_OU_NON");
    QTest::keyClick(Frame().GetQuestionnaireView(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_FALSE(InTree("FEMMES_OU_NON"));
    EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM \"MFW Variable\""), 0);
}

// A study field deleted after the variable was built: recalculating cannot give its interviews
// and keeps the old answers, saying so once; "Modifier..." shows its group without the field,
// which then takes the interviews no other field keeps.
TEST_F(CreateVariableTest, AVariableWhoseStudyFieldWasDeletedKeepsItsAnswersUntilChanged) {
    const std::int32_t women = StoreField("Femmes", "??SEXE?? = 2");
    const std::int32_t paris = StoreField("Franciliens", "??REGION?? = 1");
    PartiesVariable parts;
    parts.label = "CIBLES";
    parts.kind = CVariableCalculee::kChampsEtude;
    parts.themes = "Femmes|Franciliens|";
    // Example: ids 4 and 7 give "4|0@7@|". This is the shape the key test below reads back for a
    // field followed by a group holding one field. Here the group is captioned Franciliens and
    // holds the field Franciliens.
    parts.definition = std::to_string(women) + "|0@" + std::to_string(paris) + "@|";
    Message error;
    CQuestionEtendue* variable = CConstructionVariable::Construire(*m_app, nullptr, parts, error);
    ASSERT_NE(variable, nullptr) << StringTable::Format(error);
    // Refreshed so that the variable built without the dialog shows in the tree where Select looks
    // for it.
    m_app->RafraichirArbreQuestions();
    // substr(2) drops the "v." of Field, which is then written again in front.
    const auto stored = [&] {
        return Texts(Path(), "SELECT v." + Field(*variable).substr(2) + " FROM \"VEL Reponse" +
                                 std::to_string(variable->responseTable) + "\" AS v ORDER BY Cle1");
    };
    const std::string before = stored();
    std::string reason;
    // Deletes the field held by the variable's group.
    ASSERT_TRUE(EffacerChampEtude(paris, *m_app, reason)) << reason;

    m_ui->shown.clear();
    // Recalculation cannot rebuild the group. It says so once and leaves the stored answers as
    // they were.
    ASSERT_TRUE(Run(32903));
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown.front().message.id, StringTable::kRecalculImpossible);
    EXPECT_EQ(stored(), before);

    Select("CIBLES");
    m_ui->asked.clear();
    Drive(kModifier, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              auto* page = qobject_cast<CCalListeChampsPage*>(dialog.PanneauVisible());
              ASSERT_NE(page, nullptr);
              const QTreeWidget& tree = page->Arbre();
              // Franciliens is shown as a group with no field, and its field is no longer offered.
              ASSERT_EQ(tree.topLevelItemCount(), 2);
              EXPECT_EQ(tree.topLevelItem(0)->text(0), "Femmes");
              EXPECT_EQ(tree.topLevelItem(1)->text(0), "Franciliens");
              EXPECT_EQ(tree.topLevelItem(1)->childCount(), 0);
              EXPECT_EQ(page->Disponibles().findItems(QStringLiteral("Franciliens"), Qt::MatchExactly).size(), 0);
              dialog.OkButton().click();
          }});
    // OK builds the variable again without asking about "Autre".
    EXPECT_TRUE(m_ui->asked.empty());
    const auto raw = [&](const std::string& where) {
        return Scalar(Path(), "SELECT count(*) FROM \"VEL Reponse1\" WHERE " + where);
    };
    // The emptied group now holds the men and nothing in the women's column.
    ExpectCounts("CIBLES", {{"Femmes", {0, raw("\"1;1\" = 2")}}, {"Franciliens", {raw("\"1;1\" = 1"), 0}}});
}

// Keys of the study-field page: Insert a group, Space adds the field chosen on the left under it,
// Alt+Left takes a field out, Alt+Up moves it before the group, F2 renames (an empty name is
// refused, the old one kept). The parts it gives are written by hand from the tree.
TEST_F(CreateVariableTest, TheStudyFieldPageIsEditedWithItsKeys) {
    // Ids read back in the definition that DonnerParties gives.
    const std::int32_t women = StoreField("Femmes", "??SEXE?? = 2");
    const std::int32_t men = StoreField("Hommes", "??SEXE?? = 1");
    Drive(kCreer, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              dialog.Bouton(1).click();
              auto* page = qobject_cast<CCalListeChampsPage*>(dialog.PanneauVisible());
              ASSERT_NE(page, nullptr);
              QTreeWidget& tree = page->Arbre();
              CMultiTree& available = page->Disponibles();
              const auto choose = [&](const char* name) {
                  const QList<QTreeWidgetItem*> found = available.findItems(QString::fromUtf8(name), Qt::MatchExactly);
                  ASSERT_EQ(found.size(), 1) << name;
                  available.SelectItem(found.front());
              };
              // Insert adds a group and makes it current.
              QTest::keyClick(&tree, Qt::Key_Insert);
              QTreeWidgetItem* group = tree.currentItem();
              ASSERT_NE(group, nullptr);
              choose("Femmes");
              // Space on the list adds the chosen field under the current group; Space on the tree
              // below does the same for Hommes.
              QTest::keyClick(&available, Qt::Key_Space);
              choose("Hommes");
              QTest::keyClick(&tree, Qt::Key_Space);
              ASSERT_EQ(group->childCount(), 2);
              // Hommes, the second child, is taken out with Alt+Left and moved before the group
              // with Alt+Up. This leaves Hommes first and the group second.
              tree.setCurrentItem(group->child(1));
              QTest::keyClick(&tree, Qt::Key_Left, Qt::AltModifier);
              QTest::keyClick(&tree, Qt::Key_Up, Qt::AltModifier);
              ASSERT_EQ(tree.topLevelItemCount(), 2);
              EXPECT_EQ(tree.topLevelItem(0)->text(0), "Hommes");

              // F2 opens the editor. The text is cleared with Ctrl+A and Delete, then the new name
              // is typed and committed with Return.
              const auto rename = [&](QTreeWidgetItem* item, const QString& name) {
                  tree.setCurrentItem(item);
                  QTest::keyClick(&tree, Qt::Key_F2);
                  // A closed editor is only hidden until the event loop of the dialog deletes it.
                  QLineEdit* editor = nullptr;
                  // Keeps the last editor that is still visible; hidden ones are ignored.
                  for (QLineEdit* open : tree.viewport()->findChildren<QLineEdit*>())
                      if (!open->isHidden())
                          editor = open;
                  ASSERT_NE(editor, nullptr);
                  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClick(editor, Qt::Key_Delete);
                  QTest::keyClicks(editor, name);
                  QTest::keyClick(editor, Qt::Key_Return);
                  QApplication::processEvents(); // the delegate commits on a queued call
              };
              group = tree.topLevelItem(1);
              // An empty name is refused, and the group keeps "Sous total 1".
              rename(group, QString());
              EXPECT_EQ(group->text(0), "Sous total 1");
              rename(group, QStringLiteral("Tout le monde"));
              EXPECT_EQ(group->text(0), "Tout le monde");

              PartiesVariable parts;
              page->DonnerParties(parts);
              // The themes list the top-level captions in order, each followed by "|".
              EXPECT_EQ(parts.themes, "Hommes|Tout le monde|");
              EXPECT_EQ(parts.definition, std::to_string(men) + "|0@" + std::to_string(women) + "@|");
              // Cancel, so nothing is built.
              dialog.AnnulerButton().click();
          }});
}

// The page refuses what cannot be built and keeps the dialog open: a field under a field, two
// groups without field.
TEST_F(CreateVariableTest, AStudyFieldTreeThatCannotBeBuiltIsRefused) {
    StoreField("Femmes", "??SEXE?? = 2");
    StoreField("Hommes", "??SEXE?? = 1");
    const int questions = m_app->DonnerNbreQuestions();
    Drive(kCreer, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              TypeLabel(dialog, QStringLiteral("REFUS"));
              dialog.Bouton(1).click();
              auto* page = qobject_cast<CCalListeChampsPage*>(dialog.PanneauVisible());
              ASSERT_NE(page, nullptr);
              QTreeWidget& tree = page->Arbre();
              // Both fields at once, as a Ctrl+click selects them.
              CMultiTree& available = page->Disponibles();
              for (const char* name : {"Femmes", "Hommes"}) {
                  const QList<QTreeWidgetItem*> found = available.findItems(QString::fromUtf8(name), Qt::MatchExactly);
                  ASSERT_EQ(found.size(), 1) << name;
                  // Both fields are selected at once through their state, as a Ctrl+click does.
                  available.SetItemState(found.front(), CMultiTree::kSelected, CMultiTree::kSelected);
              }
              // Ajouter adds every selected field at the top level.
              page->AjouterButton().click();
              ASSERT_EQ(tree.topLevelItemCount(), 2);
              // The second field indented under the first.
              tree.setCurrentItem(tree.topLevelItem(1));
              // Alt+Right indents the second field under the first.
              QTest::keyClick(&tree, Qt::Key_Right, Qt::AltModifier);
              ASSERT_EQ(tree.topLevelItemCount(), 1);
              // Refused with kChampSansSousItems, and the current item moves to the field that
              // holds the other.
              dialog.OkButton().click();
              EXPECT_TRUE(dialog.isVisible());
              ASSERT_FALSE(m_ui->shown.empty());
              EXPECT_EQ(m_ui->shown.back().message.id, StringTable::kChampSansSousItems);
              EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
              // Out again, and two empty groups.
              tree.setCurrentItem(tree.topLevelItem(0)->child(0));
              // Sortir brings the child back to the top level. The two Inserts then add "Sous
              // total 1" and "Sous total 2" after the two fields.
              page->SortirButton().click();
              QTest::keyClick(&tree, Qt::Key_Insert);
              QTest::keyClick(&tree, Qt::Key_Insert);
              ASSERT_EQ(tree.topLevelItemCount(), 4);
              EXPECT_EQ(tree.topLevelItem(3)->text(0), "Sous total 2");
              // Two groups without a field are refused with kUneSeuleModaliteAutre, and the last
              // group is made current.
              dialog.OkButton().click();
              EXPECT_TRUE(dialog.isVisible());
              EXPECT_EQ(m_ui->shown.back().message.id, StringTable::kUneSeuleModaliteAutre);
              EXPECT_EQ(tree.currentItem(), tree.topLevelItem(3));
              dialog.AnnulerButton().click();
          }});
    // No refusal added a question.
    EXPECT_EQ(m_app->DonnerNbreQuestions(), questions);
}

// Fixture files under the source tree that MORVANE_SOURCE_DIR names.
const std::string kPostcodeFiles = std::string(MORVANE_SOURCE_DIR) + "/tests/fixtures/postcodes/";

// Eight interviews, men and women in turn, with a postcode each as people type them.
constexpr const char* kPostcodeSurvey = R"(
questionnaire "Codes postaux" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  caption fr "Sexe"
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 CP open
  caption fr "Code postal"
records
Cle1,1;1,2;1
1,1,"sw19 1aa"
2,2,"W1 1AA"
3,1,"EC1A 1BB"
4,2,
5,1,"LS1 1UR"
6,2,"b2-4qa"
7,1," m1 1ae "
8,2,"ZZ9 9ZZ"
end
)";

// Builds its own survey file from kPostcodeSurvey instead of copying the demo, then points the
// registry at the classification and caption files. SetUp calls MorvaneAppTest::SetUp directly, so
// no demo copy is made. TearDown is inherited and removes the built file.
class PostcodeVariableTest : public CreateVariableTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        m_copy = s_folder / ("codes-postaux-" +
                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".qes");
        // A file left by an earlier run is removed before writing.
        std::filesystem::remove(m_copy);
        qesbuild::FixtureDescription fixture =
            qesbuild::DescriptionParser::Parse(kPostcodeSurvey, "codes-postaux.txt", s_folder);
        qesbuild::WriteFixture(fixture, m_copy.string());
        ASSERT_TRUE(Start(m_copy.string()));
        UsePostcodes(kPostcodeFiles + "classification.txt");
        const char* captions[] = {"categories.txt", "groups.txt", "types.txt"};
        // Level 1 reads categories.txt, level 2 groups.txt, level 3 types.txt.
        for (int level = 1; level <= 3; ++level)
            CRegistre::SetString("Postcode", "LabelPath" + std::to_string(level), kPostcodeFiles + captions[level - 1]);
    }

    // The postcode page reads this setting when OK builds; the test switches it while the dialog
    // is open.
    static void UsePostcodes(const std::string& path) { CRegistre::SetString("Postcode", "PostcodePath", path); }

    static CCodagePostalPage* PageOf(CCreerVariableDlg& dialog) {
        auto* page = qobject_cast<CCodagePostalPage*>(dialog.PanneauVisible());
        EXPECT_NE(page, nullptr);
        return page;
    }
};

// By hand from the fixture files: groups A (interview 1, a man), B (2, a woman), C (7, a man),
// D (6, a woman); the other four are unclassified. Categories: 1 (1), 2 (2), 3 (5, 6, 7).
TEST_F(PostcodeVariableTest, APostcodeVariableIsCreatedChangedAndDeleted) {
    const std::string utf16 = (s_folder / "codes-utf16.txt").string();
    // A few bytes written in binary mode, so no newline translation alters them. Named as the
    // classification file, they are refused with kFichierAutreEncodage.
    std::ofstream(utf16, std::ios::binary) << std::string("\xFF\xFES\0W\0", 6);
    // Hash of the questionnaire file before anything is tried.
    const std::size_t before = Bytes(Path());
    Drive(kCreer, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              TypeLabel(dialog, QStringLiteral("GROUPE_CP"));
              dialog.Bouton(9).click();
              CCodagePostalPage* page = PageOf(dialog);
              ASSERT_NE(page, nullptr);
              // A new page: the types, long texts.
              EXPECT_TRUE(page->NiveauButton(2).isChecked());
              EXPECT_TRUE(page->LibelleLongBox().isChecked());
              EXPECT_EQ(page->Liste().topLevelItemCount(), 4);
              // Level button 1 also lists 4 items; item 2 shows "Retraités" in its second column.
              page->NiveauButton(1).click();
              ASSERT_EQ(page->Liste().topLevelItemCount(), 4);
              EXPECT_EQ(page->Liste().topLevelItem(2)->text(1), "Retraités");
              // OK without a chosen question is refused with kSelectionnerQuestion.
              dialog.OkButton().click();
              EXPECT_TRUE(dialog.isVisible());
              ASSERT_FALSE(m_ui->shown.empty());
              EXPECT_EQ(m_ui->shown.back().message.id, StringTable::kSelectionnerQuestion);
              ClickAnswering(page->QuestionButton(), [](QDialog& picker) { PickInTree(picker, "CP"); });
              EXPECT_EQ(page->QuestionLabel().text(), "CP");
              // A classification file in another encoding: said, and nothing built.
              UsePostcodes(utf16);
              dialog.OkButton().click();
              EXPECT_TRUE(dialog.isVisible());
              EXPECT_EQ(m_ui->shown.back().message.id, StringTable::kFichierAutreEncodage);
              // The refused OK changes neither the file nor the questions.
              EXPECT_EQ(Bytes(Path()), before);
              EXPECT_EQ(m_app->TrouverQuestionParNom("GROUPE_CP"), nullptr);
              // The readable classification file is restored before the OK that builds.
              UsePostcodes(kPostcodeFiles + "classification.txt");
              dialog.OkButton().click();
          }});
    ASSERT_TRUE(InTree("GROUPE_CP"));
    // Four groups with one interview each, as traced from the fixture.
    ExpectCounts("GROUPE_CP", {{"Familles établies", {1, 0}},
                               {"Jeunes actifs", {0, 1}},
                               {"Retraités", {1, 0}},
                               {"Quartiers populaires", {0, 1}}});
    CQuestionEtendue& variable = QuestionNamed("GROUPE_CP");
    // The four unclassified interviews, 3, 4, 5 and 8, are stored as -1, outside the modalities.
    EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM " + Joined(variable) + " WHERE " + Field(variable) + " = -1"), 4);

    Select("GROUPE_CP");
    Drive(kModifier, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              EXPECT_TRUE(dialog.Bouton(9).isChecked());
              CCodagePostalPage* page = PageOf(dialog);
              ASSERT_NE(page, nullptr);
              EXPECT_EQ(page->QuestionLabel().text(), "CP");
              // The reopened page shows the stored choice: level 1 with long captions.
              EXPECT_TRUE(page->NiveauButton(1).isChecked());
              EXPECT_TRUE(page->LibelleLongBox().isChecked());
              // Level 0 with short captions gives the rows "1" to "3". Interviews 5, 6 and 7 (man,
              // woman, man) make category 3 count 2 men and 1 woman.
              page->NiveauButton(0).click();
              page->LibelleLongBox().click();
              TypeLabel(dialog, QStringLiteral("CATEGORIE_CP"));
              dialog.OkButton().click();
          }});
    ASSERT_TRUE(InTree("CATEGORIE_CP"));
    ExpectCounts("CATEGORIE_CP", {{"1", {1, 0}}, {"2", {0, 1}}, {"3", {2, 1}}}, {"Retraités"});
    // `variable` is the same question object, now renamed; its stored definition reads "1".
    EXPECT_EQ(variable.GetQuestionCalculee()->definition, "1");

    Select("CATEGORIE_CP");
    QTest::keyClick(Frame().GetQuestionnaireView(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_FALSE(InTree("CATEGORIE_CP"));
    EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM \"MFW Variable\""), 0);
}


// Four interviews, men and women in turn; the products loop is expanded into NOTE (Pain) and
// NOTE (Lait). The fourth interview gave no Pain, the third no Lait.
constexpr const char* kLoopSurvey = R"(
questionnaire "Produits" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
loop 600 PRODUITS expand
  modality 1 fr "Pain"
  modality 2 fr "Lait"
  question 61 NOTE closed
    modality 1 fr "Bien"
    modality 2 fr "Mal"
  question 62 PRIX numeric
end
records
Cle1,1;1
1,1
2,2
3,1
4,2
end
records loop=600
Cle1,Cle2,Ordre,61;1,62;1
1,1,1,1,2.5
1,2,2,2,1.2
2,1,1,2,
2,2,2,1,
3,1,1,1,3.0
4,2,1,2,0.9
end
)";

// Builds its own file from kLoopSurvey, the same way the postcode fixture does.
class LoopVariableTest : public CreateVariableTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        m_copy = s_folder / ("boucle-" +
                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".qes");
        std::filesystem::remove(m_copy);
        qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(kLoopSurvey, "boucle.txt", s_folder);
        qesbuild::WriteFixture(fixture, m_copy.string());
        ASSERT_TRUE(Start(m_copy.string()));
    }
};

// "Copier boucle" on SEXE by NOTE (Pain), the not-asked pairs removed: one variable per product,
// numbered from 1, the dialog staying open. By hand from the records: with Pain, interviews 1 and
// 3 are men who liked it (Homme x Bien, 1), 2 a woman who did not (Femme x Mal, 4), 4 has no Pain;
// with Lait, 1 a man who did not like it (2), 2 a woman who did (3), 3 has none, 4 a woman who
// did not (4).
TEST_F(LoopVariableTest, CopyingACrossingOverTheLoopBuildsOneVariablePerIteration) {
    Drive(kCreer, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              TypeLabel(dialog, QStringLiteral("Notes"));
              dialog.Bouton(0).click();
              auto* page = qobject_cast<CCalCroisementPage*>(dialog.PanneauVisible());
              ASSERT_NE(page, nullptr);
              ClickAnswering(page->QuestionButton(0), [](QDialog& picker) { PickInTree(picker, "SEXE"); });
              ClickAnswering(page->QuestionButton(1), [](QDialog& picker) { PickInTree(picker, "NOTE (Pain)"); });
              QTreeWidget& tree = page->Arbre();
              // SEXE's two modalities by NOTE's two give four items, plus "Non interrogé".
              ASSERT_EQ(tree.topLevelItemCount(), 5);
              ASSERT_EQ(tree.topLevelItem(4)->text(0), "Non interrogé");
              tree.setCurrentItem(tree.topLevelItem(4));
              // Removing "Non interrogé" leaves the four crossing modalities.
              QTest::keyClick(&tree, Qt::Key_Delete);
              // Builds the copies over the loop's iterations and leaves the dialog open. Cancel
              // then adds no variable named "Notes".
              page->CopierBoucleButton().click();
              EXPECT_TRUE(dialog.isVisible());
              dialog.AnnulerButton().click();
          }});
    EXPECT_TRUE(m_ui->shown.empty()) << ::testing::PrintToString(m_ui->ShownTexts());
    EXPECT_EQ(m_app->TrouverQuestionParNom("Notes"), nullptr);
    struct Case {
        const char* label;
        const char* stored;
    };
    // Stored codes of interviews 1 to 4 in order. With Lait, interview 3 has no row and stores -2,
    // as interview 4 does with Pain.
    const Case cases[] = {{"Notes (1)", "1,4,1,-2,"}, {"Notes (2)", "2,3,-2,4,"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(InTree(c.label));
        const CQuestionEtendue& copy = QuestionNamed(c.label);
        EXPECT_EQ(Texts(Path(), "SELECT v." + Field(copy).substr(2) + " FROM \"VEL Reponse" +
                                    std::to_string(copy.responseTable) + "\" AS v ORDER BY Cle1"),
                  c.stored);
    }
}

// The words of an answer as the test reads them: lower-cased ASCII letters, every other byte of a
// letter of UTF-8 kept, anything else (blanks, punctuation, apostrophes) between words.
std::vector<std::string> WordsOf(const std::string& answer) {
    // Starts with one empty word, which the first letter fills. Example: "Je recommande
    // l'accueil!" gives {"je", "recommande", "l", "accueil"}. A run of separators starts only one
    // new word, and an empty trailing word is dropped, so an empty answer gives no word.
    std::vector<std::string> words(1);
    for (const char c : answer) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || byte >= 0x80) {
            words.back() += static_cast<char>(std::tolower(byte));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// Each row's text and code, from a query of two columns.
std::vector<std::pair<std::string, long long>> AnswersBySex(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    std::vector<std::pair<std::string, long long>> rows;
    sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(connection) << " in " << sql;
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                          sqlite3_column_int64(statement, 1));
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return rows;
}

// True when `sequence` occurs as consecutive words. {"je", "recommande"} is found in the example
// above, but not in the words of "je vous recommande".
bool HoldsSequence(const std::vector<std::string>& words, const std::vector<std::string>& sequence) {
    return std::search(words.begin(), words.end(), sequence.begin(), sequence.end()) != words.end();
}

// "Par dictionnaire" on the demo's open question: each modality counts, by SEXE, the interviews
// whose answer holds one of its words or its segment, as the test finds them in the raw answers.
TEST_F(CreateVariableTest, AVariableByDictionaryCountsTheAnswersHoldingItsWordsAndSegments) {
    Drive(kCreer, {[](QDialog& shown) {
                       CCreerVariableDlg& dialog = Dialog(shown);
                       dialog.LibelleEdit().setText(QStringLiteral("THÈMES")); // typed keys are ASCII only
                       // The dictionary button is found by its kind, not by index.
                       for (int index = 0; index < CCreerVariableDlg::kNombreTypes; ++index)
                           if (CCreerVariableDlg::TypeDuBouton(index) == CVariableCalculee::kDictionnaire)
                               dialog.Bouton(index).click();
                       auto* page = qobject_cast<CCalDictionnairePage*>(dialog.PanneauVisible());
                       ASSERT_NE(page, nullptr);
                       ClickAnswering(page->QuestionButton(), [](QDialog& picker) { PickInTree(picker, "SERVICE"); });
                       // Each list becomes one modality; the quoted pair is a segment, the other
                       // words are single words.
                       const QString lists[] = {QStringLiteral("accueil \"je recommande\""),
                                                QStringLiteral("déçu décevant"), QStringLiteral("personnel")};
                       for (const QString& words : lists) {
                           page->AjouterButton().click();
                           page->ListeMots().setPlainText(words);
                       }
                       dialog.OkButton().click();
                   }});
    ASSERT_TRUE(InTree("THÈMES"));
    // The same lists as word sequences: a quoted segment becomes a sequence of two words, and each
    // plain word a sequence of one.
    const std::vector<std::vector<std::vector<std::string>>> modalities = {
        {{"accueil"}, {"je", "recommande"}}, {{"déçu"}, {"décevant"}}, {{"personnel"}}};
    const char* captions[] = {"Sous total 1", "Sous total 2", "Sous total 3"};
    std::map<std::string, std::pair<long long, long long>> expected;
    const CQuestionEtendue& service = QuestionNamed("SERVICE");
    const CQuestionEtendue& sex = QuestionNamed("SEXE");
    // Every answer to SERVICE with its interview's sex, NULLs turned into '' and 0.
    const std::string answers = "SELECT COALESCE(" + Field(service, "a") + ", ''), COALESCE(" + Field(sex, "s") +
                                ", 0) FROM \"VEL Reponse" + std::to_string(service.responseTable) +
                                "\" AS a JOIN \"VEL Reponse1\" AS s USING (Cle1)";
    for (const auto& [answer, code] : AnswersBySex(Path(), answers)) {
        const std::vector<std::string> words = WordsOf(answer);
        for (std::size_t m = 0; m < modalities.size(); ++m) {
            // An answer holding several words of one modality counts once for it, but it can count
            // for several modalities.
            const bool holds = std::any_of(modalities[m].begin(), modalities[m].end(),
                                           [&](const auto& sequence) { return HoldsSequence(words, sequence); });
            // Created even when no answer holds the modality, so the check below sees all three.
            auto& cell = expected[captions[m]];
            // A sex code other than 1 or 2 counts nowhere.
            cell.first += holds && code == 1;
            cell.second += holds && code == 2;
        }
    }
    // Each modality must count someone; otherwise the comparison would prove little.
    for (const auto& [caption, counts] : expected)
        ASSERT_GT(counts.first + counts.second, 0) << caption;
    ExpectCounts("THÈMES", expected);
}

} // namespace

// ---- The kinds made from lists: superposition, profile, weighting, durations, classes ----------

namespace {

// The values of a query's first column, row by row.
std::vector<double> Numbers(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    std::vector<double> values;
    sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(connection) << " in " << sql;
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
        values.push_back(sqlite3_column_double(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return values;
}

// "(field = code)" summed over the fields: how many of an interview's answers hold the code.
std::string Holds(const std::vector<const char*>& fields, int code) {
    // Example: Holds({"4;1", "3;1"}, 1) gives (COALESCE(s."4;1", -99) = 1) + (COALESCE(s."3;1",
    // -99) = 1). Each term is 0 or 1, and COALESCE keeps a NULL answer from making the whole sum
    // NULL. The alias s must be in the query.
    std::string sum;
    for (const char* field : fields)
        sum += (sum.empty() ? "" : " + ") + std::string("(COALESCE(s.\"") + field + "\", -99) = " +
               std::to_string(code) + ")";
    return sum;
}

// Adds helpers for the variables built from lists. They choose a kind on a new dialog, reopen the
// dialog on a stored variable (held in m_changed), sum raw answers by sex, and store the raking
// "Calage".
class ListVariableTest : public CreateVariableTest {
protected:
    // The dialog reopened on a variable is a child of the main window: it goes first.
    void TearDown() override {
        m_changed.reset();
        CreateVariableTest::TearDown();
    }

    // The dialog opened on a new variable with the kind chosen from its radio; answers its page.
    template <class Page>
    Page& Choose(CCreerVariableDlg& dialog, std::int16_t kind, const QString& label) {
        TypeLabel(dialog, label);
        for (int index = 0; index < CCreerVariableDlg::kNombreTypes; ++index)
            if (CCreerVariableDlg::TypeDuBouton(index) == kind)
                dialog.Bouton(index).click();
        auto* page = qobject_cast<Page*>(dialog.PanneauVisible());
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // The page the dialog shows for the stored variable.
    template <class Page>
    Page* Reopened(CQuestionEtendue& variable) {
        m_changed = std::make_unique<CCreerVariableDlg>(*m_app, &variable, &Frame());
        return qobject_cast<Page*>(m_changed->PanneauVisible());
    }

    // "SELECT <expression> FROM the interviews' first table WHERE SEXE = code".
    long long BySex(const std::string& expression, int sex) {
        return Scalar(Path(), "SELECT " + expression + " FROM \"VEL Reponse1\" AS s WHERE s.\"1;1\" = " +
                                  std::to_string(sex));
    }

    // The program's cells of "variable x SEXE" against SQL sums over the raw answers, a row a
    // caption with the expression counting it.
    void ExpectRows(const std::string& variable, const std::vector<std::pair<const char*, std::string>>& rows) {
        const Counts program = ProgramCounts(variable);
        for (const auto& [caption, expression] : rows)
            for (const auto& [sex, sexCaption] : {std::pair{1, "Homme"}, std::pair{2, "Femme"}})
                EXPECT_EQ(CountOf(program, caption, sexCaption), BySex("SUM(" + expression + ")", sex))
                    << caption << " x " << sexCaption << "\n" << m_printed;
    }

    // Ordered by Cle1, so the vector lines up with the interviews.
    std::vector<double> StoredNumbers(const CQuestionEtendue& variable) {
        return Numbers(Path(), "SELECT " + Field(variable) + " FROM \"VEL Reponse" +
                                   std::to_string(variable.responseTable) + "\" AS v ORDER BY Cle1");
    }

    // The questionnaire closed and opened again: what is counted next is read back from the file.
    void Reopen() {
        m_changed.reset();
        ASSERT_NE(m_app->OuvrirQuestionnaire(Path()), nullptr) << ::testing::PrintToString(m_ui->ShownTexts());
    }

    // Every cell of the request's first table, by its row and column captions, unrounded.
    std::map<std::pair<std::string, std::string>, double> Cells(const std::string& request) {
        CExecuteurTraitement executor(*m_app);
        executor.Executer(Request(request));
        auto tables = executor.TakeTableaux();
        std::map<std::pair<std::string, std::string>, double> cells;
        EXPECT_FALSE(tables.empty()) << request;
        if (tables.empty())
            return cells;
        const CTableau& table = *tables.front();
        for (std::int32_t row = 0; row < table.RowCount(); ++row)
            for (std::int32_t column = 0; column < table.ColumnCount(); ++column)
                cells[{table.DonnerLibelleLigne(row), table.DonnerLibelleColonne(column)}] = table.GetValeur(row, column);
        return cells;
    }

    // "Calage": the interviews raked to as many men as women and to a fifth in each age band, on
    // a total of 1,000.
    void StoreRaking() {
        // Targets kRakedTotal / 2 = 500 for each of SEXE's two modalities and kRakedTotal / 5 =
        // 200 for each of TRANCHE's five, all under one root saved as "Calage".
        auto root = std::make_unique<CObjectifRedressement>();
        auto sex = std::make_unique<CObjectifRedressement>(&QuestionNamed("SEXE"));
        for (int k = 0; k < 2; ++k)
            sex->SetObjectif(k, kRakedTotal / 2);
        auto band = std::make_unique<CObjectifRedressement>(&QuestionNamed("TRANCHE"));
        for (int k = 0; k < 5; ++k)
            band->SetObjectif(k, kRakedTotal / 5);
        root->AjouterObjectif(std::move(sex));
        root->AjouterObjectif(std::move(band));
        CRedressement scheme;
        scheme.name = "Calage";
        scheme.NTotal = kRakedTotal;
        scheme.AttacherRacine(std::move(root));
        std::string error;
        ASSERT_TRUE(EnregistrerRedressement(scheme, *m_app, error)) << error;
    }
    // Shared by the targets and by the checks on the stored weights.
    static constexpr double kRakedTotal = 1000.0;

    // "SELECT <expression> FROM the variable's table joined to the interviews' first table".
    double Real(const CQuestionEtendue& variable, const std::string& expression, const std::string& where = "1") {
        // Gives -1 unless the query returns exactly one row; an aggregate returns one. Example:
        // Real(weights, "SUM(...)", "s.\"3;1\" = 2") sums the weights of the second age band.
        const std::vector<double> values =
            Numbers(Path(), "SELECT " + expression + " FROM " + Joined(variable) + " WHERE " + where);
        return values.size() == 1 ? values.front() : -1.0;
    }

    static QRadioButton& KindButton(CCreerVariableDlg& dialog, std::int16_t kind) {
        // When no button makes the kind, records a failure and falls back to the first button, so
        // callers still get a reference.
        for (int index = 0; index < CCreerVariableDlg::kNombreTypes; ++index)
            if (CCreerVariableDlg::TypeDuBouton(index) == kind)
                return dialog.Bouton(index);
        ADD_FAILURE() << "no button for the kind " << kind;
        return dialog.Bouton(0);
    }

    // The dialog reopened on a stored variable.
    std::unique_ptr<CCreerVariableDlg> m_changed;
};

// Items of a multi-selection tree chosen as Ctrl+clicks choose them, by their texts.
void SelectByText(CMultiTree& tree, QTreeWidgetItem& holder, const std::vector<QString>& texts) {
    // Only direct children of `holder` are searched. The selection is cleared first, and a text
    // matching several items selects the last.
    tree.SelectAll(false);
    for (const QString& text : texts) {
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < holder.childCount(); ++i)
            if (holder.child(i)->text(0) == text)
                found = holder.child(i);
        ASSERT_NE(found, nullptr) << text.toStdString();
        tree.SetItemState(found, CMultiTree::kSelected, CMultiTree::kSelected);
    }
}

} // namespace

TEST_F(ListVariableTest, AnEmptySuperpositionOrProfileIsRefusedAndNothingIsMade) {
    const std::size_t before = static_cast<std::size_t>(m_app->DonnerNbreQuestions());
    CCreerVariableDlg superposed(*m_app, &Frame());
    Choose<CCalSuperpositionPage>(superposed, CVariableCalculee::kSuperposition, QStringLiteral("Vide"));
    m_ui->shown.clear();
    // accept() is called directly, as OK would call it.
    superposed.accept();
    // The empty superposition gives no question and the message kAucuneModaliteDefinie.
    EXPECT_EQ(superposed.GetQuestion(), nullptr);
    ASSERT_FALSE(m_ui->shown.empty());
    EXPECT_EQ(m_ui->shown.back().message.id, StringTable::kAucuneModaliteDefinie);
    CCreerVariableDlg profiled(*m_app, &Frame());
    Choose<CCalProfilPage>(profiled, CVariableCalculee::kProfil, QStringLiteral("Vide"));
    profiled.accept();
    EXPECT_EQ(profiled.GetQuestion(), nullptr);
    EXPECT_EQ(m_ui->shown.back().message.id, StringTable::kSelectionnerUneQuestion);
    // Neither refusal added a question.
    EXPECT_EQ(static_cast<std::size_t>(m_app->DonnerNbreQuestions()), before);
}

TEST_F(ListVariableTest, AWeightingNoLongerThereIsRefused) {
    CCreerVariableDlg dialog(*m_app, &Frame());
    auto& page = Choose<CCalRedressementPage>(dialog, CVariableCalculee::kRedressement, QStringLiteral("Poids"));
    CQuestionCalculee stored;
    stored.definition = "987654";
    // A definition the page does not find among the stored weightings leaves it with no choice,
    // -1.
    page.Charger(stored);
    EXPECT_EQ(page.Redressement(), -1);
    m_ui->shown.clear();
    dialog.accept();
    EXPECT_EQ(dialog.GetQuestion(), nullptr);
    ASSERT_FALSE(m_ui->shown.empty());
    EXPECT_EQ(m_ui->shown.back().message.id, StringTable::kSelectionnerRedressement);
}

TEST_F(ListVariableTest, TheClassesOfAClassificationAreRenamedAndReorderedAndCoordinatesRenamed) {
    PartiesVariable classes;
    classes.label = "Classes";
    classes.kind = CVariableCalculee::kMultivarie;
    classes.themes = "Petits|Grands|";
    classes.definition = "1|2|";
    CReponsesCalculees answers;
    answers.nombreReponses = 1;
    for (int i = 0; i < m_app->DonnerNbreInterviews(); ++i)
        answers.codes.push_back(static_cast<std::int16_t>(i % 3 == 0 ? 0 : 1));
    Message error;
    // Stores the given answers instead of computing them.
    CQuestionEtendue* built = CConstructionVariable::ConstruireAvecReponses(*m_app, classes, answers, error);
    ASSERT_NE(built, nullptr) << StringTable::Format(error);
    CCreerVariableDlg dialog(*m_app, built, &Frame());
    auto* page = qobject_cast<CCalCalculMultivariePage*>(dialog.PanneauVisible());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Arbre().topLevelItemCount(), 2);
    page->Arbre().setCurrentItem(page->Arbre().topLevelItem(1));
    // Monter moves "Grands" above "Petits"; item 0 is then renamed.
    page->Arbre().Monter();
    // Each class keeps the modalities' icon through the move.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(page->Arbre().topLevelItem(i)->icon(0).isNull()) << i;
    page->Arbre().topLevelItem(0)->setText(0, QStringLiteral("Les grands"));
    dialog.accept();
    // accept keeps the same question object.
    ASSERT_EQ(dialog.GetQuestion(), built) << ::testing::PrintToString(m_ui->ShownTexts());
    // Two interviews in three (those not at a multiple of 3) are in the second class.
    const long long interviews = m_app->DonnerNbreInterviews();
    const Counts program = ProgramCounts("Classes");
    EXPECT_EQ(CountOf(program, "Les grands", "Homme") + CountOf(program, "Les grands", "Femme"),
              interviews - (interviews + 2) / 3)
        << m_printed;

    PartiesVariable coordinates;
    coordinates.label = "Axe 1";
    coordinates.kind = CVariableCalculee::kNumeriqueMultivarie;
    CReponsesCalculees values;
    values.numerique = true;
    values.nombreReponses = 1;
    for (int i = 0; i < m_app->DonnerNbreInterviews(); ++i)
        values.valeurs.push_back(0.25 * i);
    CQuestionEtendue* axis = CConstructionVariable::ConstruireAvecReponses(*m_app, coordinates, values, error);
    ASSERT_NE(axis, nullptr) << StringTable::Format(error);
    CCreerVariableDlg renamed(*m_app, axis, &Frame());
    // Coordinates show no page; only the label can change.
    EXPECT_EQ(renamed.PanneauVisible(), nullptr);
    TypeLabel(renamed, QStringLiteral("Premier axe"));
    renamed.accept();
    ASSERT_EQ(renamed.GetQuestion(), axis) << ::testing::PrintToString(m_ui->ShownTexts());
    EXPECT_EQ(axis->name, "Premier axe");
    // Values of 0.25 × i are exact in binary, so they compare equal after storage.
    EXPECT_EQ(StoredNumbers(*axis), values.valeurs);
}

TEST_F(ListVariableTest, RecalculatingFollowsTheChangedSourcesOfTheListKinds) {
    PartiesVariable superposed;
    superposed.label = "SUPER";
    superposed.kind = CVariableCalculee::kSuperposition;
    SuperpositionSources sources;
    // One modality, "Premier", made from code 1 of both REGION and TRANCHE, as the row check below
    // counts it.
    sources.modalities = {{"Premier", 1}};
    sources.questions = {&QuestionNamed("REGION"), &QuestionNamed("TRANCHE")};
    superposed.themes = sources.Libelles();
    superposed.definition = sources.Definition();
    superposed.superposition = 1;
    // Entry durations of SEXE and AGE, given as a profile.
    PartiesVariable durations;
    durations.label = "DUREES";
    durations.kind = CVariableCalculee::kDureesSaisie;
    CProfil profile;
    profile.Add(&QuestionNamed("SEXE"));
    profile.Add(&QuestionNamed("AGE"));
    durations.definition = profile.ToString(*m_app);
    // The Parisians and the youngest, by profile.
    PartiesVariable profiled;
    profiled.label = "JEUNES_PARIS";
    profiled.kind = CVariableCalculee::kProfil;
    CProfil chosen;
    // Keeps the first modality of REGION and of TRANCHE; their captions are the rows checked after
    // recalculation.
    for (const char* name : {"REGION", "TRANCHE"}) {
        std::vector<std::unique_ptr<CModaliteEtendue>> modalities;
        QuestionNamed(name).DonnerModalites(modalities, true);
        modalities.resize(1);
        profiled.themes += modalities.front()->GetShortCaption() + "|";
        chosen.Add(&QuestionNamed(name), modalities);
    }
    profiled.definition = chosen.ToString(*m_app);
    StoreRaking();
    PartiesVariable weighted;
    weighted.label = "POIDS";
    weighted.kind = CVariableCalculee::kRedressement;
    std::vector<std::unique_ptr<CIdName>> weightings;
    m_app->DonnerListeRedressements(weightings);
    ASSERT_FALSE(weightings.empty());
    // The last weighting in the list is used.
    weighted.definition = std::to_string(weightings.back()->id);
    Message error;
    CQuestionEtendue* stacked = CConstructionVariable::Construire(*m_app, nullptr, superposed, error);
    ASSERT_NE(stacked, nullptr) << StringTable::Format(error);
    CQuestionEtendue* timed = CConstructionVariable::Construire(*m_app, nullptr, durations, error);
    ASSERT_NE(timed, nullptr) << StringTable::Format(error);
    ASSERT_NE(CConstructionVariable::Construire(*m_app, nullptr, profiled, error), nullptr) << StringTable::Format(error);
    CQuestionEtendue* weights = CConstructionVariable::Construire(*m_app, nullptr, weighted, error);
    ASSERT_NE(weights, nullptr) << StringTable::Format(error);

    // For the first 20 interviews, region and band are set to 1 and "1;0" is raised by 7, a NULL
    // counting as 0.
    Execute(Path(), "UPDATE \"VEL Reponse1\" SET \"4;1\" = 1, \"3;1\" = 1, \"1;0\" = COALESCE(\"1;0\", 0) + 7 "
                    "WHERE Cle1 IN (SELECT Cle1 FROM \"VEL Reponse1\" ORDER BY Cle1 LIMIT 20)");
    for (const char* name : {"REGION", "TRANCHE"})
        m_app->OublierDonneesQuestion(QuestionNamed(name));
    m_ui->shown.clear();
    ASSERT_TRUE(Run(32903));
    EXPECT_TRUE(m_ui->shown.empty()) << ::testing::PrintToString(m_ui->ShownTexts());
    // An interview with both region and band at 1 adds 2 to the expected count.
    ExpectRows("SUPER", {{"Premier", Holds({"4;1", "3;1"}, 1)}});
    // The durations are the sum of "1;0" and "2;0", the duration fields of SEXE and AGE, NULL as
    // 0, including the 7 added.
    EXPECT_EQ(StoredNumbers(*timed), Numbers(Path(), "SELECT COALESCE(\"1;0\", 0) + COALESCE(\"2;0\", 0) FROM "
                                                     "\"VEL Reponse1\" ORDER BY Cle1"));
    // The two rows are the first modalities' captions, each counted on its own column.
    ExpectRows("JEUNES_PARIS", {{"Île-de-France", Holds({"4;1"}, 1)}, {"18-24 ans", Holds({"3;1"}, 1)}});
    // The weights reach the targets on the age bands as they now are.
    for (int band = 1; band <= 5; ++band)
        EXPECT_NEAR(Real(*weights, "SUM(" + Field(*weights) + ")", "s.\"3;1\" = " + std::to_string(band)), 200.0,
                    1e-3);
}

// "En superposant des questions" on TRANCHE and REGION, five modalities each, kept to the numbers
// 2 and 4: a table counts, by SEXE, the interviews that gave either (once each) or, cumulating,
// every answer that gave it; an interview that gave 2 to both holds the first code once, or
// twice. Counted after the questionnaire is opened again; the panel shows what was stored.
TEST_F(ListVariableTest, SuperposedQuestionsCountAsTheirRawAnswersWithAndWithoutCumulating) {
    struct Case {
        const char* label;
        bool cumulate;
        const char* join; // how the two questions' answers of one interview add up
    };
    // OR counts an interview once, + counts it once per question that gave the code.
    const Case cases[] = {{"SUPERPOSEE", false, " OR "}, {"CUMULEE", true, " + "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Drive(kCreer, {[&](QDialog& shown) {
                  CCreerVariableDlg& dialog = Dialog(shown);
                  auto& page = Choose<CCalSuperpositionPage>(dialog, CVariableCalculee::kSuperposition,
                                                             QString::fromUtf8(c.label));
                  // The picker is answered by selecting both questions, then accepting.
                  ClickAnswering(page.AjouterButton(), [](QDialog& picker) {
                      auto* questions = qobject_cast<CSelQuestionDlg*>(&picker);
                      ASSERT_NE(questions, nullptr);
                      // A click on the first, a Ctrl+click on the second.
                      questions->GetTree().SelectAll(false);
                      for (const char* name : {"TRANCHE", "REGION"}) {
                          const QList<QTreeWidgetItem*> found = questions->GetTree().findItems(
                              QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
                          ASSERT_EQ(found.size(), 1) << name;
                          questions->GetTree().SetItemState(found.front(), CMultiTree::kSelected,
                                                            CMultiTree::kSelected);
                      }
                      questions->accept();
                  });
                  LabelledItemTree& modalities = page.Modalites();
                  ASSERT_EQ(page.Questions().topLevelItemCount(), 2);
                  // Walks backwards, so a deletion never shifts an item still to be visited.
                  for (int i = modalities.topLevelItemCount() - 1; i >= 0; --i) {
                      const QString label = modalities.topLevelItem(i)->text(0);
                      if (label == "25-34 ans" || label == "50-64 ans")
                          continue;
                      modalities.setCurrentItem(modalities.topLevelItem(i));
                      QTest::keyClick(&modalities, Qt::Key_Delete);
                  }
                  ASSERT_EQ(modalities.topLevelItemCount(), 2);
                  if (c.cumulate)
                      page.CumulerBox().click();
                  dialog.OkButton().click();
              }});
        ASSERT_TRUE(InTree(c.label));
        // Reopened so that the counts come from the file.
        Reopen();
        // Example: an interview with TRANCHE 2 and REGION 2 counts 1 for "25-34 ans" under OR and
        // 2 under +.
        const auto either = [&](int code) {
            return "(" + Holds({"3;1"}, code) + ")" + c.join + "(" + Holds({"4;1"}, code) + ")";
        };
        ExpectRows(c.label, {{"25-34 ans", either(2)}, {"50-64 ans", either(4)}});
        CQuestionEtendue& variable = QuestionNamed(c.label);
        // The code the variable gave "25-34 ans".
        std::int32_t first = 0;
        for (const auto& [code, caption] : CaptionsByCode(variable))
            if (caption == "25-34 ans")
                first = code;
        // Both answer columns of the variable, ";1" and ";2", holding that code: what a cumulated
        // variable stores for an interview that gave 2 to both questions.
        const std::string twice = Field(variable) + " = " + std::to_string(first) + " AND v.\"" +
                                  std::to_string(variable.code) + ";2\" = " + std::to_string(first);
        const long long both = Scalar(Path(), "SELECT count(*) FROM \"VEL Reponse1\" AS s WHERE " +
                                                  Holds({"3;1"}, 2) + " AND " + Holds({"4;1"}, 2));
        // Such interviews must exist; otherwise the 0 expected without cumulating would show
        // nothing.
        ASSERT_GT(both, 0);
        EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM " + Joined(variable) + " WHERE " + twice),
                  c.cumulate ? both : 0);

        // The page reopened from the stored variable.
        auto* page = Reopened<CCalSuperpositionPage>(variable);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Modalites().topLevelItemCount(), 2);
        EXPECT_EQ(page->Questions().topLevelItemCount(), 2);
        EXPECT_EQ(page->CumulerBox().isChecked(), c.cumulate);
    }
}

// "Par profil" with SATISF kept to its two extremes and MARQUES to three brands: five modalities,
// coded 0 to 4, an interview holding one code per modality of the profile it gave.
TEST_F(ListVariableTest, AProfileOfTwoAndThreeModalitiesCountsTheInterviewsThatGaveEach) {
    Drive(kCreer, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              auto& page = Choose<CCalProfilPage>(dialog, CVariableCalculee::kProfil, QStringLiteral("EXTREMES"));
              ClickAnswering(page.SelectionButton(), [](QDialog& chooser) {
                  auto* profiles = qobject_cast<CProfilModalitesDlg*>(&chooser);
                  ASSERT_NE(profiles, nullptr);
                  CMultiTree& questionnaire = profiles->QuestionnaireTree();
                  const std::pair<const char*, std::vector<QString>> chosen[] = {
                      {"SATISF", {QStringLiteral("Très satisfait"), QStringLiteral("Pas du tout satisfait")}},
                      {"MARQUES", {QStringLiteral("Alvéa"), QStringLiteral("Cassiel"), QStringLiteral("Hélion")}}};
                  for (const auto& [name, modalities] : chosen) {
                      const QList<QTreeWidgetItem*> found =
                          questionnaire.findItems(QString::fromUtf8(name), Qt::MatchExactly);
                      ASSERT_EQ(found.size(), 1) << name;
                      found.front()->setExpanded(true);
                      SelectByText(questionnaire, *found.front(), modalities);
                      // kVersProfil moves the selected modalities into the profile, once for each
                      // question.
                      profiles->Bouton(CProfilModalitesDlg::kVersProfil).click();
                  }
                  profiles->OkButton().click();
              });
              // SATISF and MARQUES, with two and three modalities.
              ASSERT_EQ(page.Arbre().topLevelItemCount(), 2);
              EXPECT_EQ(page.Arbre().topLevelItem(1)->childCount(), 3);
              dialog.OkButton().click();
          }});
    ASSERT_TRUE(InTree("EXTREMES"));
    Reopen();
    // The four answer columns of MARQUES. Holds counts how many of them hold a brand's code, so a
    // row's expected count adds up across them.
    const std::vector<const char*> brands = {"11;1", "11;2", "11;3", "11;4"};
    ExpectRows("EXTREMES", {{"Très satisfait", Holds({"10;1"}, 1)},
                            {"Pas du tout satisfait", Holds({"10;1"}, 5)},
                            {"Alvéa", Holds(brands, 1)},
                            {"Cassiel", Holds(brands, 3)},
                            {"Hélion", Holds(brands, 8)}});
    CQuestionEtendue& variable = QuestionNamed("EXTREMES");
    // Two plus three modalities give five.
    EXPECT_EQ(CaptionsByCode(variable).size(), 5u);
    auto* page = Reopened<CCalProfilPage>(variable);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetProfil().GetNbreModalitesTotal(), 5);
}

// "Par redressement" on a raking of SEXE and TRANCHE: the stored weights reach the scheme's
// targets (500 men, 500 women, 200 in each age band, as the targets are written) and add up, cell
// by cell, to the counts of the table weighted by the same scheme.
TEST_F(ListVariableTest, TheWeightsOfAWeightingAreTheOnesOfTheTableItWeights) {
    StoreRaking();
    Drive(kCreer, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              auto& page = Choose<CCalRedressementPage>(dialog, CVariableCalculee::kRedressement,
                                                        QStringLiteral("POIDS_CALAGE"));
              page.Redressements().setCurrentIndex(page.Redressements().findText(QStringLiteral("Calage")));
              // A weighting is chosen.
              ASSERT_NE(page.Redressement(), -1);
              dialog.OkButton().click();
          }});
    ASSERT_TRUE(InTree("POIDS_CALAGE"));
    Reopen();
    CQuestionEtendue& weights = QuestionNamed("POIDS_CALAGE");
    const std::string weight = Field(weights);
    // The raking keeps the total and stops once the chi-square of every target's margins, per
    // modality, is below 1e-10: a margin of 200 is then within sqrt(5 x 1e-10 x 200), 3.2e-4.
    constexpr double kTarget = 1e-3;
    // The raking keeps the total to within 1e-9.
    EXPECT_NEAR(Real(weights, "SUM(" + weight + ")"), kRakedTotal, 1e-9);
    for (int sex = 1; sex <= 2; ++sex)
        EXPECT_NEAR(Real(weights, "SUM(" + weight + ")", "s.\"1;1\" = " + std::to_string(sex)), 500.0, kTarget);
    for (int band = 1; band <= 5; ++band)
        EXPECT_NEAR(Real(weights, "SUM(" + weight + ")", "s.\"3;1\" = " + std::to_string(band)), 200.0, kTarget);

    // The same raking applied to a table of REGION by SEXE.
    const auto cells = Cells("type tri-croise\nlignes REGION\ncolonnes SEXE\ncalculs 0\nredressement Calage\n");
    const std::map<std::int32_t, std::string> regions = CaptionsByCode(QuestionNamed("REGION"));
    int compared = 0;
    for (const auto& [region, regionCaption] : regions)
        for (const auto& [sex, sexCaption] : std::map<int, std::string>{{1, "Homme"}, {2, "Femme"}}) {
            SCOPED_TRACE(regionCaption + " x " + sexCaption);
            const auto found = cells.find({regionCaption, sexCaption});
            ASSERT_NE(found, cells.end());
            // TOTAL gives 0.0 over no row where SUM would give NULL, so an empty cell compares
            // with 0.
            EXPECT_NEAR(found->second,
                        Real(weights, "TOTAL(" + weight + ")",
                             "s.\"4;1\" = " + std::to_string(region) + " AND s.\"1;1\" = " + std::to_string(sex)),
                        1e-9);
            ++compared;
        }
    // 5 regions × 2 sexes: every cell the table must show.
    EXPECT_EQ(compared, 10);
    auto* page = Reopened<CCalRedressementPage>(weights);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Redressements().currentText(), "Calage");
}

// "A partir des durées d'entrée" of AGE, REGION and SATISF, chosen in "Profils": each interview's
// stored value is the sum of its three raw duration fields, and the table of sums by SEXE adds
// them up.
TEST_F(ListVariableTest, EntryDurationsAreTheSumsOfTheRawDurationFields) {
    Drive(kCreer, {[&](QDialog& shown) {
              CCreerVariableDlg& dialog = Dialog(shown);
              auto& page = Choose<CCalDureesPage>(dialog, CVariableCalculee::kDureesSaisie, QStringLiteral("DUREES"));
              ClickAnswering(page.SelectionButton(), [](QDialog& chooser) {
                  auto* profile = qobject_cast<CSelectionProfilDlg*>(&chooser);
                  ASSERT_NE(profile, nullptr);
                  // Chosen among the top-level items by their captions.
                  SelectByText(profile->QuestionnaireTree(), *profile->QuestionnaireTree().invisibleRootItem(),
                               {QStringLiteral("Satisfaction globale"), QStringLiteral("Âge"), QStringLiteral("Région")});
                  profile->Bouton(CSelectionProfilDlg::kVersProfil).click();
                  profile->OkButton().click();
              });
              ASSERT_EQ(page.Arbre().topLevelItemCount(), 3);
              dialog.OkButton().click();
          }});
    ASSERT_TRUE(InTree("DUREES"));
    Reopen();
    CQuestionEtendue& durations = QuestionNamed("DUREES");
    // The duration fields "2;0", "4;0" and "10;0" of AGE, REGION and SATISF, NULL as 0.
    const std::string raw = "COALESCE(\"2;0\", 0) + COALESCE(\"4;0\", 0) + COALESCE(\"10;0\", 0)";
    const std::vector<double> expected = Numbers(Path(), "SELECT " + raw + " FROM \"VEL Reponse1\" ORDER BY Cle1");
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(m_app->DonnerNbreInterviews()));
    // Every interview has a positive sum, so values left at 0 would show.
    EXPECT_GT(*std::min_element(expected.begin(), expected.end()), 0.0);
    EXPECT_EQ(StoredNumbers(durations), expected);

    // Each sex's row keeps the last cell in map order, the column whose caption sorts last.
    const auto cells = Cells("type moyenne\nlignes SEXE\ncolonnes DUREES\ncalculs 4\n");
    for (const auto& [sex, caption] : std::map<int, std::string>{{1, "Homme"}, {2, "Femme"}}) {
        SCOPED_TRACE(caption);
        double sum = -1.0;
        for (const auto& [cell, value] : cells)
            if (cell.first == caption)
                sum = value;
        // BySex reads the SUM as an integer through sqlite3_column_int64.
        EXPECT_EQ(sum, static_cast<double>(BySex("SUM(" + raw + ")", sex)));
    }
    auto* page = Reopened<CCalDureesPage>(durations);
    ASSERT_NE(page, nullptr);
    // The reopened page holds the three chosen questions.
    EXPECT_EQ(page->GetProfil().GetCount(), 3);
}
