/*
 * Maps element types 0 to 4 to standard icons of the application's current style; negative or
 * larger types get an empty icon.
 */
#include "framework/ElementIcons.h"

#include <QApplication>
#include <QStyle>
#include <array>

QIcon IconeElement(std::int32_t type) {
    static constexpr std::array<QStyle::StandardPixmap, 5> kPixmaps{
        QStyle::SP_DirIcon, QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView,
        QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogListView};
    if (type < 0 || static_cast<std::size_t>(type) >= kPixmaps.size())
        return QIcon();
    return QApplication::style()->standardIcon(kPixmaps[static_cast<std::size_t>(type)]);
}
