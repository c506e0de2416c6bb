#include "framework/WindowSize.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace WindowSize {

namespace {
// The icon, the three buttons and the margins at both ends of a title bar, in bar heights: each
// is about as wide as the bar is high.
constexpr int kTitleBarParts = 5;
} // namespace

int TitleBarWidth(const QWidget& window) {
    QFont font = QApplication::font(&window);
    font.setBold(true);
    const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kTitleBarParts * bar;
}

namespace {
QSize OnScreen(const QWidget& window, QSize size) {
    if (const QScreen* screen = window.screen()) {
        const QSize room = screen->availableGeometry().size() - QSize(0, kFrameAllowance);
        size = size.boundedTo(room);
    }
    return size.expandedTo(window.minimumSizeHint());
}
} // namespace

void FitContentsToScreen(QWidget& window) {
    QSize size = window.sizeHint();
    size.setWidth(std::max(size.width(), TitleBarWidth(window)));
    window.resize(OnScreen(window, size));
}

void GrowToContents(QWidget& window) {
    if (QLayout* layout = window.layout())
        layout->activate();
    const QSize size = OnScreen(window, window.sizeHint().expandedTo(window.size()));
    if (size != window.size())
        window.resize(size);
}

} // namespace WindowSize
