// The core's messages shown while a dialog is open (the sub-totals dialog's "Le sous-total n'a pas
// de modalité attachée...", seen to open behind it and to block every input unseen) are that
// dialog's children, so that the window manager keeps them on top of it; without a dialog, the
// main window's.
#include "app/StringTable.h"
#include "framework/QtUserInterface.h"
#include "tools/screenshot/ModalAnswers.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST(MessageBoxParentTest, ABoxShownOverADialogIsTheDialogsChild) {
    QMainWindow main;
    main.show();
    QtUserInterface ui(&main);
    QDialog dialog(&main);
    QPointer<QWidget> boxParent;
    QPointer<QWidget> questionParent;
    bool answeredBox = false;
    std::size_t answeredInside = 0;
    {
        // A timer's slot is not called again while it runs: the boxes are answered by another one.
        ModalAnswers answers({[&](QDialog& shown) {
            ASSERT_EQ(&shown, &dialog);
            ModalAnswers inside({
                [&](QDialog& box) {
                    boxParent = box.parentWidget();
                    answeredBox = qobject_cast<QMessageBox*>(&box) != nullptr;
                    box.accept();
                },
                [&](QDialog& box) {
                    questionParent = box.parentWidget();
                    static_cast<QMessageBox&>(box).button(QMessageBox::No)->click();
                },
            });
            ui.ShowMessage(Message(StringTable::kSousTotalSansModalite), UserInterface::Icon::Warning);
            EXPECT_FALSE(ui.AskYesNo(Message(StringTable::kSauvegarderModifications)));
            answeredInside = inside.Answered();
            shown.accept();
        }});
        dialog.exec();
        EXPECT_EQ(answers.Answered(), 1u);
        EXPECT_EQ(answeredInside, 2u);
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    EXPECT_TRUE(answeredBox);
    EXPECT_EQ(boxParent.data(), &dialog);
    EXPECT_EQ(questionParent.data(), &dialog);

    // No dialog open: the main window's.
    ModalAnswers alone({[&](QDialog& shown) {
        boxParent = shown.parentWidget();
        shown.accept();
    }});
    ui.ShowMessage(Message(StringTable::kSousTotalSansModalite), UserInterface::Icon::Warning);
    EXPECT_EQ(boxParent.data(), &main);
}

} // namespace
