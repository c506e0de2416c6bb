/*
 * Builds the column of tool buttons beside a LineListWidget and wires it both ways. Up and Down
 * call the list's MoveFirstSelected, and each toggle's click passes its checked state to
 * SetOptionOfSelected. The list's optionKeyPressed flips a toggle before applying it, and
 * focusedLineChanged copies the focused row's options back onto the toggles. Each toggle lives in
 * m_options at the index of its option, the same index the list's Options array uses, so the two
 * are copied element by element.
 */
#include "gui/requests/LineStyleButtons.h"

#include "gui/requests/LineListWidget.h"

#include <QFont>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The toggles, each marked by its letter drawn in its own style.
struct OptionToggle {
    int option;
    const char* letter;
};
// Listed in option order 0 to 3, though the constructor stores each button by its option value,
// not by its position here.
constexpr std::array<OptionToggle, 4> kToggles{{
    {LineListWidget::kBold, "B"},
    {LineListWidget::kItalic, "I"},
    {LineListWidget::kUnderline, "U"},
    {LineListWidget::kShadow, "S"},
}};

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // A click leaves the keyboard focus, and with it the focused row, in the list.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton* ToggleButton(const OptionToggle& toggle, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromLatin1(toggle.letter));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    QFont letterFont = button->font();
    // Only the letter of its own option is styled; S has no font style of its own and is drawn
    // plain.
    letterFont.setBold(toggle.option == LineListWidget::kBold);
    letterFont.setItalic(toggle.option == LineListWidget::kItalic);
    letterFont.setUnderline(toggle.option == LineListWidget::kUnderline);
    button->setFont(letterFont);
    return button;
}

} // namespace

LineStyleButtons::LineStyleButtons(LineListWidget& list, QWidget* parent)
    : QWidget(parent), m_list(list), m_up(ArrowButton(Qt::UpArrow, this)),
      m_down(ArrowButton(Qt::DownArrow, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    layout->addSpacing(8);
    for (const OptionToggle& toggle : kToggles) {
        QToolButton* button = ToggleButton(toggle, this);
        m_options[static_cast<std::size_t>(toggle.option)] = button;
        layout->addWidget(button);
        // The option is captured by value, because the loop variable is gone by the time the
        // button is clicked.
        connect(button, &QToolButton::clicked, this, [this, option = toggle.option] { ApplyOption(option); });
    }
    layout->addStretch(1);
    connect(m_up, &QToolButton::clicked, this, [this] { m_list.MoveFirstSelected(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { m_list.MoveFirstSelected(1); });
    connect(&m_list, &LineListWidget::optionKeyPressed, this, &LineStyleButtons::FlipOption);
    connect(&m_list, &LineListWidget::focusedLineChanged, this, &LineStyleButtons::ShowFocusedOptions);
}

LineStyleButtons& LineStyleButtons::AddBeside(LineListWidget& list, QWidget& page, QWidget* below) {
    auto* buttons = new LineStyleButtons(list, &page);
    auto* layout = new QHBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (below != nullptr) {
        auto* column = new QVBoxLayout;
        column->addWidget(&list, 1);
        column->addWidget(below);
        layout->addLayout(column, 1);
    } else {
        layout->addWidget(&list, 1);
    }
    layout->addWidget(buttons);
    return *buttons;
}

QToolButton& LineStyleButtons::OptionButton(int option) const {
    // at() throws std::out_of_range for an option outside 0 to 3.
    return *m_options.at(static_cast<std::size_t>(option));
}

void LineStyleButtons::ApplyOption(int option) {
    // Called on clicked, which a checkable button emits after its state has changed, so isChecked
    // is already the new state.
    m_list.SetOptionOfSelected(option, OptionButton(option).isChecked());
}

void LineStyleButtons::FlipOption(int option) {
    QToolButton& button = OptionButton(option);
    // setChecked does not emit clicked, so the option is applied explicitly here.
    button.setChecked(!button.isChecked());
    ApplyOption(option);
}

void LineStyleButtons::ShowFocusedOptions() {
    const LineListWidget::Options options = m_list.FocusedOptions();
    for (std::size_t i = 0; i < options.size(); ++i)
        m_options[i]->setChecked(options[i]);
}
