/*
 * Shows a list of lines as a tree with one top-level row per line, each row holding its line index
 * under kLineRole so that rows can be reordered while lines keep their numbers. The label, tick
 * and options of each line are read and written through GetLabel, IsTicked and GetOptions and
 * their setters, and ShowRow copies them into the row. Changes made by code run while m_showing is
 * set, so OnItemChanged acts only on the user's own ticks and renames, which it writes back and
 * reports with changed. Keys toggle, rename and move the first selected row and ask for font
 * options.
 */
#include "gui/requests/LineListWidget.h"

#include "app/Ligne.h"
#include "app/UserInterface.h"
#include "framework/ListReorder.h"
#include "framework/RoomyRowDelegate.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace {

constexpr int kLineRole = Qt::UserRole;

// The keys that, with Alt, ask for one of the four options.
struct OptionKey {
    int key;
    int option;
};
constexpr std::array<OptionKey, 4> kOptionKeys{{
    {Qt::Key_B, LineListWidget::kBold},
    {Qt::Key_I, LineListWidget::kItalic},
    {Qt::Key_U, LineListWidget::kUnderline},
    {Qt::Key_S, LineListWidget::kShadow},
}};

// Restores a flag for the life of a scope.
class FlagScope {
public:
    // The previous value is restored rather than false, so nested scopes (FillRows calling
    // ShowRow) keep the flag set until the outermost one ends.
    explicit FlagScope(bool& flag) : m_flag(flag), m_previous(std::exchange(flag, true)) {}
    ~FlagScope() { m_flag = m_previous; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace

LineListWidget::LineListWidget(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setItemDelegate(new RoomyRowDelegate(this));
    connect(this, &QTreeWidget::itemChanged, this, &LineListWidget::OnItemChanged);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { emit focusedLineChanged(); });
}

QSize LineListWidget::sizeHint() const {
    const int rows = topLevelItemCount();
    // The height covers at least kRowsAtLeast rows and at most kRowsShownWhole; a longer list
    // scrolls.
    const int shownRows = std::clamp(rows, kRowsAtLeast, kRowsShownWhole);
    // Every row has the height of the first (uniform heights); an empty list takes a line of text.
    const int rowHeight = rows > 0 ? sizeHintForRow(0) : fontMetrics().height();
    const int headerHeight = isHeaderHidden() ? 0 : header()->sizeHint().height();
    const int frame = 2 * frameWidth();
    int width = frame;
    for (int column = 0; column < columnCount(); ++column) {
        // Each column takes the wider of its contents and its header.
        const int contents = std::max(sizeHintForColumn(column), header()->sectionSizeHint(column));
        // A stretched last column is as wide as the list is made: only its contents count.
        const bool stretched = header()->stretchLastSection() && column == columnCount() - 1;
        width += stretched ? contents : std::max(columnWidth(column), contents);
    }
    if (rows > shownRows)
        width += verticalScrollBar()->sizeHint().width();
    const QSize base = QTreeWidget::sizeHint();
    // The base class's hint sets the lowest width.
    return {std::max(base.width(), width), frame + headerHeight + shownRows * rowHeight};
}

int LineListWidget::LineOfRow(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    // Gives -1 for a row out of range, which the callers use to skip it.
    return item != nullptr ? item->data(0, kLineRole).toInt() : -1;
}

int LineListWidget::RowOfLine(int line) const {
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (LineOfRow(row) == line)
            return row;
    return -1;
}

std::vector<int> LineListWidget::LinesInOrder() const {
    std::vector<int> lines;
    for (int row = 0; row < topLevelItemCount(); ++row)
        lines.push_back(LineOfRow(row));
    return lines;
}

std::vector<int> LineListWidget::TickedLinesInOrder() const {
    std::vector<int> lines;
    for (int line : LinesInOrder())
        if (IsTicked(line))
            lines.push_back(line);
    return lines;
}

bool LineListWidget::CheckSomethingTicked(UserInterface& ui, int refusal) const {
    if (!TickedLinesInOrder().empty())
        return true;
    ui.ShowMessage(Message(refusal), UserInterface::Icon::Warning);
    return false;
}

void LineListWidget::DeplacerItem(int from, int to) {
    const int count = topLevelItemCount();
    // to is a place in the list before the move and may equal count, meaning the end; from == to
    // changes nothing.
    if (from < 0 || from >= count || to < 0 || to > count || to == from)
        return;
    QTreeWidgetItem* item = takeTopLevelItem(from);
    // Taking the item out shifts later rows up by one, hence to - 1 when moving down: with from 1
    // and to 4 the item is inserted at 3, just before the old row 4.
    insertTopLevelItem(to < from ? to : to - 1, item);
    // The moved row becomes the only selection and the current row, so repeated moves keep
    // following it.
    clearSelection();
    setCurrentItem(item);
    item->setSelected(true);
    // Every row is shown again, because ShowOtherColumns receives a row number, and that number
    // has changed for the rows in between.
    ShowAllRows();
}

void LineListWidget::MoveFirstSelected(int step) {
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    // Moving down passes row + 2 because DeplacerItem's target is a place before removal: row 2 to
    // place 4 ends at row 3.
    if (step < 0 && row > 0)
        DeplacerItem(row, row - 1);
    else if (step > 0 && row + 1 < topLevelItemCount())
        DeplacerItem(row, row + 2);
}

void LineListWidget::SetRowTicked(int row, bool ticked) {
    const int line = LineOfRow(row);
    if (line < 0)
        return;
    // Only the line and its row change; callers emit changed when the change is the user's.
    SetTicked(line, ticked);
    ShowRow(*topLevelItem(row));
}

void LineListWidget::SetRowOptions(int row, const Options& options) {
    const int line = LineOfRow(row);
    if (line < 0)
        return;
    SetOptions(line, options);
    ShowRow(*topLevelItem(row));
}

void LineListWidget::SetRowLabel(int row, const std::string& label) {
    const int line = LineOfRow(row);
    // An empty label is ignored, so the line keeps its own label.
    if (line < 0 || label.empty())
        return;
    SetLabel(line, label);
    ShowRow(*topLevelItem(row));
}

void LineListWidget::ShowRequestLines(
    const std::vector<const CLigne*>& requestLines,
    const std::function<bool(const CLigne& requestLine, int line)>& matches) {
    // Every row is unticked first, so only the lines matched below end up ticked.
    for (int row = 0; row < topLevelItemCount(); ++row)
        SetRowTicked(row, false);
    int position = 0;
    for (const CLigne* requestLine : requestLines) {
        if (requestLine == nullptr)
            continue;
        // The search starts at position; rows before it are already placed, so no row is matched
        // twice.
        int row = position;
        while (row < topLevelItemCount() && !matches(*requestLine, LineOfRow(row)))
            ++row;
        // A request line that matches no remaining row is skipped, and position does not advance.
        if (row == topLevelItemCount())
            continue;
        // The matched row moves up to position, so the ticked lines come first in the request's
        // order, followed by the others in their previous order.
        DeplacerItem(row, position);
        SetRowTicked(position, true);
        SetRowOptions(position, {requestLine->bold != 0, requestLine->italic != 0,
                                 requestLine->underline != 0, requestLine->shadow != 0});
        SetRowLabel(position, requestLine->label);
        ++position;
    }
}

void LineListWidget::ToggleFirstSelected() {
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    SetRowTicked(row, !IsTicked(LineOfRow(row)));
    // Emitted here, unlike in SetRowTicked, because the toggle is the user's.
    emit changed();
}

void LineListWidget::EditFirstSelected() {
    if (const int row = FirstSelectedRow(); row >= 0)
        editItem(topLevelItem(row), 0);
}

void LineListWidget::SetOptionOfSelected(int option, bool on) {
    // Options().size() is the number of options; any other index is ignored.
    if (option < 0 || option >= static_cast<int>(Options().size()))
        return;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        if (!item->isSelected())
            continue;
        const int line = LineOfRow(row);
        Options options = GetOptions(line);
        options[static_cast<std::size_t>(option)] = on;
        SetOptions(line, options);
        ShowRow(*item);
    }
    // changed is emitted even when no row is selected.
    emit changed();
}

