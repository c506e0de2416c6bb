// The recode commands of the main frame, driven as the analyst drives them: each opens its dialog
// on the question selected, the dialog stores its recode and the recoded question appears under
// its source. A recode made in a dialog tabulates as the same recode built in code, and both agree
// with counts taken by hand from the source's answers. What a dialog refuses leaves the
// questionnaire file and the survey as they were. On copies of the demo of the test's own.
#include "MorvaneAppTestSupport.h"
#include "app/DataAccess.h"
#include "app/Recodage.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "recodes/RecodageDiscrete.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/DateText.h"
#include "recodes/RecodageModalite.h"
#include "gui/recodes/RecodeNumeriqueNiveauDlg.h"
#include "gui/recodes/RegroupementDlg.h"
#include "gui/recodes/RegrouperIntervallesDlg.h"
#include "gui/recodes/RegrouperValeursDlg.h"
#include "gui/requests/SelectionnerDlg.h"
#include "platform/db/Database.h"
#include "support/FlatCountTable.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "tools/screenshot/ModalAnswers.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QListWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using shell_test::MorvaneAppTest;

// Drives the main frame's recode commands against a per-test copy of the demo questionnaire and
// checks what they store. Each test follows the same order: Start on the copy, Select a question,
// check IsEnabled for a command number, set up ModalAnswers with handlers that work the dialog the
// command opens, then call Run and inspect the survey. The fixture helpers read a question's
// values through CDataAccess, tabulate it with FlatTable, and insert equivalent recodes built in
// code under keys from 90001 upward. Messages and questions the dialogs raise are collected in
// m_ui->shown and m_ui->asked, which the tests read after each action.
constexpr unsigned kSousTotaux = 32802;
constexpr unsigned kIntervalles = 32836;
constexpr unsigned kValeurs = 32837;
constexpr unsigned kNiveauNumerique = 32889;
constexpr unsigned kModifier = 32803;
// AnsweredValuesSorted drops these two values from a question's values before counting by hand.
// They are compared with exact != against the doubles read back, so they must equal those values
// bit for bit.
constexpr double kNoAnswer = -999999.99;
constexpr double kNotAsked = -888888.88;

// Reads the whole file in binary mode, so that the questionnaire can be compared byte for byte
// before and after dialogs that must write nothing.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes column 0 of every row in table order. The tests below rely on that order: the modalities
// come first and the Total is last.
std::vector<double> Counts(const CTableau& table) {
    std::vector<double> counts;
    for (std::int32_t row = 0; row < table.RowCount(); ++row)
        counts.push_back(table.GetValeur(row, 0));
    return counts;
}

// Sends only a KeyPress, with no release, through sendEvent. It is delivered synchronously, so the
// widget's key handling has already run when the next line checks its effect.
void PressKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
}

