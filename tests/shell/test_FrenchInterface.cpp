// The program speaks French whatever the machine's language: Qt's own buttons and dialogs after
// the start-up, the dates Qt writes for the user, the questions the program asks. Qt's numbers
// take the decimal separator of the machine's locale, as the program's own do.
#include "MorvaneAppTestSupport.h"
#include "app/StringTable.h"
#include "framework/FileDialog.h"
#include "framework/QtUserInterface.h"
#include "shell/FrenchInterface.h"
#include "support/ShownNumbers.h"
#include "tools/screenshot/ModalAnswers.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTranslator>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using shell_test::MorvaneAppTest;

QString WithoutMnemonic(QString text) {
    return text.remove(QLatin1Char('&'));
}

// As on a machine in English: no translation, the default locale English.
void SpeakEnglish() {
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void ExpectStandardButtonsInFrench() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No | QDialogButtonBox::Close);
    EXPECT_EQ(WithoutMnemonic(box.button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Annuler"));
    EXPECT_EQ(WithoutMnemonic(box.button(QDialogButtonBox::Yes)->text()), QStringLiteral("Oui"));
    EXPECT_EQ(WithoutMnemonic(box.button(QDialogButtonBox::No)->text()), QStringLiteral("Non"));
    EXPECT_EQ(WithoutMnemonic(box.button(QDialogButtonBox::Close)->text()), QStringLiteral("Fermer"));
    EXPECT_EQ(FrenchInterface::Dates().toString(QDate(2026, 12, 10), QLocale::LongFormat),
              QStringLiteral("jeudi 10 décembre 2026"));
}

TEST(FrenchInterfaceTest, QtsTextsAndDatesAreFrenchOnceInstalled) {
    SpeakEnglish();
    ASSERT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("Cancel"));
    ASSERT_TRUE(FrenchInterface::Install());
    ExpectStandardButtonsInFrench();
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    // Once only.
    ASSERT_TRUE(FrenchInterface::Install());
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);
}

