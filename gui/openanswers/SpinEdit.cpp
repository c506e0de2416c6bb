/*
 * Lets a spin box's arrows, and whatever steps like them, be held to a narrower range of their own
 * while typing still reaches the whole value range. It also signals Enter once the base class has
 * handled the key.
 */
#include "gui/openanswers/SpinEdit.h"

#include <QKeyEvent>
#include <algorithm>

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {}

void SpinEdit::setArrowRange(int low, int high) {
    m_arrowsBounded = true;
    m_arrowLow = std::min(low, high);
    m_arrowHigh = std::max(low, high);
}

void SpinEdit::stepBy(int steps) {
    if (!m_arrowsBounded) {
        QSpinBox::stepBy(steps);
        return;
    }
    // A step further out from a bound already reached does nothing. The other arrow clamps to the
    // nearest bound, so a typed value beyond the range is only ever led back towards it.
    if ((steps > 0 && value() >= m_arrowHigh) || (steps < 0 && value() <= m_arrowLow))
        return;
    const int target = std::clamp(value() + steps, m_arrowLow, m_arrowHigh);
    if (target != value())
        setValue(target);
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    if (!m_arrowsBounded)
        return QSpinBox::stepEnabled();
    StepEnabled enabled = StepNone;
    if (value() < m_arrowHigh)
        enabled |= StepUpEnabled;
    if (value() > m_arrowLow)
        enabled |= StepDownEnabled;
    return enabled;
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QSpinBox::keyPressEvent(event);
    if (enter)
        emit enterPressed();
}