class RecodeCommandsTest : public MorvaneAppTest {
protected:
    // Each test gets its own copy, named after the test and overwritten if one is left over. A
    // test that writes the questionnaire therefore never changes the file another test starts
    // from.
    void SetUp() override {
        MorvaneAppTest::SetUp();
        m_copy = s_folder / ("recodes-" +
                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".qes");
        std::filesystem::copy_file(DemoPath(), m_copy, std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        MorvaneAppTest::TearDown();
        std::filesystem::remove(m_copy);
    }

    // The recoded question of a recode key; null when there is none.
    CQuestionEtendue* RecodedQuestion(std::int32_t id) const {
        // A linear scan that returns the first match. Questions that are not recodes carry
        // recodeId 0, so a key of 0 would return an ordinary question; pass only real recode keys.
        for (int i = 0; i < m_app->DonnerNbreQuestions(); ++i)
            if (m_app->DonnerQuestion(i)->recodeId == id)
                return m_app->DonnerQuestion(i);
        return nullptr;
    }

    // The question made by the last recode stored: the largest key.
    CQuestionEtendue* NewestRecodedQuestion() const {
        // Skips recodeId 0, which marks questions that are not recodes, and keeps the largest key.
        // InsertedInCode uses keys from 90001 up, so call this before inserting a recode in code,
        // or that recode will be returned instead of the dialog's.
        CQuestionEtendue* newest = nullptr;
        for (int i = 0; i < m_app->DonnerNbreQuestions(); ++i) {
            CQuestionEtendue* q = m_app->DonnerQuestion(i);
            if (q->recodeId != 0 && (newest == nullptr || q->recodeId > newest->recodeId))
                newest = q;
        }
        return newest;
    }

    // The question's values as the tables read them.
    std::vector<double> Values(CQuestionEtendue& question) const {
        // If the read fails, the failure is recorded without stopping the test and an empty vector
        // is returned. On success the values are copied out before the vector is passed to
        // MemoriserValeursNumeriques.
        CDataAccess access(*m_app, false);
        CVecteurDouble* values = nullptr;
        EXPECT_TRUE(access.LireValeursNumeriques(question, values)) << access.GetErrorText();
        std::vector<double> out;
        if (values != nullptr) {
            out.assign(values->Valeurs().begin(), values->Valeurs().end());
            access.MemoriserValeursNumeriques(question, values);
        }
        return out;
    }

    // The sorted order matters to the callers: the percentile walk indexes into it, and the hand
    // counts are compared against lists in ascending order.
    std::vector<double> AnsweredValuesSorted(const std::string& name) const {
        std::vector<double> kept;
        for (const double v : Values(QuestionNamed(name)))
            if (v != kNoAnswer && v != kNotAsked)
                kept.push_back(v);
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    // A null table is recorded as a failure and yields an empty vector, so the comparison that
    // follows fails instead of dereferencing null.
    std::vector<double> TableOf(CQuestionEtendue& question) const {
        const std::unique_ptr<CTableau> table = test_support::FlatTable(*m_app, question);
        EXPECT_NE(table, nullptr);
        return table != nullptr ? Counts(*table) : std::vector<double>{};
    }

    // The same recode built in code, shown in the survey under a key no record has.
    CQuestionEtendue& InsertedInCode(std::unique_ptr<CRecodage> recode, const std::string& source) {
        // Gives the recode the next key in sequence (90001, 90002, …) and the label "En code 1",
        // "En code 2", … to match. It is then linked to the source's code, inserted, and found
        // again by that key.
        CQuestionEtendue& from = QuestionNamed(source);
        recode->id = 90000 + static_cast<std::int32_t>(++m_codeRecodes);
        recode->sourceQuestionCode = from.code;
        recode->label = "En code " + std::to_string(m_codeRecodes);
        m_app->InsererQuestionsRecodage(*recode, true);
        CQuestionEtendue* inserted = RecodedQuestion(recode->id);
        EXPECT_NE(inserted, nullptr);
        return *inserted;
    }

    std::filesystem::path m_copy;
    int m_codeRecodes = 0;
};

// "Île-de-France" alone against the four other regions: the dialog's table equals the table of the
// same grouping built in code, and each sub-total counts the interviews of its regions.
TEST_F(RecodeCommandsTest, ASubTotalRecodeMadeInItsDialogTabulatesAsTheSameRecodeBuiltInCode) {
    ASSERT_TRUE(Start(m_copy.string()));
    Select("REGION");
    ASSERT_TRUE(IsEnabled(kSousTotaux));
    // The handler runs while the dialog is open: it builds the sub-total "Paris" from the first
    // region and "Sous total 2" from the other four, then clicks OK.
    ModalAnswers answers({[](QDialog& shown) {
        auto* dialog = qobject_cast<CRegroupementDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Regroupement");
        dialog->LabelEdit().setText(QStringLiteral("Paris et province"));
        QTreeWidget& source = dialog->SourceTree();
        dialog->NewGroupButton().click();
        // The sub-total's caption edited in place.
        dialog->GroupTree().topLevelItem(0)->setText(0, QStringLiteral("Paris"));
        source.topLevelItem(0)->setSelected(true);
        dialog->AddButton().click();
        dialog->NewGroupButton().click();
        // A new sub-total's default caption is numbered by its position, here the second.
        EXPECT_EQ(dialog->GroupTree().topLevelItem(1)->text(0), "Sous total 2");
        source.clearSelection();
        for (int row = 1; row < 5; ++row)
            source.topLevelItem(row)->setSelected(true);
        // Space on the source tree adds rows 1–4 to the current sub-total, just as the Add button
        // does. IsUsed(4) then confirms that the last region was taken.
        PressKey(source, Qt::Key_Space);
        EXPECT_TRUE(dialog->IsUsed(0));
        EXPECT_TRUE(dialog->IsUsed(4));
        dialog->OkButton().click();
    }});
    EXPECT_TRUE(Run(kSousTotaux));
    EXPECT_EQ(answers.Unexpected(), 0);
    // The streamed message is evaluated only when the assertion fails, which is when shown is not
    // empty, so front() is never called on an empty list.
    ASSERT_TRUE(m_ui->shown.empty()) << StringTable::Format(m_ui->shown.front().message);

    CQuestionEtendue* recoded = NewestRecodedQuestion();
    ASSERT_NE(recoded, nullptr);
    EXPECT_EQ(recoded->name, "Paris et province");
    EXPECT_EQ(m_app->DonnerQuestionParente(recoded), &QuestionNamed("REGION"));
    ASSERT_EQ(recoded->GetNbreModalite(), 2);
    EXPECT_EQ(CModaliteEtendue::ShortCaptionFor(*recoded->GetModalite(0), m_app.get()), "Paris");
    EXPECT_EQ(CModaliteEtendue::ShortCaptionFor(*recoded->GetModalite(1), m_app.get()), "Sous total 2");
    const std::vector<double> made = TableOf(*recoded);

    auto inCode = std::make_unique<CRecodageModalite>(m_app.get());
    // The captions here differ from the dialog's ("Province" against "Sous total 2"), so the
    // comparison below covers counts only.
    inCode->SetRegroupement("0;0;Paris|1;1;a|0;0;Province|2;1;b|3;1;c|4;1;d|5;1;e|");
    inCode->Reinitialiser();
    EXPECT_EQ(TableOf(InsertedInCode(std::move(inCode), "REGION")), made);

    // By hand from the regions' own table (five regions first, the Total last).
    const std::vector<double> regions = TableOf(QuestionNamed("REGION"));
    ASSERT_GE(regions.size(), 6u);
    // Three rows: the first region, the sum of the other four, and the Total. For example, regions
    // 10, 20, 30, 40, 50 and a Total of 150 give {10, 140, 150}.
    EXPECT_EQ(made, (std::vector<double>{regions[0], regions[1] + regions[2] + regions[3] + regions[4], regions.back()}));
}

// Four intervals from "&Pourcentiles...": the bounds are the ages at the first indexes at or above
// N/4, N/2 and 3N/4 of the sorted ages, found here by a walk of their own.
TEST_F(RecodeCommandsTest, AnIntervalRecodeFromPercentilesTabulatesAsTheSameRecodeBuiltInCode) {
    ASSERT_TRUE(Start(m_copy.string()));
    const std::vector<double> ages = AnsweredValuesSorted("AGE");
    ASSERT_GE(ages.size(), 8u);
    std::vector<double> bounds;
    // For j = 1..3 the loop finds the smallest i with 4i ≥ jN. With N = 10 that gives i = 3, 5 and
    // 8. A bound equal to the previous one is dropped, so there can be fewer than three bounds.
    for (std::size_t j = 1; j < 4; ++j) {
        std::size_t i = 0;
        while (4 * i < j * ages.size())
            ++i;
        if (bounds.empty() || bounds.back() != ages[i])
            bounds.push_back(ages[i]);
    }

    Select("AGE");
    ASSERT_TRUE(IsEnabled(kIntervalles));
    std::vector<double> shown;
    int promptUnexpected = -1;
    ModalAnswers answers({[&shown, &promptUnexpected](QDialog& opened) {
        auto* dialog = qobject_cast<CRegrouperIntervallesDlg*>(&opened);
        ASSERT_NE(dialog, nullptr);
        // The date modes are hidden for a numeric question and the integers box is shown; the date
        // test below checks the reverse.
        EXPECT_FALSE(dialog->DateModeButton(1).isVisibleTo(dialog));
        EXPECT_TRUE(dialog->IntegersBox().isVisibleTo(dialog));
        // The prompt opens over the dialog and is answered from inside its own loop.
        QTimer::singleShot(0, [&promptUnexpected] {
            auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->labelText(), "Nombre d'intervalles désiré :");
            // The prompt's default is 2 intervals; the test raises it to 4.
            EXPECT_EQ(input->intValue(), 2);
            input->setIntValue(4);
            input->accept();
            promptUnexpected = 0;
        });
        dialog->PercentilesButton().click();
        shown = dialog->Entries();
        // After the percentile button, both open-ended classes are on and the intervals are closed
        // on the left.
        EXPECT_TRUE(dialog->BelowBox().isChecked());
        EXPECT_TRUE(dialog->AboveBox().isChecked());
        EXPECT_TRUE(dialog->ClosedLeftButton().isChecked());
        dialog->LabelEdit().setText(QStringLiteral("Quartiles d'âge"));
        dialog->OkButton().click();
    }});
    EXPECT_TRUE(Run(kIntervalles));
    EXPECT_EQ(answers.Unexpected(), 0);
    EXPECT_EQ(promptUnexpected, 0);
    EXPECT_EQ(shown, bounds);
    CQuestionEtendue* recoded = NewestRecodedQuestion();
    ASSERT_NE(recoded, nullptr);
    EXPECT_EQ(recoded->name, "Quartiles d'âge");
    const std::vector<double> made = TableOf(*recoded);

    auto inCode = std::make_unique<CRecodageIntervalle>(m_app.get());
    for (const double b : bounds)
        inCode->AjouterValeur(b);
    // Both flags are set, matching the two boxes the dialog left checked, so the table gets a
    // class below the first bound and one from the last bound on.
    inCode->SetEstMoins(true);
    inCode->SetEstPlus(true);
    EXPECT_EQ(TableOf(InsertedInCode(std::move(inCode), "AGE")), made);

    // By hand: below the first bound, between each two, from the last one on.
    std::vector<double> expected(bounds.size() + 1, 0.0);
    for (const double age : ages)
        ++expected[static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), age) - bounds.begin())];
    ASSERT_GE(made.size(), expected.size());
    // Only the first bounds + 1 rows are compared; any rows after them, such as the Total, are
    // left out.
    EXPECT_EQ(std::vector<double>(made.begin(), made.begin() + static_cast<long>(expected.size())), expected);
}

