/*
 * Lets a form's Alt+letter controls win over the menu bar in two steps. On a ShortcutOverride,
 * Claim finds a visible control of the form's window whose text holds the letter, accepts the
 * event and filters the focused widget. The next press of that key there is swallowed and presses
 * the control; any other key press or a focus loss drops the claim. Only one claim is held at a
 * time, and QPointer fields let a control destroyed in between be skipped.
 */
#include "framework/FormMnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>

namespace {

// The text whose mnemonic reaches the control: a button's own, or a label's for its buddy.
QString MnemonicText(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget); label != nullptr && label->buddy() != nullptr)
        return label->text();
    return {};
}

} // namespace

FormMnemonics::FormMnemonics(QWidget& form) : QObject(&form), m_form(form) {}

QWidget* FormMnemonics::ControlFor(const QKeyEvent& event) const {
    // The keypad flag is ignored; any other modifier besides Alt, or Alt pressed alone, yields no
    // control.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || event.key() == Qt::Key_Alt)
        return nullptr;
    // Alt plus the bare key, to compare against QKeySequence::mnemonic, which gives Alt and the
    // letter after "&".
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(event.key())));
    // When two controls share a letter, the first in findChildren order wins.
    for (QWidget* widget : m_form.findChildren<QWidget*>()) {
        // A dialog of the form is a window of its own, with its own letters.
        if (!widget->isVisible() || widget->window() != m_form.window())
            continue;
        const QString text = MnemonicText(*widget);
        if (!text.isEmpty() && QKeySequence::mnemonic(text) == pressed)
            return widget;
    }
    return nullptr;
}

bool FormMnemonics::Claim(QKeyEvent& event) {
    QWidget* control = ControlFor(event);
    if (control == nullptr)
        return false;
    // The key press goes where the window's focus is.
    QWidget* receiver = m_form.window()->focusWidget();
    if (receiver == nullptr)
        receiver = &m_form;
    // Drops a claim still pending from an earlier key and removes its filter.
    Forget();
    m_receiver = receiver;
    m_control = control;
    m_key = event.key();
    // Seen before the focused control, which would otherwise type the letter.
    m_receiver->installEventFilter(this);
    event.accept();
    return true;
}

bool FormMnemonics::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_receiver || (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusOut))
        return QObject::eventFilter(watched, event);
    const bool announced = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == m_key;
    const QPointer<QWidget> control = m_control;
    // The claim is dropped before pressing, so a focus change caused by Press meets no stale
    // claim.
    Forget();
    // An unrelated key press goes on to the receiver unchanged.
    if (!announced)
        return false;
    if (control != nullptr)
        Press(*control);
    // The announced press is eaten so the focused control does not type the letter.
    return true;
}

void FormMnemonics::Forget() {
    if (m_receiver != nullptr)
        m_receiver->removeEventFilter(this);
    m_receiver = nullptr;
    m_control = nullptr;
    m_key = 0;
}

void FormMnemonics::Press(QWidget& control) {
    auto* label = qobject_cast<QLabel*>(&control);
    // A label whose buddy was cleared since the claim presses nothing.
    if (label != nullptr && label->buddy() == nullptr)
        return;
    QWidget& target = label != nullptr ? *label->buddy() : control;
    if (!target.isEnabled()) {
        QApplication::beep();
        return;
    }
    // Only a label moves the focus; a button reached directly is clicked without taking it.
    if (label != nullptr && target.focusPolicy() != Qt::NoFocus)
        target.setFocus(Qt::ShortcutFocusReason);
    if (auto* button = qobject_cast<QAbstractButton*>(&target))
        button->animateClick();
}
