#pragma once

#include <QByteArray>
#include <QList>

#include <X11/Xlib.h>

namespace TestSupport {

// The first window under the given one (itself included, depth first) whose
// UTF-8 title (_NET_WM_NAME) is the given one; 0 when there is none.
Window FindWindowByTitle(Display* display, Window window, const QByteArray& title);

// The root's children bottom to top, as the X server stacks them (a window
// manager's frames where it runs one); only those on show when viewableOnly.
QList<Window> StackingOrder(Display* display, bool viewableOnly = false);
// The child of the root that holds the window (a window manager's frame, or
// the window itself); 0 when the window is gone.
Window TopLevelOf(Display* display, Window window);

} // namespace TestSupport
