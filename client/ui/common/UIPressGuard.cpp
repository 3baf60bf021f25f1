#include "UIPressGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

UIPressGuard::UIPressGuard()
    : m_windows([this] { return Stamp(); })
{
    qApp->installEventFilter(this);
    // The server's time and the program's matched once before any press.
    m_time.AfterShown();
}

UIPressGuard* UIPressGuard::Instance()
{
    static UIPressGuard* guard = new UIPressGuard();
    return guard;
}

void UIPressGuard::Install()
{
    Instance();
}

qint64 UIPressGuard::Stamp()
{
    if (!m_time.ShowsLater())
        return Now();
    PostShown();
    return OnItsWay;
}

void UIPressGuard::PostShown()
{
    if (m_shownPosted)
        return;
    m_shownPosted = true;
    // Queued behind the paint under way, which has gone to the server by then.
    QMetaObject::invokeMethod(this, &UIPressGuard::Shown, Qt::QueuedConnection);
}

void UIPressGuard::Shown()
{
    m_shownPosted = false;
    const qint64 at = m_time.AfterShown();
    m_rows.Restamp(OnItsWay, at);
    m_windows.Restamp(OnItsWay, at);
}

void UIPressGuard::Look(QAbstractItemView* view)
{
    if (view)
        Instance()->Paints(view);
}

void UIPressGuard::Paints(QAbstractItemView* view)
{
    // A round trip only after a paint that changed a spot: one per paint would cost.
    const bool later = m_time.ShowsLater();
    if (m_rows.Compare(view, true, later ? OnItsWay : Now()) && later)
        PostShown();
}

void UIPressGuard::Watch(QWidget* window)
{
    Instance()->m_windows.Watch(window);
}

bool UIPressGuard::Fresh(qint64 changedAt, qint64 pressedAt) const
{
    // A press made before the change reached the screen was aimed at what
    // was there before: it is refused as well.
    return changedAt != UIRowSpots::Never && (changedAt == OnItsWay || pressedAt - changedAt < kSettleMs);
}

bool UIPressGuard::RowRefuses(QAbstractItemView* view, const QPoint& viewportPos, qint64 pressedAt)
{
    // Rows changed since the last paint count from now.
    m_rows.Compare(view, false, Now());
    if (Fresh(m_rows.ChangedAt(view, viewportPos.y()), pressedAt))
        return true;
    // The blank place of a view (below its rows, or a row that has just
    // gone) takes no press: it would move the selection or reach the row
    // that comes there next.
    return view->viewport()->rect().contains(viewportPos) && !view->indexAt(viewportPos).isValid();
}

bool UIPressGuard::Unsettled(QAbstractItemView* view, const QPoint& viewportPos)
{
    return view && Instance()->RowRefuses(view, viewportPos, Instance()->Now());
}

bool UIPressGuard::Refuses(QObject* window, const QPoint& globalPos, qint64 pressedAt)
{
    if (!m_windows.Empty()) {
        m_windows.DropBefore(Now() - kSettleMs - UIScreenTime::LongestQueueMs);
        if (Fresh(m_windows.ChangedAt(globalPos, UIRowSpots::Never), pressedAt))
            return true;
    }
    QAbstractItemView* view = UIRowSpots::ViewAt(window, globalPos);
    return view && RowRefuses(view, view->viewport()->mapFromGlobal(globalPos), pressedAt);
}

bool UIPressGuard::JudgePress(QObject* watched, QMouseEvent* mouse, bool doubleClick)
{
    const Qt::MouseButton button = mouse->button();
    if (doubleClick && (m_lastRefused & button)) {
        m_refused |= button;
        return true;
    }
    const bool refuse = Refuses(watched, mouse->globalPos(), m_time.PressedAt(mouse));
    if (refuse) {
        m_refused |= button;
        m_lastRefused |= button;
    } else if (!doubleClick) {
        m_lastRefused &= ~button;
    }
    return refuse;
}

bool UIPressGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (QAbstractItemView* view = UIRowSpots::ViewOfViewport(watched))
            Paints(view);
        break;
    case QEvent::Show:
    case QEvent::Hide:
        if (!watched->isWindowType())
            m_windows.Saw(watched);
        break;
    // Judged where the window system hands the press to a window of the
    // program, before any widget sees it.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched->isWindowType()
            && JudgePress(watched, static_cast<QMouseEvent*>(event), event->type() == QEvent::MouseButtonDblClick))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (watched->isWindowType()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_refused & mouse->button()) {
                m_refused &= ~mouse->button();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