LineListWidget::Options LineListWidget::FocusedOptions() const {
    const QTreeWidgetItem* item = currentItem();
    // With no current row, the result is a value-initialized Options.
    if (item == nullptr)
        return {};
    return GetOptions(item->data(0, kLineRole).toInt());
}

void LineListWidget::FillRows() {
    // Without the flag, building the rows would fire itemChanged into OnItemChanged.
    FlagScope showing(m_showing);
    clear();
    for (int line = 0; line < LineCount(); ++line) {
        auto* item = new QTreeWidgetItem(this);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable |
                       Qt::ItemIsEditable);
        // Rows start in line order, so row r holds line r.
        item->setData(0, kLineRole, line);
    }
    ShowAllRows();
}

void LineListWidget::ShowAllRows() {
    for (int row = 0; row < topLevelItemCount(); ++row)
        ShowRow(*topLevelItem(row), row);
}

void LineListWidget::SortRows(const std::function<bool(int lineA, int lineB)>& before) {
    ListReorder::Sort(*this, kLineRole, before);
    ShowAllRows();
}

void LineListWidget::ShowRow(QTreeWidgetItem& item) {
    ShowRow(item, indexOfTopLevelItem(&item));
}

void LineListWidget::ShowRow(QTreeWidgetItem& item, int row) {
    FlagScope showing(m_showing);
    const int line = item.data(0, kLineRole).toInt();
    const Options options = GetOptions(line);
    QFont labelFont = font();
    // The font starts from a fresh copy of the widget's font each time, so options switched off
    // are cleared; only bold, italic and underline go into it.
    labelFont.setBold(options[kBold]);
    labelFont.setItalic(options[kItalic]);
    labelFont.setUnderline(options[kUnderline]);
    item.setFont(0, labelFont);
    item.setText(0, QString::fromStdString(GetLabel(line)));
    item.setCheckState(0, IsTicked(line) ? Qt::Checked : Qt::Unchecked);
    ShowOtherColumns(item, line, row);
}

