#pragma once

#include <QList>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// Puts the rows of a flat list (the top-level items of a QTreeWidget) in a new order, or moves
// some of them out, in one step each way: every row leaves the list at once and comes back at
// once. A list told of each row on its own lays itself out again each time, which costs the
// square of the rows and froze a concordance of a hundred thousand lines for minutes.
//
// Each row is known by the whole number it holds under `role` in its first column (the index of
// its line, entry or place in its owner's arrays), which the caller's order compares. Rows that
// stay in the list keep their state: the selected ones stay selected and the current one stays
// current, as a sorted list keeps them.
namespace ListReorder {

// Whether the row known by the first number goes before the row known by the second.
using Before = std::function<bool(int a, int b)>;

// A stable sort of the rows: rows the order finds equal keep their order.
void Sort(QTreeWidget& list, int role, const Before& before);

// Takes out the rows for which `taken` is true, in list order; the other rows stay as they were.
// When the current row is taken, the next row kept becomes current (the last one when none
// follows), without being selected.
QList<QTreeWidgetItem*> TakeIf(QTreeWidget& list, const std::function<bool(const QTreeWidgetItem&)>& taken);

} // namespace ListReorder
