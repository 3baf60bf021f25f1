#pragma once

#include <QByteArray>

#include <X11/Xlib.h>

namespace TestSupport {

// The first window under the given one (itself included, depth first) whose
// UTF-8 title (_NET_WM_NAME) is the given one; 0 when there is none.
Window FindWindowByTitle(Display* display, Window window, const QByteArray& title);

} // namespace TestSupport
