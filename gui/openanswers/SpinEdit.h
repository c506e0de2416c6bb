#pragma once

#include <QSpinBox>

// A number edit with its spin arrows, as the forms of the open-answer windows have them. The edit
// takes any value of its range; the arrows (and the keys and wheel that step like them) may be
// held to a narrower range of their own, outside which they never lead. Enter in the edit is told
// apart from the edit losing the focus: only Enter says the analyst has finished typing.
class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The arrows step within [low, high]; from a typed value beyond it, only the arrow towards it
    // steps, to its nearest bound.
    void setArrowRange(int low, int high);

    void stepBy(int steps) override;

signals:
    // Enter was pressed in the edit, its text already taken as the value.
    void enterPressed();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_arrowsBounded = false;
    int m_arrowLow = 0;
    int m_arrowHigh = 0;
};
