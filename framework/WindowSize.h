#pragma once

class QWidget;

namespace WindowSize {

// Room left on the screen for the frame and title that the window manager adds around a window.
constexpr int kFrameAllowance = 64;

// The width a window needs for the window manager's title bar to show its title whole: the title
// in a bold face of the program's font, beside the bar's icon and its three buttons.
int TitleBarWidth(const QWidget& window);

// The window (not yet shown) takes the size its layout asks for, and the width of its title bar,
// within the work area of its screen less the room for its frame: a window taller or wider than
// the screen keeps its buttons on it and lets its lists scroll. Never below the least size its
// layout allows.
void FitContentsToScreen(QWidget& window);

// The window, shown, grows to the size its layout now asks for (wider contents), within the work
// area of its screen; it never shrinks, so that it does not jump under the analyst's pointer.
void GrowToContents(QWidget& window);

} // namespace WindowSize