// "&Trouver les valeurs..." lists each household size once; each value counts the interviews that
// gave it.
TEST_F(RecodeCommandsTest, ADiscreteValueRecodeTabulatesAsTheSameRecodeBuiltInCode) {
    ASSERT_TRUE(Start(m_copy.string()));
    const std::vector<double> sizes = AnsweredValuesSorted("FOYER");
    // std::map keeps its keys in ascending order, so the distinct values come out in the order the
    // dialog is expected to list them.
    std::map<double, double> byHand;
    for (const double v : sizes)
        ++byHand[v];

    Select("FOYER");
    ASSERT_TRUE(IsEnabled(kValeurs));
    std::vector<double> found;
    ModalAnswers answers({[&found](QDialog& opened) {
        auto* dialog = qobject_cast<CRegrouperValeursDlg*>(&opened);
        ASSERT_NE(dialog, nullptr);
        // The nearest-value box is checked first to show that finding the values unchecks it.
        dialog->NearestBox().setChecked(true);
        dialog->FindValuesButton().click();
        EXPECT_FALSE(dialog->NearestBox().isChecked());
        found = dialog->Entries();
        dialog->LabelEdit().setText(QStringLiteral("Taille du foyer"));
        dialog->OkButton().click();
    }});
    EXPECT_TRUE(Run(kValeurs));
    EXPECT_EQ(answers.Unexpected(), 0);
    std::vector<double> distinct;
    std::vector<double> counts;
    for (const auto& [value, count] : byHand) {
        distinct.push_back(value);
        counts.push_back(count);
    }
    EXPECT_EQ(found, distinct);
    CQuestionEtendue* recoded = NewestRecodedQuestion();
    ASSERT_NE(recoded, nullptr);
    const std::vector<double> made = TableOf(*recoded);

    auto inCode = std::make_unique<CRecodageDiscrete>(m_app.get());
    for (const double v : distinct)
        inCode->AjouterValeur(v);
    EXPECT_EQ(TableOf(InsertedInCode(std::move(inCode), "FOYER")), made);
    ASSERT_GE(made.size(), counts.size());
    // The first rows are the per-value counts in ascending value order; later rows are not
    // compared.
    EXPECT_EQ(std::vector<double>(made.begin(), made.begin() + static_cast<long>(counts.size())), counts);
}

