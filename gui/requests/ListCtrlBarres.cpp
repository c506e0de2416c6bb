/*
 * Shows a grouping's lines as a modality list whose rows are indented by each line's group level,
 * with counts taken from a separate vector indexed like the lines. The analyst cannot change the
 * tick boxes: clicks on them are disabled in Initialiser and Space is swallowed. Sorting and
 * moving work on whole blocks. The levels of the rows, in their current order, go to
 * GroupingBlocks, which answers a row order. ShowRowsInOrder then turns that order into ranks of
 * lines for the stable SortRows.
 */
#include "gui/requests/ListCtrlBarres.h"

#include "recodes/ModaliteGroupe.h"
#include "tabulation/CellFormatter.h"
#include "tabulation/GroupingBlocks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cmath>

namespace {

// ShowOtherColumns stores the level on the label column of each row, and the delegate reads it
// back.
constexpr int kLevelRole = Qt::UserRole + 1;

// Draws the first column of a row (its tick box and label) moved right by the row's group level.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A selected row is highlighted across its indentation too.
        if (option.state.testFlag(QStyle::State_Selected))
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        QStyledItemDelegate::paint(painter, Indented(option, index), index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Widening the hint keeps an indented label from being clipped when the column is sized to
        // its contents.
        return {size.width() + Indent(index), size.height()};
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        QStyledItemDelegate::updateEditorGeometry(editor, Indented(option, index), index);
    }

private:
    static int Indent(const QModelIndex& index) {
        // Only column 0 is indented, by level times kIndentPerLevel; a row without level data
        // reads 0.
        return index.column() == 0 ? index.data(kLevelRole).toInt() * CListCtrlBarres::kIndentPerLevel : 0;
    }
    static QStyleOptionViewItem Indented(const QStyleOptionViewItem& option, const QModelIndex& index) {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(indented.rect.left() + Indent(index));
        return indented;
    }
};

// A count as the tables show one: whole when it is, else with two decimals.
QString CountText(double count) {
    // A tolerance of 1e-9 treats 12.0000000001 as whole, shown with no decimals, while 12.5 is
    // shown with two.
    const bool whole = std::abs(count - std::round(count)) < 1e-9;
    return QString::fromStdString(CellFormatter::NumberText(count, whole ? 0 : 2));
}

} // namespace

CListCtrlBarres::CListCtrlBarres(QWidget* parent) : CModaliteListCtrl(parent) {
    setItemDelegate(new IndentingDelegate(this));
}

void CListCtrlBarres::Initialiser(Lines& lines, const std::vector<double>& counts) {
    // Set before the base Initialiser, whose FillRows shows the rows through ShowOtherColumns,
    // which reads the counts; the vector is kept by pointer and must outlive the list.
    m_counts = &counts;
    CModaliteListCtrl::Initialiser(lines);
    // The tick boxes show the grouping's own choice.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        // The check state stays visible; only the analyst's toggling is removed.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
}

void CListCtrlBarres::TrierParColonne(int column) {
    // The order column, and an empty list, fall back to the base sort.
    if (column == kOrdre || LineCount() == 0) {
        CModaliteListCtrl::TrierParColonne(column);
        return;
    }
    // Takes row positions and maps each to its line.
    const auto byKey = [this, column](int rowA, int rowB) {
        const int a = LineOfRow(rowA);
        const int b = LineOfRow(rowB);
        if (column == kEffectif)
            return CountOf(a) > CountOf(b);
        return QString::fromStdString(Line(a).GetShortCaption())
                   .compare(QString::fromStdString(Line(b).GetShortCaption()), Qt::CaseInsensitive) < 0;
    };
    if (column == kLibelle || column == kEffectif)
        ShowRowsInOrder(GroupingBlocks::HierarchicalOrder(LevelsOfRows(), byKey));
}

bool CListCtrlBarres::MonterSelection() {
    return MoveBlock(true);
}

bool CListCtrlBarres::DescendreSelection() {
    return MoveBlock(false);
}

void CListCtrlBarres::MoveFirstSelected(int step) {
    // No selection, or a move that GroupingBlocks refuses, beeps.
    const bool moved = step < 0 ? MonterSelection() : DescendreSelection();
    if (!moved)
        QApplication::beep();
}

bool CListCtrlBarres::MoveBlock(bool up) {
    const int row = FirstSelected();
    if (row < 0)
        return false;
    // Index i is the level of row i, since LinesInOrder follows the rows.
    const std::vector<int> levels = LevelsOfRows();
    const std::optional<GroupingBlocks::Move> move =
        up ? GroupingBlocks::MoveUp(levels, row) : GroupingBlocks::MoveDown(levels, row);
    if (!move)
        return false;
    ShowRowsInOrder(GroupingBlocks::OrderAfter(topLevelItemCount(), *move));
    // After the move, the row at move->to becomes the only selected row, the current row and a
    // visible row.
    QTreeWidgetItem* first = topLevelItem(move->to);
    clearSelection();
    setCurrentItem(first);
    first->setSelected(true);
    scrollToItem(first);
    return true;
}

void CListCtrlBarres::ShowRowsInOrder(const std::vector<int>& rows) {
    // The position of each line in the new order.
    std::vector<int> rank(static_cast<std::size_t>(LineCount()), 0);
    for (std::size_t position = 0; position < rows.size(); ++position)
        rank[static_cast<std::size_t>(LineOfRow(rows[position]))] = static_cast<int>(position);
    SortRows([&rank](int a, int b) { return rank[static_cast<std::size_t>(a)] < rank[static_cast<std::size_t>(b)]; });
}

std::vector<int> CListCtrlBarres::LevelsOfRows() const {
    std::vector<int> levels;
    for (int line : LinesInOrder())
        levels.push_back(LevelOf(line));
    return levels;
}

int CListCtrlBarres::FirstSelected() const {
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected())
            return row;
    return -1;
}

void CListCtrlBarres::keyPressEvent(QKeyEvent* event) {
    // Space does not change what the grouping keeps.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // While a label is being edited, Space reaches the editor; the keypad modifier is masked out
    // so that a keypad Space counts as a plain one.
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Space && state() != QAbstractItemView::EditingState) {
        event->accept();
        return;
    }
    LineListWidget::keyPressEvent(event);
}

int CListCtrlBarres::LevelOf(int line) const {
    const auto* node = dynamic_cast<const CModaliteGroupe*>(&Line(line));
    // Lines that are not CModaliteGroupe nodes sit at level 0.
    return node != nullptr ? node->level : 0;
}

double CListCtrlBarres::CountOf(int line) const {
    // With no counts vector, or a line beyond its end, the count is 0.
    return m_counts != nullptr && line < static_cast<int>(m_counts->size()) ? (*m_counts)[static_cast<std::size_t>(line)]
                                                                              : 0.0;
}

void CListCtrlBarres::ShowOtherColumns(QTreeWidgetItem& item, int line, int row) {
    CModaliteListCtrl::ShowOtherColumns(item, line, row);
    item.setData(kLibelle, kLevelRole, LevelOf(line));
    const bool counted = m_counts != nullptr && line < static_cast<int>(m_counts->size());
    // Overwrites the base class's Effectif text; a line without a count shows an empty cell rather
    // than 0.
    item.setText(kEffectif, counted ? CountText(CountOf(line)) : QString());
}