// The labels and buttons of the file dialog, as "Fichier/Ouvrir..." shows it.
TEST(FrenchInterfaceTest, TheFileDialogIsFrench) {
    // The dialog keeps its state in Qt's settings when it goes: not in the user's.
    QStandardPaths::setTestModeEnabled(true);
    ASSERT_TRUE(FrenchInterface::Install());
    const CFileDialog dialog(CFileDialog::Mode::kOpen, QStringLiteral("qes"),
                             QString::fromStdString(StringTable::Text(StringTable::kFichiersQes)));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << WithoutMnemonic(label->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("Voir dans :"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Nom de fichier :"))) << labels.join(u'|').toStdString();
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << WithoutMnemonic(button->text());
    EXPECT_TRUE(buttons.contains(QStringLiteral("Annuler"))) << buttons.join(u'|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Ouvrir"))) << buttons.join(u'|').toStdString();
}

// The program's start-up installs it, on a machine in English. The numbers Qt writes and reads
// for the program (spin boxes, validators, the print dialogs' margins) take the separator of the
// machine's locale, as the tables do, without a thousands separator; the dates stay French.
TEST_F(MorvaneAppTest, TheStartUpMakesQtSpeakFrench) {
    SpeakEnglish();
    ASSERT_TRUE(Start());
    ExpectStandardButtonsInFrench();
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1).toStdString(), test_support::Shown("1234.5"));
    EXPECT_EQ(QLocale().toString(1000000.0, 'g', 7).toStdString(), "1000000");
    bool read = false;
    EXPECT_EQ(QLocale().toDouble(QString::fromStdString(test_support::Shown("0.25")), &read), 0.25);
    EXPECT_TRUE(read);
}

// "Voulez-vous changer de niveau ?" with "Oui" and "Non", "Voulez-vous" kept on one line.
TEST_F(MorvaneAppTest, TheProgramsQuestionsAreAskedInFrench) {
    SpeakEnglish();
    ASSERT_TRUE(Start());
    QtUserInterface ui(&Frame());
    QString text;
    QStringList buttons;
    ModalAnswers answers({[&](QDialog& shown) {
        auto* box = qobject_cast<QMessageBox*>(&shown);
        ASSERT_NE(box, nullptr);
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << WithoutMnemonic(button->text());
        box->button(QMessageBox::No)->click();
    }});
    EXPECT_FALSE(ui.AskYesNo(Message(StringTable::kChangerNiveau)));
    EXPECT_EQ(answers.Answered(), 1u);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Non"), QStringLiteral("Oui")}));
    // A word joiner holds the hyphen to the next word, a no-break space the question mark to the
    // word before it; nothing else changes.
    EXPECT_TRUE(text.contains(QStringLiteral("Voulez-\u2060vous"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("niveau\u00A0?"))) << text.toStdString();
    EXPECT_EQ(QString(text).remove(QChar(0x2060)).replace(QChar(0x00A0), QChar(' ')).toStdString(),
              StringTable::Text(StringTable::kChangerNiveau));
}

// A long job (a classification) shows its progress with "Annuler"; once it is pressed, the job
// is told to stop at its next step, and the dialog goes with the job.
TEST_F(MorvaneAppTest, ALongJobsProgressOffersAnnuler) {
    SpeakEnglish();
    ASSERT_TRUE(Start());
    QtUserInterface ui(&Frame());
    ui.BeginProgress(Message(StringTable::kClassificationHierarchique), 10);
    auto* progress = Frame().findChild<QProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->labelText(), QStringLiteral("Classification hiérarchique"));
    const QList<QPushButton*> buttons = progress->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(WithoutMnemonic(buttons.front()->text()), QStringLiteral("Annuler"));
    EXPECT_TRUE(ui.ReportProgress(1));
    // French typography: a blank before the per-cent sign.
    const auto* bar = progress->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("10 %"));
    buttons.front()->click();
    EXPECT_FALSE(ui.ReportProgress(2));
    ui.EndProgress();
    EXPECT_EQ(Frame().findChild<QProgressDialog*>(), nullptr);
    EXPECT_TRUE(ui.ReportProgress(3)) << "no job, nothing to stop";
}

// A message during a long job: the job's dialog, modal too, is put aside while the message waits
// for its answer (it would otherwise come up over it), then comes back where the job was, still
// cancelled if it was.
TEST_F(MorvaneAppTest, AMessageDuringALongJobPutsItsProgressAside) {
    ASSERT_TRUE(Start());
    QtUserInterface ui(&Frame());
    ui.BeginProgress(Message(StringTable::kClassificationHierarchique), 100);
    EXPECT_TRUE(ui.ReportProgress(49));
    int progressDialogs = -1;
    ModalAnswers answers({[&progressDialogs, this](QDialog& shown) {
        EXPECT_NE(qobject_cast<QMessageBox*>(&shown), nullptr);
        progressDialogs = static_cast<int>(Frame().findChildren<QProgressDialog*>().size());
        shown.accept();
    }});
    ui.ShowMessage(Message(StringTable::kClassificationImpossible), UserInterface::Icon::Warning);
    EXPECT_EQ(answers.Answered(), 1u);
    EXPECT_EQ(progressDialogs, 0) << "no progress dialog while the message waits";
    auto* progress = Frame().findChild<QProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->value(), 49);
    EXPECT_EQ(progress->findChild<QProgressBar*>()->text(), QStringLiteral("49 %"));
    EXPECT_TRUE(ui.ReportProgress(50));

    progress->cancel();
    ModalAnswers again({[](QDialog& shown) { shown.accept(); }});
    ui.ShowMessage(Message(StringTable::kClassificationImpossible), UserInterface::Icon::Warning);
    EXPECT_FALSE(ui.ReportProgress(51)) << "cancelled before the message, cancelled after it";
    ui.EndProgress();
}

} // namespace