// A date question is cut by dates compared by their day ("Date seulement", the question's own
// kind): a bound is typed as the list shows dates, and the class before it counts the purchases
// of the days before 15 March 2023 (serial 45000).
TEST_F(RecodeCommandsTest, ADateQuestionIsCutByDaysTypedAsTheListShowsThem) {
    ASSERT_TRUE(Start(m_copy.string()));
    // Counts answered days strictly before serial 45000, so a purchase on that day itself falls
    // outside the "Avant" class.
    long before = 0;
    for (const double day : AnsweredValuesSorted("ACHAT"))
        before += day < 45000.0 ? 1 : 0;
    // The bound is typed as text formatted the way the list shows a date-only value, and must
    // parse back to the same serial.
    const QString shown = QString::fromStdString(DateText::Format(45000.0, DateText::kDateOnly));

    Select("ACHAT");
    ASSERT_TRUE(IsEnabled(kIntervalles));
    ModalAnswers answers({[&](QDialog& opened) {
        auto* dialog = qobject_cast<CRegrouperIntervallesDlg*>(&opened);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->DateModeButton(1).isVisibleTo(dialog));
        EXPECT_TRUE(dialog->DateModeButton(1).isChecked());
        EXPECT_FALSE(dialog->IntegersBox().isVisibleTo(dialog));
        // Insert on the entry list adds one bound row for the text to be typed into.
        PressKey(dialog->EntryList(), Qt::Key_Insert);
        ASSERT_EQ(dialog->EntryList().topLevelItemCount(), 1);
        dialog->EntryList().topLevelItem(0)->setText(0, shown);
        EXPECT_EQ(dialog->Entries(), std::vector<double>{45000.0});
        EXPECT_EQ(dialog->EntryList().topLevelItem(0)->text(0), shown);
        // Turning on the class below the first bound gives the single preview row, whose second
        // column holds its count.
        dialog->BelowBox().click();
        ASSERT_EQ(dialog->PreviewList().topLevelItemCount(), 1);
        EXPECT_EQ(dialog->PreviewList().topLevelItem(0)->text(0), "Avant " + shown);
        EXPECT_EQ(dialog->PreviewList().topLevelItem(0)->text(1).toLong(), before);
        // A text that is no date is refused and the bound stays.
        dialog->EntryList().topLevelItem(0)->setText(0, QStringLiteral("pas une date"));
        EXPECT_EQ(m_ui->shown.back().message.id, StringTable::kDateNonValide);
        EXPECT_EQ(dialog->Entries(), std::vector<double>{45000.0});
        // Cancelling stores nothing, which is why Run's result is not checked here.
        dialog->reject();
    }});
    Run(kIntervalles);
    EXPECT_EQ(answers.Unexpected(), 0);
}

