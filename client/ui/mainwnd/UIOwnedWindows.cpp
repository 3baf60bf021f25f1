#include "UIOwnedWindows.h"

#include "UIWindowLeave.h"

#include "IWindowControl.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPair>

#include <algorithm>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<QWidget>& Frame()
{
    static QPointer<QWidget> frame;
    return frame;
}

// The windows of our kind that were shown: a line of a busy chat raises the
// frame, and going through every widget of the program to find the few
// windows among them would cost more than the line.
QList<QPointer<QWidget>>& ShownWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// Dialogs and pop-up windows; menus, tool tips and the like are Qt's own.
bool IsOwnWindowKind(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

void NoteShown(QWidget* widget)
{
    if (!widget->isWindow() || !IsOwnWindowKind(widget))
        return;
    QList<QPointer<QWidget>>& windows = ShownWindows();
    windows.removeAll(QPointer<QWidget>());
    for (const QPointer<QWidget>& known : qAsConst(windows)) {
        if (known == widget)
            return;
    }
    windows.append(widget);
}

// How many owners lie between the window and the frame: 1 for a window the
// frame owns, 2 for a dialog of that window (a file dialog of the phrase
// window) and so on; 0 for a window that is not the frame's.
int OwnerDepth(const QWidget* widget, const QWidget* frame)
{
    if (!widget || widget == frame || !widget->isWindow() || !IsOwnWindowKind(widget))
        return 0;
    const QWindow* frameWindow = frame->windowHandle();
    const QWindow* window = widget->windowHandle();
    if (!window || !frameWindow)
        return 0;
    constexpr int kMaxDepth = 8;
    int depth = 1;
    for (const QWindow* owner = window->transientParent(); owner && depth <= kMaxDepth;
         owner = owner->transientParent(), ++depth) {
        if (owner == frameWindow)
            return depth;
    }
    return 0;
}

bool BelongsTo(const QWidget* widget, const QWidget* frame)
{
    return OwnerDepth(widget, frame) > 0;
}

void PlaceOver(QWidget* widget, const QWidget* owner)
{
    if (widget->testAttribute(Qt::WA_Moved) || widget->isFullScreen() || !owner->isVisible())
        return;
    QRect area = widget->frameGeometry();
    area.moveCenter(owner->frameGeometry().center());
    // Centred over a small owner in a corner of the screen (a notice) it would
    // hang off the screen, where nothing brings it back without a window manager.
    if (const QScreen* screen = owner->screen()) {
        const QRect free = screen->availableGeometry();
        area.moveLeft(qMax(free.left(), qMin(area.left(), free.right() + 1 - area.width())));
        area.moveTop(qMax(free.top(), qMin(area.top(), free.bottom() + 1 - area.height())));
    }
    widget->move(area.topLeft());
}

// A window of ours the agent must be able to leave by a close control and
// Escape. Qt's dialogs take Escape themselves and the frames (BaseWnd) draw
// their own title bar; frameless pop-ups and the capture overlay are left
// by their own gestures.
bool NeedsLeave(const QWidget* widget)
{
    return widget->isWindow() && IsOwnWindowKind(widget) && !qobject_cast<const QDialog*>(widget)
        && !qobject_cast<const QMainWindow*>(widget) && !widget->windowFlags().testFlag(Qt::FramelessWindowHint)
        && !(widget->windowState() & Qt::WindowFullScreen);
}

// A window of ours that goes hands the windows it owned to its own owner (the
// frame at the end of the line): a tip or box it opened just before it closed
// (a password changed, a save refused) stays one of the frame's windows and
// goes back above the frame whenever the frame is lifted. Owned by a window
// that is gone, it would stay below the frame, modal and out of sight.
void HandOverOwned(const QWidget* going, const QWidget* frame)
{
    const QWindow* window = going->windowHandle();
    if (!window || going == frame || !going->isWindow() || !IsOwnWindowKind(going))
        return;
    QWindow* heir = window->transientParent();
    if (!heir)
        return;
    for (const QPointer<QWidget>& known : qAsConst(ShownWindows())) {
        QWindow* owned = known && known != going ? known->windowHandle() : nullptr;
        if (owned && known->isVisible() && owned->transientParent() == window)
            owned->setTransientParent(heir);
    }
}

class OwnershipFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window the window manager only minimised still owns its windows.
        if (event->type() == QEvent::Hide && watched->isWidgetType() && !event->spontaneous())
            HandOverOwned(static_cast<QWidget*>(watched), Frame());
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        NoteShown(widget);
        if (NeedsLeave(widget))
            UIWindowLeave::Attach(widget, !IWindowControl::Instance().HasWindowManager());
        QWidget* frame = Frame();
        if (!frame || widget == frame || !widget->isWindow() || widget->parentWidget() || !IsOwnWindowKind(widget))
            return false;
        QWindow* window = widget->windowHandle();
        if (!window || !frame->windowHandle() || window->transientParent())
            return false;
        // The window system keeps only dialogs above the window they name:
        // a plain window of ours is shown as one (before it is mapped).
        if (window->type() == Qt::Window)
            window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        // Opened from one of the frame's windows (the phrase window's 新建回复),
        // it names that one as its owner and stays above it too.
        QWidget* owner = QApplication::activeWindow();
        if (!owner || owner == widget || !owner->isVisible() || !owner->windowHandle()
            || (owner != frame && !BelongsTo(owner, frame)))
            owner = frame;
        window->setTransientParent(owner->windowHandle());
        PlaceOver(widget, owner);
        return false;
    }
};

} // namespace

namespace UIOwnedWindows {

void Adopt(QWidget* mainFrame)
{
    static QPointer<OwnershipFilter> filter;
    if (!filter) {
        filter = new OwnershipFilter(qApp);
        qApp->installEventFilter(filter);
        // Those shown before; the filter notes the others.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                NoteShown(widget);
        }
    }
    if (mainFrame)
        mainFrame->winId(); // the native window the others name as their parent
    Frame() = mainFrame;
}

void RaiseAbove(QWidget* frame)
{
    if (!frame)
        return;
    // Owners before what they own, modal ones after the others.
    QList<QPair<int, QWidget*>> owned;
    const QList<QPointer<QWidget>> windows = ShownWindows();
    for (QWidget* widget : windows) {
        const int depth = widget && widget->isVisible() ? OwnerDepth(widget, frame) : 0;
        if (depth > 0)
            owned.append({depth * 2 + (widget->isModal() ? 1 : 0), widget});
    }
    std::stable_sort(owned.begin(), owned.end(),
                     [](const QPair<int, QWidget*>& a, const QPair<int, QWidget*>& b) { return a.first < b.first; });
    for (const QPair<int, QWidget*>& entry : qAsConst(owned))
        entry.second->raise();
    // The modal window that holds the input is never left below the frame,
    // whoever owns it: under the frame it would block every click on it.
    if (QWidget* active = QApplication::activeModalWidget()) {
        if (active->isVisible())
            active->window()->raise();
        active->activateWindow();
    }
    // A menu the agent has open stays above everything it belongs to.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->raise();
}

bool OwnWindowIsActive(QWidget* frame)
{
    QWidget* active = QApplication::activeWindow();
    return frame && active && active != frame && BelongsTo(active, frame);
}

} // namespace UIOwnedWindows
