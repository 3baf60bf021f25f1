#include "UIOwnedWindows.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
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

bool BelongsTo(const QWidget* widget, const QWidget* frame)
{
    if (!widget || widget == frame || !widget->isWindow() || !IsOwnWindowKind(widget))
        return false;
    const QWindow* window = widget->windowHandle();
    const QWindow* frameWindow = frame->windowHandle();
    return window && frameWindow && window->transientParent() == frameWindow;
}

void PlaceOver(QWidget* widget, const QWidget* frame)
{
    if (widget->testAttribute(Qt::WA_Moved) || widget->isFullScreen() || !frame->isVisible())
        return;
    QRect area = widget->frameGeometry();
    area.moveCenter(frame->frameGeometry().center());
    widget->move(area.topLeft());
}

class OwnershipFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        NoteShown(widget);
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
        window->setTransientParent(frame->windowHandle());
        PlaceOver(widget, frame);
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
    QList<QWidget*> modal;
    const QList<QPointer<QWidget>> windows = ShownWindows();
    for (QWidget* widget : windows) {
        if (!widget || !widget->isVisible() || !BelongsTo(widget, frame))
            continue;
        if (widget->isModal())
            modal.append(widget);
        else
            widget->raise();
    }
    for (QWidget* widget : qAsConst(modal))
        widget->raise();
    if (QWidget* active = QApplication::activeModalWidget())
        active->activateWindow();
}

bool OwnWindowIsActive(QWidget* frame)
{
    QWidget* active = QApplication::activeWindow();
    return frame && active && active != frame && BelongsTo(active, frame);
}

} // namespace UIOwnedWindows