// Each refusal shows its message, leaves the dialog open, and nothing reaches the file or the
// survey.
TEST_F(RecodeCommandsTest, RefusedRecodesLeaveTheQuestionnaireAsItWas) {
    ASSERT_TRUE(Start(m_copy.string()));
    // A byte snapshot and a question count, compared at the end once both dialogs have refused or
    // been cancelled.
    const std::string before = Bytes(m_copy);
    const int questions = m_app->DonnerNbreQuestions();
    // Returns 0 when no message has been shown yet.
    const auto lastShown = [this] { return m_ui->shown.empty() ? 0 : m_ui->shown.back().message.id; };

    Select("REGION");
    {
        ModalAnswers subTotals({[&](QDialog& opened) {
            auto* dialog = qobject_cast<CRegroupementDlg*>(&opened);
            ASSERT_NE(dialog, nullptr);
            QTreeWidget& source = dialog->SourceTree();
            QTreeWidget& groups = dialog->GroupTree();
            dialog->LabelEdit().setText(QStringLiteral("Régions"));
            // OK with no sub-total at all is refused first.
            dialog->OkButton().click();
            EXPECT_EQ(lastShown(), StringTable::kAucuneModaliteSelectionnee);

            // A sub-total holding only an empty sub-total; a caption may not hold the separator
            // of the stored grouping, nor be empty.
            dialog->NewGroupButton().click();
            // The stored grouping uses '|' as a separator, so a caption containing it is refused
            // and the old caption is put back.
            groups.topLevelItem(0)->setText(0, QStringLiteral("Nord|Sud"));
            EXPECT_EQ(lastShown(), StringTable::kLibelleSansBarre);
            EXPECT_EQ(groups.topLevelItem(0)->text(0), "Sous total 1");
            // An empty caption also reverts, but no message is checked for it.
            groups.topLevelItem(0)->setText(0, QString());
            EXPECT_EQ(groups.topLevelItem(0)->text(0), "Sous total 1");
            dialog->NewGroupButton().click();
            // With the In button the second new sub-total moves under the first, leaving the first
            // holding only an empty sub-total.
            dialog->InButton().click();
            dialog->OkButton().click();
            EXPECT_EQ(lastShown(), StringTable::kSousTotalSansModalite);
            // After the refusal, the current item is moved to the sub-total at fault.
            EXPECT_EQ(groups.currentItem(), groups.topLevelItem(0));
            // Delete removes the top sub-total together with the one nested in it, leaving the
            // tree empty.
            PressKey(groups, Qt::Key_Delete);
            ASSERT_EQ(groups.topLevelItemCount(), 0);

            // A modality moved in under another modality.
            dialog->NewGroupButton().click();
            source.topLevelItem(0)->setSelected(true);
            source.topLevelItem(1)->setSelected(true);
            dialog->AddButton().click();
            // Alt+Right nests the current modality under the one before it, which OK then refuses.
            PressKey(groups, Qt::Key_Right, Qt::AltModifier);
            dialog->OkButton().click();
            EXPECT_EQ(lastShown(), StringTable::kModaliteSansSousItems);
            QTreeWidgetItem* holder = groups.topLevelItem(0)->child(0);
            EXPECT_EQ(groups.currentItem(), holder);
            ASSERT_EQ(holder->childCount(), 1);
            groups.setCurrentItem(holder->child(0));
            // Alt+Left moves the nested modality back out, so the sub-total again holds two
            // modalities side by side.
            PressKey(groups, Qt::Key_Left, Qt::AltModifier);

            // A modality already in a sub-total: "No" adds nothing.
            m_ui->ScriptReplies({false});
            source.clearSelection();
            source.topLevelItem(0)->setSelected(true);
            dialog->AddButton().click();
            ASSERT_FALSE(m_ui->asked.empty());
            EXPECT_EQ(m_ui->asked.back().id, StringTable::kModaliteDejaSelectionnee);
            EXPECT_EQ(groups.topLevelItem(0)->childCount(), 2);

            // The tree is right now; the labels are not.
            dialog->LabelEdit().setText(QString());
            dialog->OkButton().click();
            EXPECT_EQ(lastShown(), StringTable::kEntrerUnLibelle);
            dialog->LabelEdit().setText(QStringLiteral("SEXE"));
            dialog->OkButton().click();
            EXPECT_EQ(lastShown(), StringTable::kLibelleDejaUtilise);
            // A refusal leaves the dialog open for another try.
            EXPECT_TRUE(dialog->isVisible());
            dialog->reject();
        }});
        Run(kSousTotaux);
        EXPECT_EQ(subTotals.Unexpected(), 0);
    }

    Select("AGE");
    ModalAnswers intervals({[&](QDialog& opened) {
        auto* dialog = qobject_cast<CRegrouperIntervallesDlg*>(&opened);
        ASSERT_NE(dialog, nullptr);
        dialog->LabelEdit().setText(QStringLiteral("Classes"));
        dialog->OkButton().click();
        // OK with no bound is refused.
        EXPECT_EQ(lastShown(), StringTable::kAuMoinsUneBorne);
        PressKey(dialog->EntryList(), Qt::Key_Insert);
        PressKey(dialog->EntryList(), Qt::Key_Insert);
        // Two inserted rows both start at 0.
        EXPECT_EQ(dialog->Entries(), (std::vector<double>{0, 0}));
        dialog->OkButton().click();
        EXPECT_EQ(lastShown(), StringTable::kBornesDifferentes);
        // The current item is moved to the second of the equal bounds.
        EXPECT_EQ(dialog->EntryList().currentItem(), dialog->EntryList().topLevelItem(1));
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    }});
    Run(kIntervalles);
    EXPECT_EQ(intervals.Unexpected(), 0);

    // Neither dialog added a question, and the file is unchanged to the byte.
    EXPECT_EQ(m_app->DonnerNbreQuestions(), questions);
    EXPECT_EQ(Bytes(m_copy), before);
}

