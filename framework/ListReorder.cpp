#include "framework/ListReorder.h"

#include <QItemSelection>
#include <QItemSelectionModel>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

namespace {

struct Row {
    QTreeWidgetItem* item;
    int key;
    bool selected;
};

// What each row is and whether it is selected, read while it is in the list: a row taken out
// loses its selection.
std::vector<Row> ReadRows(const QTreeWidget& list, int role) {
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(list.topLevelItemCount()));
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list.topLevelItem(i);
        rows.push_back({item, item->data(0, role).toInt(), item->isSelected()});
    }
    return rows;
}

// The rows go back at once, then their selection as one set of ranges (one per run of selected
// rows): selecting them one by one would cost the square of a large selection.
void GiveBack(QTreeWidget& list, const std::vector<Row>& rows, QTreeWidgetItem* current, int currentColumn) {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const Row& row : rows)
        items.append(row.item);
    list.addTopLevelItems(items);
    const QAbstractItemModel& model = *list.model();
    const int lastColumn = std::max(0, list.columnCount() - 1);
    QItemSelection selection;
    for (std::size_t first = 0; first < rows.size(); ++first) {
        if (!rows[first].selected)
            continue;
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1].selected)
            ++last;
        selection.select(model.index(static_cast<int>(first), 0), model.index(static_cast<int>(last), lastColumn));
        first = last;
    }
    if (current != nullptr)
        list.setCurrentItem(current, currentColumn, QItemSelectionModel::NoUpdate);
    if (!selection.isEmpty())
        list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

} // namespace

namespace ListReorder {

void Sort(QTreeWidget& list, int role, const Before& before) {
    QTreeWidgetItem* current = list.currentItem();
    const int currentColumn = std::max(0, list.currentColumn());
    std::vector<Row> rows = ReadRows(list, role);
    list.invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(), [&before](const Row& a, const Row& b) { return before(a.key, b.key); });
    GiveBack(list, rows, current, currentColumn);
}

QList<QTreeWidgetItem*> TakeIf(QTreeWidget& list, const std::function<bool(const QTreeWidgetItem&)>& taken) {
    QTreeWidgetItem* current = list.currentItem();
    const int currentColumn = std::max(0, list.currentColumn());
    std::vector<Row> kept;
    QList<QTreeWidgetItem*> out;
    // A current row taken out hands its place to the first row kept after it, else the last kept
    // one, as a list does when its current row is removed: the keyboard goes on from there.
    QTreeWidgetItem* after = nullptr;
    bool pastCurrent = false;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list.topLevelItem(i);
        pastCurrent = pastCurrent || item == current;
        if (taken(*item)) {
            out.append(item);
            continue;
        }
        kept.push_back({item, 0, item->isSelected()});
        if (pastCurrent && after == nullptr)
            after = item;
    }
    if (out.isEmpty())
        return out;
    if (out.contains(current))
        current = after != nullptr ? after : (kept.empty() ? nullptr : kept.back().item);
    list.invisibleRootItem()->takeChildren();
    GiveBack(list, kept, current, currentColumn);
    return out;
}

} // namespace ListReorder
