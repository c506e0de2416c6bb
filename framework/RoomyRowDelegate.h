#pragma once

#include <QStyledItemDelegate>

// Rows of a list a little higher than their text: the style packs a list's rows as tight as its
// font, so that tick boxes touch from one row to the next and the accent of a capital ("Î") touches
// the header's line. The room added is a share of the list's font height, so it follows the font.
class RoomyRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The room added to a row whose text is `fontHeight` high.
    static int ExtraRoom(int fontHeight);
};
