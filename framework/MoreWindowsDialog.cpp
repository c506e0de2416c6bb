/*
 * Lists the titles of the given windows, one row per window in the given order, makes the active
 * one current, and gives back the window of the current row once the dialog closes. Row i always
 * stands for m_windows[i], so a row's number is all the dialog needs to find its window.
 */
#include "framework/MoreWindowsDialog.h"

#include "framework/OkCancelButtons.h"
#include "framework/WindowListMenu.h"
#include "framework/WindowSize.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Lines shown without scrolling, at most; more scroll.
constexpr int kVisibleLines = 12;
} // namespace

MoreWindowsDialog::MoreWindowsDialog(const std::vector<QPointer<QMdiSubWindow>>& windows,
                                     const QMdiSubWindow* active, QWidget* parent)
    : QDialog(parent), m_windows(windows), m_list(new QListWidget(this)) {
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Fenêtres :"), this);
    label->setBuddy(m_list);
    layout->addWidget(label);
    layout->addWidget(m_list);
    for (const QPointer<QMdiSubWindow>& window : m_windows) {
        // A window already gone still gets a row, left blank, so that the rows stay in step with
        // m_windows.
        m_list->addItem(window != nullptr ? WindowListMenu::ListedTitle(*window) : QString());
        if (window != nullptr && window == active)
            m_list->setCurrentRow(m_list->count() - 1);
    }
    // With no active window among those given, the first row becomes current, so that OK has a
    // window to return whenever the list has any.
    if (m_list->currentRow() < 0 && m_list->count() > 0)
        m_list->setCurrentRow(0);
    // Tall enough for a dozen titles, wide enough for the longest.
    const int lines = std::min(m_list->count(), kVisibleLines);
    // Five windows give five rows of height and twenty give twelve, the rest scrolling; an empty
    // list still keeps one row's height.
    m_list->setMinimumHeight(m_list->sizeHintForRow(0) * std::max(lines, 1) + 2 * m_list->frameWidth());
    // The scroll bar's width is added so that the longest title stays whole once more than twelve
    // windows make the bar show.
    m_list->setMinimumWidth(m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() +
                            m_list->verticalScrollBar()->sizeHint().width());
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = NewOkCancelButtons(*this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    WindowSize::FitContentsToScreen(*this);
}

QMdiSubWindow* MoreWindowsDialog::GetChosenWindow() const {
    const int row = m_list->currentRow();
    // An empty list leaves the current row at -1, which gives null.
    if (row < 0 || row >= static_cast<int>(m_windows.size()))
        return nullptr;
    // The QPointer gives null if that window closed while the dialog was open.
    return m_windows[static_cast<std::size_t>(row)].data();
}
