/*
 * Each row's size hint grows by a share of the font height, at least three pixels.
 */
#include "framework/RoomyRowDelegate.h"

#include <algorithm>

QSize RoomyRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rheight() += ExtraRoom(option.fontMetrics.height());
    return size;
}

int RoomyRowDelegate::ExtraRoom(int fontHeight) {
    // A 16-pixel font gets 4 pixels; a 10-pixel one gets 3, not 10 / 4 = 2.
    return std::max(3, fontHeight / 4);
}