// A grouping kept in the library comes back on another question by the positions of its
// modalities: "Île-de-France" alone and the four other regions become the first age group alone
// and the four others, shown with the age groups' own captions. A library that cannot be opened
// is said so.
TEST_F(RecodeCommandsTest, ASubTotalGroupingGoesToTheLibraryAndComesBackOnAnotherQuestion) {
    ASSERT_TRUE(Start(m_copy.string()));
    const std::string before = Bytes(m_copy);
    // A folder in the library's place: nothing can be written there.
    m_app->libraryPath = (s_folder / "dossier.bib").string();
    std::filesystem::create_directories(m_app->libraryPath);
    Select("REGION");
    {
        ModalAnswers answers({[this](QDialog& opened) {
            auto* dialog = qobject_cast<CRegroupementDlg*>(&opened);
            ASSERT_NE(dialog, nullptr);
            dialog->LabelEdit().setText(QStringLiteral("Paris et province"));
            dialog->NewGroupButton().click();
            dialog->SourceTree().topLevelItem(0)->setSelected(true);
            dialog->AddButton().click();
            dialog->NewGroupButton().click();
            for (int row = 1; row < 5; ++row)
                dialog->SourceTree().topLevelItem(row)->setSelected(true);
            dialog->AddButton().click();
            // The first save with the sub-totals built fails against that directory.
            dialog->LibrarySaveButton().click();
            ASSERT_FALSE(m_ui->shown.empty());
            EXPECT_EQ(m_ui->shown.back().message.id, StringTable::kOuvrirBibliotheque);

            const std::filesystem::path library = s_folder / "bibliotheque.bib";
            std::filesystem::remove(library);
            { db::Database created(library.string(), db::Database::Access::ReadWrite, db::Database::Creation::CreateIfMissing); }
            m_app->libraryPath = library.string();
            // Against the newly created file, the save succeeds.
            dialog->LibrarySaveButton().click();
            EXPECT_EQ(m_ui->shown.back().message.id, StringTable::kAjoutBibliotheque);
            dialog->reject();
        }});
        Run(kSousTotaux);
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    // Saving to the library and cancelling leave the questionnaire file untouched.
    EXPECT_EQ(Bytes(m_copy), before);

    Select("TRANCHE");
    ModalAnswers answers({[](QDialog& opened) {
        auto* dialog = qobject_cast<CRegroupementDlg*>(&opened);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->LibraryLoadButton().isEnabled());
        QString offered;
        // The picker is answered inside its own modal loop, the same way the intervals prompt is
        // answered above.
        QTimer::singleShot(0, [&offered] {
            auto* picker = qobject_cast<CSelectionnerDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            ASSERT_EQ(picker->GetList().count(), 1);
            offered = picker->GetList().item(0)->text();
            picker->GetList().setCurrentRow(0);
            picker->accept();
        });
        dialog->LibraryLoadButton().click();
        EXPECT_EQ(offered, "Paris et province");
        QTreeWidget& groups = dialog->GroupTree();
        ASSERT_EQ(groups.topLevelItemCount(), 2);
        EXPECT_EQ(groups.topLevelItem(0)->childCount(), 1);
        EXPECT_EQ(groups.topLevelItem(1)->childCount(), 4);
        // Groups are rebuilt by position, so they show this question's own first caption rather
        // than the region's.
        EXPECT_EQ(groups.topLevelItem(0)->child(0)->text(0), dialog->SourceTree().topLevelItem(0)->text(0));
        for (int row = 0; row < 5; ++row)
            EXPECT_TRUE(dialog->IsUsed(row)) << row;
        dialog->reject();
    }});
    Run(kSousTotaux);
    EXPECT_EQ(answers.Unexpected(), 0);
}

