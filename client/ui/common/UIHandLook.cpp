#include "UIHandLook.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHash>
#include <QTimer>
#include <QWidget>

namespace {
// Viewports looked at this turn of the event loop, and whether the pointer
// was on them: a burst of changes asks the window system once.
QHash<const QWidget*, bool>& LookedThisTurn()
{
    static QHash<const QWidget*, bool> looked;
    return looked;
}

// Without a window system (offscreen) there is no hand to look for: the
// pointer's place is only what the program set, and events alone tell.
bool HasWindowSystem()
{
    static const bool has = QGuiApplication::platformName() != QLatin1String("offscreen")
                            && QGuiApplication::platformName() != QLatin1String("minimal");
    return has;
}

bool PointerOn(QWidget* viewport, const QPoint& at)
{
    if (!viewport->rect().contains(viewport->mapFromGlobal(at)))
        return false;
    // Not when another window, or another widget, stands over the spot.
    const QWidget* top = QApplication::widgetAt(at);
    return top && (top == viewport || viewport->isAncestorOf(top));
}
} // namespace

bool UIHandLook::Look(QWidget* viewport)
{
    if (!HasWindowSystem() || !viewport || !viewport->isVisible())
        return false;
    QHash<const QWidget*, bool>& looked = LookedThisTurn();
    const auto seen = looked.constFind(viewport);
    if (seen != looked.constEnd())
        return seen.value();
    if (looked.isEmpty())
        QTimer::singleShot(0, qApp, [] { LookedThisTurn().clear(); });
    const QPoint at = QCursor::pos();
    const bool on = PointerOn(viewport, at);
    looked.insert(viewport, on);
    if (on) {
        QEnterEvent enter(viewport->mapFromGlobal(at), viewport->window()->mapFromGlobal(at), at);
        QCoreApplication::sendEvent(viewport, &enter);
    }
    return on;
}

void UIHandLook::Forget(const QWidget* viewport)
{
    LookedThisTurn().remove(viewport);
}
