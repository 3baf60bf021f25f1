#include "QtWindowControl.h"

#include "X11Native.h"
#include "X11PageStacking.h"

#include <QApplication>
#include <QSet>
#include <QWidget>
#include <QWindow>

// X headers last: their macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

void QtWindowControl::Alert(QWidget* window)
{
    if (!window)
        return;
    // 0: the alert lasts until the window is activated.
    QApplication::alert(window->window(), 0);
}

void QtWindowControl::BringToFront(QWidget* window)
{
    if (!window)
        return;
    QWidget* topLevel = window->window();
    if (!topLevel->isVisible())
        topLevel->show();
    topLevel->raise();
    topLevel->activateWindow();
}

namespace {
// The window named by the property on the given window, or 0.
Window CheckWindow(Display* display, Window on, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data)
            == Success
        && data && type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return found;
}
} // namespace

bool QtWindowControl::HasWindowManager()
{
    if (!X11Native::IsPlatformX11())
        return true;
    Display* display = X11Native::GetDisplay();
    if (!display)
        return true;
    const Atom property = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (property == None)
        return false;
    // A manager that died leaves its property behind: the check window must
    // name itself.
    const Window check = CheckWindow(display, X11Native::AppRootWindow(), property);
    return check != 0 && CheckWindow(display, check, property) == check;
}

void QtWindowControl::RestackBelowPages(const QString& pageProgram, const std::function<void()>& restack)
{
    if (!restack)
        return;
    if (!X11Native::IsPlatformX11() || !X11Native::GetDisplay() || HasWindowManager()) {
        restack();
        return;
    }
    QSet<unsigned long> ours;
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->isTopLevel() && window->isVisible() && window->handle())
            ours.insert(window->winId());
    }
    X11PageStacking pages(X11Native::GetDisplay(), X11Native::AppRootWindow(), ours, pageProgram);
    restack();
    pages.PutBack();
}
