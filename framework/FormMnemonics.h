#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// The Alt+letter keys of the form a document window shows. Qt offers an Alt+letter of the main
// window to every shortcut that has it at once, the menu bar's and those of the active document
// window's buttons and labels alike, and the menu bar, first in line, wins: "&Sélection..." would
// open "Te&st". While the focus is in the form, the form's own controls take their letters
// first: the key is claimed before the shortcuts see it, and the key press that follows presses
// the control as its own shortcut would (a button clicks; a label gives the focus to its buddy
// and clicks a buddy button; a disabled control only beeps). Anywhere else the menus keep their
// letters. The object belongs to the window whose descendants it looks at.
class FormMnemonics : public QObject {
    Q_OBJECT

public:
    explicit FormMnemonics(QWidget& form);

    // A ShortcutOverride that no control under the focus claimed: true, the event accepted, when
    // a control of the form shown now has the key's letter.
    bool Claim(QKeyEvent& event);
    // The control of the form shown now that Alt and the key reach: a button, or a label with a
    // buddy; null for none, or for another key than Alt with a letter.
    QWidget* ControlFor(const QKeyEvent& event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Forget();
    static void Press(QWidget& control);

    QWidget& m_form;
    // Between the claim and the key press it announced: where the press goes, and what it presses.
    QPointer<QWidget> m_receiver;
    QPointer<QWidget> m_control;
    int m_key = 0;
};