// Households with the ages of their members: (40, 10, 13), (71), (30, 50, 52). Means 21, 71 and
// 44; medians 13, 71 and 50.
constexpr const char* kHouseholds = R"(
questionnaire "Foyers" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
loop 500 PERSONNES count=4
  question 501 AGEP numeric
end
records
Cle1,1;1
1,1
2,2
3,1
end
records loop=500
Cle1,Cle2,Ordre,501;1
1,1,1,40
1,2,2,10
1,3,3,13
2,1,1,71
3,1,1,30
3,2,2,50
3,3,3,52
end
)";

TEST_F(RecodeCommandsTest, EditingAMeanIntoAMedianKeepsTheRecodeAndRebuildsItsAnswers) {
    // Builds a questionnaire of its own from the description above, in its own folder, and opens
    // it instead of the demo.
    const std::filesystem::path folder = s_folder / "households";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "foyers.qes";
    qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(kHouseholds, "foyers.txt", folder);
    qesbuild::WriteFixture(fixture, path);
    ASSERT_TRUE(Start(path.string()));

    Select("AGEP");
    ASSERT_TRUE(IsEnabled(kNiveauNumerique));
    {
        ModalAnswers create({[](QDialog& opened) {
            auto* dialog = qobject_cast<CRecodeNumeriqueNiveauDlg*>(&opened);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Recoder une question numérique vers un autre niveau");
            // Eight methods; index 4 is "Moyenne".
            ASSERT_EQ(dialog->MethodCount(), 8);
            EXPECT_EQ(dialog->MethodButton(4).text(), "Moyenne");
            dialog->LabelEdit().setText(QStringLiteral("Âge des membres"));
            dialog->MethodButton(4).click();
            dialog->OkButton().click();
        }});
        EXPECT_TRUE(Run(kNiveauNumerique));
        EXPECT_EQ(create.Unexpected(), 0);
    }
    CQuestionEtendue* recoded = NewestRecodedQuestion();
    ASSERT_NE(recoded, nullptr);
    const std::int32_t id = recoded->recodeId;
    // Level 0 holds one value per household: (40 + 10 + 13) / 3 = 21, then 71, then (30 + 50 + 52)
    // / 3 = 44.
    EXPECT_EQ(recoded->level, 0);
    EXPECT_EQ(Values(*recoded), (std::vector<double>{21, 71, 44}));

    // The count is taken now so that the edit can be shown to replace the recode rather than add
    // another.
    const int questions = m_app->DonnerNbreQuestions();
    EXPECT_EQ(m_app->DonnerQuestionParente(recoded), &QuestionNamed("AGEP"));
    Select(recoded->name);
    ASSERT_TRUE(IsEnabled(kModifier));
    ModalAnswers edit({[](QDialog& opened) {
        auto* dialog = qobject_cast<CRecodeNumeriqueNiveauDlg*>(&opened);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->LabelEdit().text(), "Âge des membres");
        // The dialog reopens on the stored recode with its label and method.
        EXPECT_TRUE(dialog->MethodButton(4).isChecked());
        dialog->MethodButton(5).click();
        dialog->OkButton().click();
    }});
    EXPECT_TRUE(Run(kModifier));
    EXPECT_EQ(edit.Answered(), 1u);
    EXPECT_EQ(edit.Unexpected(), 0);
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_EQ(m_app->DonnerNbreQuestions(), questions);
    CQuestionEtendue* rebuilt = RecodedQuestion(id);
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_NE(rebuilt->GetRecodage(), nullptr);
    EXPECT_EQ(rebuilt->GetRecodage()->id, id);
    // The stored sub-type matches the index of the method button clicked.
    EXPECT_EQ(rebuilt->GetRecodage()->GetSousType(), 5);
    // Medians per household: sorted (10, 13, 40) gives 13, then 71, and (30, 50, 52) gives 50.
    EXPECT_EQ(Values(*rebuilt), (std::vector<double>{13, 71, 50}));
}

} // namespace
