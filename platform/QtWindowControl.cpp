/*
 * Uses Qt's own calls for attention, front and tray, and asks X11 directly about the window
 * manager and the stacking of page windows. RestackBelowPages first tries the result remembered in
 * m_settled. If that no longer fits, it does the full work and, without a window manager, records
 * the new order and steps for the next call. Either way a given callback runs exactly once.
 */
#include "QtWindowControl.h"

#include "X11Native.h"
#include "X11PageStacking.h"
#include "X11WindowProperty.h"

#include <QApplication>
#include <QSet>
#include <QSystemTrayIcon>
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

bool QtWindowControl::HasSystemTray()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtWindowControl::HasWindowManager()
{
    if (!X11Native::IsPlatformX11())
        return true;
    Display* display = X11Native::GetDisplay();
    if (!display)
        return true;
    // True only looks the atom up: a name the X server does not know cannot be a property of any
    // window.
    const Atom property = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (property == None)
        return false;
    // A manager that died leaves its property behind: the check window must
    // name itself.
    const Window check = X11WindowProperty::ReadOne(display, X11Native::AppRootWindow(), property, XA_WINDOW);
    return check != 0 && X11WindowProperty::ReadOne(display, check, property, XA_WINDOW) == check;
}

void QtWindowControl::RestackBelowPages(const QString& pageProgram, const std::function<void()>& restack)
{
    if (!restack)
        return;
    if (!X11Native::IsPlatformX11() || !X11Native::GetDisplay()) {
        restack();
        return;
    }
    QSet<unsigned long> ours;
    for (QWindow* window : QGuiApplication::allWindows()) {
        // The handle is tested before winId(), which would create a native window for one that has
        // none yet.
        if (window->isTopLevel() && window->isVisible() && window->handle())
            ours.insert(window->winId());
    }
    if (RestackAsSettled(pageProgram, ours, restack))
        return;
    // Clears the old record, so that after a restack under a window manager the empty order makes
    // RestackAsSettled refuse.
    m_settled = Settled();
    if (HasWindowManager()) {
        restack();
        return;
    }
    X11PageStacking pages(X11Native::GetDisplay(), X11Native::AppRootWindow(), ours, pageProgram);
    restack();
    pages.PutBack();
    // The order is read after PutBack, so the next call compares with the finished stacking.
    m_settled = {pageProgram, ours, X11PageStacking::Order(X11Native::GetDisplay(), X11Native::AppRootWindow()),
                 pages.Steps(), QElapsedTimer()};
    m_settled.since.start();
}

// Answers false before calling restack, which leaves the full path to the caller. A replay does
// not restart the timer: after a full look at 0 ms, calls at 400 and 900 ms may replay, but one at
// 1100 ms looks anew, however dense the burst.
bool QtWindowControl::RestackAsSettled(const QString& pageProgram, const QSet<unsigned long>& ours,
                                       const std::function<void()>& restack)
{
    // A window manager starting, a window shown, closed or restacked by
    // another program: the order differs and the windows are looked at anew.
    if (m_settled.order.isEmpty() || !m_settled.since.isValid() || m_settled.since.elapsed() >= SettledForMs
        || m_settled.pageProgram != pageProgram || m_settled.ours != ours
        || X11PageStacking::Order(X11Native::GetDisplay(), X11Native::AppRootWindow()) != m_settled.order)
        return false;
    restack();
    X11PageStacking::Replay(X11Native::GetDisplay(), m_settled.steps);
    return true;
}