void LineListWidget::OnItemChanged(QTreeWidgetItem* item, int column) {
    // Changes made while m_showing is set come from code and are ignored; only column 0 holds the
    // tick and the label.
    if (m_showing || item == nullptr || column != 0)
        return;
    const int line = item->data(0, kLineRole).toInt();
    const bool ticked = item->checkState(0) == Qt::Checked;
    const std::string label = item->text(0).toStdString();
    // The tick and the label are each compared with the line's own values, because one itemChanged
    // may report either change.
    if (ticked != IsTicked(line)) {
        SetTicked(line, ticked);
        emit changed();
    }
    if (label != GetLabel(line)) {
        // An empty label is refused: the row shows the line's label again.
        if (!label.empty()) {
            SetLabel(line, label);
            emit changed();
        }
        // The row is shown again in both cases, so after a refusal it goes back to the stored
        // label.
        ShowRow(*item);
    }
}

int LineListWidget::FirstSelectedRow() const {
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected())
            return row;
    return -1;
}

// Returns whether the key was used, so Alt keys it does not use go on to the tree.
bool LineListWidget::HandleAltKey(int key) {
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // Alt+Up moves the first selected row up one place, and Alt+Down moves it down one.
        MoveFirstSelected(key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    for (const OptionKey& optionKey : kOptionKeys)
        if (optionKey.key == key) {
            emit optionKeyPressed(optionKey.option);
            return true;
        }
    return false;
}

QSize LineListWidget::ContentsSize() const {
    const int rows = topLevelItemCount();
    int width = 0;
    for (int column = 0; column < columnCount(); ++column) {
        const bool stretched = header()->stretchLastSection() && column == columnCount() - 1;
        // A stretched last column counts only its minimum, because it can shrink to fit the
        // viewport.
        width += stretched ? header()->minimumSectionSize() : header()->sectionSize(column);
    }
    // With uniform row heights, the first row's height stands for every row.
    return {width, rows > 0 ? rows * sizeHintForRow(0) : 0};
}

// Qt sets each bar's range for the viewport left between the bars that show: a list that shows
// both while it is laid out at a small size keeps both at its full size, although its rows and
// columns fit with one bar or none (the Total line of a list of ten lines half hidden). The bar
// that the contents do not need, beside the other one or alone, gets an empty range and the area
// hides it.
void LineListWidget::DropNeedlessScrollBars() {
    const QSize room = maximumViewportSize();
    const QSize contents = ContentsSize();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    const bool tall = contents.height() > room.height();
    const bool wide = contents.width() > room.width();
    // A bar is needed when the contents overflow in its direction, or when the other bar is needed
    // and takes room: with a contents height of 200, a room of 210 and a bar of 17, a wide list
    // still needs the vertical bar, since 200 > 193.
    const bool needsVertical = tall || (wide && contents.height() > room.height() - barHeight);
    const bool needsHorizontal = wide || (tall && contents.width() > room.width() - barWidth);
    // Only a range that is already open is emptied.
    if (!needsVertical && verticalScrollBar()->maximum() > 0)
        verticalScrollBar()->setRange(0, 0);
    if (!needsHorizontal && horizontalScrollBar()->maximum() > 0)
        horizontalScrollBar()->setRange(0, 0);
}

void LineListWidget::updateGeometries() {
    // Runs after the base class has set the bars' ranges, so the needless ones are emptied
    // afterwards.
    QTreeWidget::updateGeometries();
    DropNeedlessScrollBars();
}

void LineListWidget::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped, so keypad arrows with Alt count as Alt alone.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::AltModifier && HandleAltKey(event->key())) {
        event->accept();
        return;
    }
    // Space and F2 act only outside editing, so a space typed into a label goes to the editor.
    if (modifiers == Qt::NoModifier && state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Space) {
            ToggleFirstSelected();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_F2) {
            EditFirstSelected();
            event->accept();
            return;
        }
    }
    // Any other key, including an Alt key that was not used, goes to the tree's own handling.
    QTreeWidget::keyPressEvent(event);
}
