// The small dialogs the program shares, each reached as the analyst reaches it: "Options
// générales..." (its settings written on OK only), the value entry of the application (its
// refusals), "Sélectionner le langage courant...", "À propos..." and the progress window.
#include "MorvaneAppTestSupport.h"
#include "app/InfoVersion.h"
#include "app/Registre.h"
#include "app/StringTable.h"
#include "framework/FrameworkCommands.h"
#include "framework/WindowSize.h"
#include "shell/AboutDlg.h"
#include "shell/LanguesDlg.h"
#include "shell/OptionsDlg.h"
#include "shell/ProgressionDlg.h"
#include "shell/SaisieValeurDlg.h"
#include "tools/screenshot/ModalAnswers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

using shell_test::MorvaneAppTest;

// Command number given to IsEnabled and Run to open the general options, so the test reaches the
// dialog as the menu does.
constexpr unsigned kOptionsGenerales = 32921;

// Every test of this fixture starts on the demo first, so each command and each value entry runs
// with a study open.
class SmallDialogsTest : public MorvaneAppTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        ASSERT_TRUE(Start(DemoPath()));
    }
};

// ---- "Options générales..." --------------------------------------------------------------------

TEST_F(SmallDialogsTest, TheGeneralOptionsAreWrittenOnOkOnly) {
    ASSERT_TRUE(IsEnabled(kOptionsGenerales));
    // Kept to show that Cancel leaves the application's own copy of the total type untouched, not
    // only the store.
    const std::int16_t totalBefore = m_app->TotalType;
    // Both rounds apply the same changes: each box is flipped from what it shows, so the change
    // holds whatever was stored, and the combo moves to its second item.
    const auto change = [](COptionsDlg& dialog) {
        dialog.CheckInversionBox().setChecked(!dialog.CheckInversionBox().isChecked());
        dialog.UseCompletedOnlyBox().setChecked(!dialog.UseCompletedOnlyBox().isChecked());
        dialog.TotalTypeCombo().setCurrentIndex(1);
    };
    // These are filled inside the answer and checked after Run returns, once the dialog is gone.
    bool shownAsStored = false;
    QStringList totals;
    {
        // The inner braces destroy this first ModalAnswers before the second one is made.
        ModalAnswers answers({[&](QDialog& shown) {
            auto* dialog = qobject_cast<COptionsDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Options");
            // Defaults of the settings: inverted files checked, every interview, sum of modalities.
            shownAsStored = dialog->CheckInversionBox().isChecked() && !dialog->UseCompletedOnlyBox().isChecked() &&
                            dialog->TotalTypeCombo().currentIndex() == 0;
            for (int i = 0; i < dialog->TotalTypeCombo().count(); ++i)
                totals << dialog->TotalTypeCombo().itemText(i);
            change(*dialog);
            // Cancel after changing every control: the checks below show that nothing reached the
            // store or m_app.
            QTest::mouseClick(&dialog->AnnulerButton(), Qt::LeftButton);
        }});
        EXPECT_TRUE(Run(kOptionsGenerales));
        EXPECT_EQ(answers.Answered(), 1u);
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    EXPECT_TRUE(shownAsStored);
    EXPECT_EQ(totals, (QStringList{"Somme des modalités", "Total des interviews"}));
    // The keys must be absent from the "Options" section, so even writing back the unchanged
    // values would fail here.
    for (const char* key : {"CheckInversion", "UseCompletedOnly", "TotalType"})
        EXPECT_FALSE(Store().Contains("Options", key)) << key;
    EXPECT_EQ(m_app->TotalType, totalBefore);

    ModalAnswers answers({[&](QDialog& shown) {
        auto* dialog = qobject_cast<COptionsDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        change(*dialog);
        // OK this time: flipped from the stored defaults, the boxes end as inversion off and
        // completed interviews only, which the getters below read back.
        QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
    }});
    EXPECT_TRUE(Run(kOptionsGenerales));
    EXPECT_EQ(answers.Answered(), 1u);
    EXPECT_FALSE(CRegistre::GetCheckInversion());
    EXPECT_TRUE(CRegistre::GetUseCompletedOnly());
    EXPECT_EQ(CRegistre::GetTotalType(), 1);
    // OK updates the running application as well as the store.
    EXPECT_EQ(m_app->TotalType, 1);
}

// ---- The value entry -------------------------------------------------------------------------

struct Entry {
    // Text put into the value edit before OK is pressed.
    const char* typed;
    std::optional<Message> refusal; // none: accepted
};

// Types each entry in turn and presses OK; a refused entry must leave the dialog open with its
// message, the accepted one must close it.
ModalAnswers::Step TypeEach(const std::vector<Entry>& entries, RecordingUserInterface& ui, QString& prompt) {
    // The entries are captured by copy because the step runs later, inside the modal call, after a
    // caller's temporary vector is gone. The UI and the prompt are captured by reference so that
    // what the step finds reaches the test.
    return [entries, &ui, &prompt](QDialog& shown) {
        auto* dialog = qobject_cast<CSaisieValeurDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Velto");
        prompt = dialog->PromptLabel().text();
        for (const Entry& entry : entries) {
            // Counting the messages before each OK keeps each entry's own refusal apart from the
            // earlier ones.
            const std::size_t before = ui.shown.size();
            dialog->ValueEdit().setText(QString::fromUtf8(entry.typed));
            QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
            // A refusal keeps the dialog visible and adds exactly one message, while acceptance
            // closes it and adds none. An accepted entry can therefore only come last.
            if (entry.refusal) {
                EXPECT_TRUE(dialog->isVisible()) << entry.typed;
                ASSERT_EQ(ui.shown.size(), before + 1) << entry.typed;
                EXPECT_EQ(ui.shown.back().message, *entry.refusal) << entry.typed;
            } else {
                EXPECT_FALSE(dialog->isVisible()) << entry.typed;
                EXPECT_EQ(ui.shown.size(), before) << entry.typed;
            }
        }
    };
}

TEST_F(SmallDialogsTest, AWholeNumberOutsideItsBoundsOrNotANumberIsRefused) {
    const Message notANumber(StringTable::kEntrerUnNombre);
    // The out-of-range refusal carries its bounds as text, the same 1 and 10 that are passed to
    // SaisirEntier.
    const Message outside(StringTable::kEntrerNombreEntre, {"1", "10"});
    struct Case {
        std::vector<Entry> entries;
        int expected;
    };
    // First case: 0 and 11 fall just outside 1 to 10, while the empty text, the decimal comma and
    // the letters are not numbers, and 1, the lower bound itself, is accepted. Second case: -3 is
    // outside, and " 10 " with its spaces is read as 10, the upper bound.
    const Case cases[] = {
        {{{"0", outside}, {"11", outside}, {"", notANumber}, {"2,5", notANumber}, {"abc", notANumber}, {"1", {}}}, 1},
        {{{"-3", outside}, {" 10 ", {}}}, 10},
    };
    for (const Case& c : cases) {
        // Starts at 4, which no case expects, so a result that was never written would show.
        int value = 4;
        QString prompt;
        ModalAnswers answers({TypeEach(c.entries, *m_ui, prompt)});
        // Returns true because each case ends on an accepted entry, whose number is then left in
        // value.
        EXPECT_TRUE(m_app->SaisirEntier(StringTable::kEntrezUnEntier, 1, 10, value));
        EXPECT_EQ(answers.Answered(), 1u);
        EXPECT_EQ(answers.Unexpected(), 0);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(prompt, "Entrez un entier.");
    }
}

TEST_F(SmallDialogsTest, AnEmptyTextOrOneTooLongIsRefused) {
    const Message empty(StringTable::kScriptExpressionVide);
    // The limit of 5 passed to SaisirTexte below appears in the refusal as text.
    const Message tooLong(StringTable::kCaracteresMaximum, {"5"});
    std::string text = "avant";
    QString prompt;
    // Five accented letters are five characters, though ten bytes.
    {
        // "abcdef" has six characters, one over the limit.
        ModalAnswers answers({TypeEach({{"", empty}, {"abcdef", tooLong}, {"éèàçù", {}}}, *m_ui, prompt)});
        EXPECT_TRUE(m_app->SaisirTexte(StringTable::kEntrerUnNom, text, 5));
        EXPECT_EQ(answers.Unexpected(), 0);
        EXPECT_EQ(text, "éèàçù");
    }

    std::string unlimited;
    ModalAnswers answers({TypeEach({{"", empty}, {"un libellé bien plus long que cinq", {}}}, *m_ui, prompt)});
    // With kSansLimite only the empty text is refused, whatever the length.
    EXPECT_TRUE(m_app->SaisirTexte(StringTable::kEntrerUnNom, unlimited, CSaisieValeurDlg::kSansLimite));
    EXPECT_EQ(unlimited, "un libellé bien plus long que cinq");
}

TEST_F(SmallDialogsTest, CancelLeavesTheValueAsItWas) {
    // One step serves both dialogs: it types 7, which would be valid for either, and then cancels.
    const auto typeThenCancel = [](QDialog& shown) {
        auto* dialog = qobject_cast<CSaisieValeurDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->ValueEdit().setText(QStringLiteral("7"));
        QTest::mouseClick(&dialog->AnnulerButton(), Qt::LeftButton);
    };
    int value = 3;
    std::string text = "gardé";
    {
        ModalAnswers answers({typeThenCancel});
        // Cancel makes the entry return false and leaves the value as it was. No message is shown
        // because OK is never pressed, as the last check confirms.
        EXPECT_FALSE(m_app->SaisirEntier(StringTable::kEntrezUnEntier, 1, 10, value));
    }
    ModalAnswers answers({typeThenCancel});
    EXPECT_FALSE(m_app->SaisirTexte(StringTable::kEntrerUnNom, text, 20));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(text, "gardé");
    EXPECT_TRUE(m_ui->shown.empty());
}

// ---- "Sélectionner le langage courant..." ----------------------------------------------------------

QStringList Rows(const QTreeWidget& list) {
    // Joins the two columns of each top-level row as "name / abbreviation", so the whole list
    // compares in one check.
    QStringList rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        rows << list.topLevelItem(row)->text(0) + QStringLiteral(" / ") + list.topLevelItem(row)->text(1);
    return rows;
}

TEST_F(SmallDialogsTest, TheLanguagesAreNamedInFrenchAndOkWithoutChoiceDoesNothing) {
    // The demo's languages, and one no table knows.
    m_app->languages.push_back(CLanguage(9999, "Klingon"));
    ASSERT_EQ(m_app->currentLanguage, 1036);
    QStringList rows;
    QString selectedFirst;
    bool stayedOpen = false;
    ModalAnswers answers({[&](QDialog& shown) {
        auto* dialog = qobject_cast<CLanguesDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Langues");
        QTreeWidget& list = dialog->GetList();
        EXPECT_EQ(list.headerItem()->text(0), "Langue");
        EXPECT_EQ(list.headerItem()->text(1), "Abbr.");
        rows = Rows(list);
        // The current language comes preselected: exactly one row, Français.
        ASSERT_EQ(list.selectedItems().size(), 1);
        selectedFirst = list.selectedItems().front()->text(0);
        // OK is first pressed with nothing selected: the dialog must stay open and the language
        // stay unchanged.
        list.clearSelection();
        QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        // Selecting the second row and pressing OK closes the dialog and switches currentLanguage
        // to 1033.
        list.topLevelItem(1)->setSelected(true);
        QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
    }});
    EXPECT_TRUE(Run(CMorvaneApp::kLangue));
    EXPECT_EQ(answers.Answered(), 1u);
    EXPECT_EQ(answers.Unexpected(), 0);
    EXPECT_EQ(rows, (QStringList{"Français / FRA", "Anglais (États-Unis) / ENU", "9999 / 9999"}));
    EXPECT_EQ(selectedFirst, "Français");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(m_app->currentLanguage, 1033);

    // Selecting the first row and then cancelling must keep the language chosen above.
    ModalAnswers cancelled({[](QDialog& shown) {
        auto* dialog = qobject_cast<CLanguesDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->GetList().topLevelItem(0)->setSelected(true);
        QTest::mouseClick(&dialog->AnnulerButton(), Qt::LeftButton);
    }});
    EXPECT_TRUE(Run(CMorvaneApp::kLangue));
    EXPECT_EQ(m_app->currentLanguage, 1033);
}

// ---- "À propos..." ---------------------------------------------------------------------------------

TEST_F(SmallDialogsTest, TheAboutBoxShowsTheNameVersionAndDateOfTheBuild) {
    QString version;
    QString notice;
    QString date;
    ModalAnswers answers({[&](QDialog& shown) {
        auto* dialog = qobject_cast<CAboutDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        version = dialog->VersionLabel().text();
        notice = dialog->NoticeLabel().text();
        date = dialog->DateLabel().text();
        // Closed with accept, since only the labels are under test.
        dialog->accept();
    }});
    EXPECT_TRUE(Run(FrameworkCommands::kAppAbout));
    EXPECT_EQ(answers.Answered(), 1u);
    // MORVANE_PROJECT_VERSION is a string literal, joined to the product name at compile time.
    EXPECT_EQ(version, QStringLiteral("Morvane " MORVANE_PROJECT_VERSION));
    EXPECT_EQ(notice, "Tous droits réservés.");
    const CInfoVersion::Date& built = m_app->GetInfoVersion().fileDate;
    // As France writes it, whatever the separator of the machine's numbers.
    EXPECT_EQ(date, QLocale(QLocale::French, QLocale::France)
                        .toString(QDate(built.year, built.month, built.day), QLocale::LongFormat));
    // Guards against both sides being empty, which would let the comparison above pass without
    // showing anything.
    EXPECT_FALSE(date.isEmpty());
}

// Its texts are as long as the build's version and date: the shortest still leave its title whole.
TEST_F(SmallDialogsTest, TheAboutBoxOfAShortVersionAndDateShowsItsTitleWhole) {
    CInfoVersion info;
    // Charger takes the version and the date as text. These short ones give the box its narrowest
    // labels.
    ASSERT_TRUE(info.Charger("1.0.0", "2026-05-04"));
    CAboutDlg dialog(info);
    dialog.show();
    // Processing events lets the shown dialog settle its size before its width is read.
    QApplication::processEvents();
    // The dialog must be at least as wide as WindowSize::TitleBarWidth says its title needs.
    EXPECT_GE(dialog.width(), WindowSize::TitleBarWidth(dialog));
}

// ---- The progress window -----------------------------------------------------------------------

TEST(ProgressionDlgTest, ThePositionIsTheShareOfTheRangeOfTheBarsLength) {
    struct Case {
        int low, high, position;
        // Left empty when the range has no width, so no share of it can be computed.
        std::optional<int> bar;
    };
    // By hand: (position - low) / (high - low) x 32767, truncated.
    const Case cases[] = {
        {0, 100, 50, 16383},
        {0, 10, 10, 32767},
        {0, 3, 1, 10922},
        {10, 20, 15, 16383},
        {0, 2000000, 1999999, 32766}, // 65,534,967,233 / 2,000,000: past 32 bits on the way
        {5, 5, 3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CProgressionDlg::BarPosition(c.low, c.high, c.position), c.bar) << c.low << " " << c.high;
}

TEST(ProgressionDlgTest, TheWindowShowsAtOnceAndItsBarMovesWithinItsRange) {
    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    parent.show();
    CProgressionDlg progress(&parent);
    // Visible straight after construction, with no call to show.
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.windowTitle().isEmpty());
    progress.SetTexte(QStringLiteral("Export des tableaux"));
    EXPECT_EQ(progress.TexteLabel().text(), "Export des tableaux");
    progress.SetRange(0, 4);
    // 2 in 0 to 4 is half the range, 16383, like 50 of 100 in the cases above.
    progress.SetPos(2);
    EXPECT_EQ(progress.Bar().value(), 16383);
    // 9 is past the high bound of 4, so the bar stops at kBarMaximum.
    progress.SetPos(9);
    EXPECT_EQ(progress.Bar().value(), CProgressionDlg::kBarMaximum);
    // With the range 3 to 3, for which BarPosition gives no value, the bar still reads
    // kBarMaximum.
    progress.SetRange(3, 3);
    progress.SetPos(1);
    EXPECT_EQ(progress.Bar().value(), CProgressionDlg::kBarMaximum);
}

} // namespace
