// Rows moved out of a list or sorted keep the state the analyst left them in: the selected rows
// that stay keep their selection, and the current row stays current, or, taken out, hands its
// place to the next row kept, as a list does when its current row is removed.
#include "framework/ListReorder.h"

#include <QItemSelectionModel>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {

// A list of rows "0" .. "n-1", each holding its number under Qt::UserRole.
std::unique_ptr<QTreeWidget> Rows(int n) {
    auto list = std::make_unique<QTreeWidget>();
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < n; ++i) {
        auto* item = new QTreeWidgetItem(list.get(), {QString::number(i)});
        item->setData(0, Qt::UserRole, i);
    }
    return list;
}

std::string Texts(const QTreeWidget& list) {
    std::string texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts += list.topLevelItem(i)->text(0).toStdString();
    return texts;
}

std::set<std::string> Selected(const QTreeWidget& list) {
    std::set<std::string> selected;
    for (const QTreeWidgetItem* item : list.selectedItems())
        selected.insert(item->text(0).toStdString());
    return selected;
}

std::string Current(const QTreeWidget& list) {
    return list.currentItem() != nullptr ? list.currentItem()->text(0).toStdString() : "none";
}

struct TakeCase {
    const char* name;
    std::set<int> taken;
    int current;
    std::set<int> selected;
    const char* left;
    const char* currentAfter;
    std::set<std::string> selectedAfter;
};

TEST(ListReorder, RowsTakenOutLeaveTheOthersAsTheyWere) {
    const TakeCase cases[] = {
        {"current taken, the next kept row follows", {2, 3}, 2, {2, 3, 5}, "0145", "4", {"5"}},
        {"current taken last, the last kept row", {4, 5}, 5, {}, "0123", "3", {}},
        {"current kept, stays", {0, 1}, 4, {0, 1, 4}, "2345", "4", {"4"}},
        {"every row taken", {0, 1, 2, 3, 4, 5}, 3, {}, "", "none", {}},
    };
    for (const TakeCase& c : cases) {
        const auto list = Rows(6);
        list->setCurrentItem(list->topLevelItem(c.current), 0, QItemSelectionModel::NoUpdate);
        for (int row : c.selected)
            list->topLevelItem(row)->setSelected(true);
        const QList<QTreeWidgetItem*> out = ListReorder::TakeIf(
            *list, [&](const QTreeWidgetItem& item) { return c.taken.count(item.data(0, Qt::UserRole).toInt()) != 0; });
        EXPECT_EQ(out.size(), static_cast<qsizetype>(c.taken.size())) << c.name;
        EXPECT_EQ(Texts(*list), c.left) << c.name;
        EXPECT_EQ(Current(*list), c.currentAfter) << c.name;
        EXPECT_EQ(Selected(*list), c.selectedAfter) << c.name;
        qDeleteAll(out);
    }
}

TEST(ListReorder, ASortKeepsTheSelectionAndTheCurrentRow) {
    const auto list = Rows(5);
    list->setCurrentItem(list->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(3)->setSelected(true);
    ListReorder::Sort(*list, Qt::UserRole, [](int a, int b) { return a > b; });
    EXPECT_EQ(Texts(*list), "43210");
    EXPECT_EQ(Current(*list), "1");
    EXPECT_EQ((Selected(*list)), (std::set<std::string>{"1", "3"}));
}

} // namespace
