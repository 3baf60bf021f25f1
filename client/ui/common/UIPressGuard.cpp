#include "UIPressGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QWidget>

// Each press judged and each change of a spot, on the program's clock: why a
// press did nothing is asked after the fact ("client.ui.press.info=true").
Q_LOGGING_CATEGORY(lcPress, "client.ui.press", QtWarningMsg)

namespace {
QString ViewName(const QObject* view)
{
    if (!view)
        return QStringLiteral("-");
    const QString name = view->objectName();
    return name.isEmpty() ? QString::fromLatin1(view->metaObject()->className()) : name;
}
} // namespace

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
    qCInfo(lcPress) << "shown at" << at;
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
    QStringList told;
    const bool changed = m_rows.Compare(view, true, later ? OnItsWay : Now(), lcPress().isInfoEnabled() ? &told : nullptr);
    if (changed)
        qCInfo(lcPress).noquote() << "rows changed" << ViewName(view) << "painted at" << Now() << told.join(QStringLiteral("; "));
    if (changed && later)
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

bool UIPressGuard::RowRefuses(QAbstractItemView* view, const QPoint& viewportPos, qint64 pressedAt, QString* why)
{
    // Rows changed since the last paint count from now.
    QStringList told;
    if (m_rows.Compare(view, false, Now(), why ? &told : nullptr))
        qCInfo(lcPress).noquote() << "rows changed unpainted" << ViewName(view) << told.join(QStringLiteral("; "));
    const qint64 changedAt = m_rows.ChangedAt(view, viewportPos.y());
    if (why) {
        *why = QStringLiteral("view=%1 y=%2 row-changed=%3")
                   .arg(ViewName(view))
                   .arg(viewportPos.y())
                   .arg(changedAt == UIRowSpots::Never ? QStringLiteral("never")
                        : changedAt == OnItsWay       ? QStringLiteral("on-its-way")
                                                      : QString::number(changedAt));
    }
    if (Fresh(changedAt, pressedAt))
        return true;
    // The blank place of a view (below its rows, or a row that has just
    // gone) takes no press: it would move the selection or reach the row
    // that comes there next.
    const bool blank = view->viewport()->rect().contains(viewportPos) && !view->indexAt(viewportPos).isValid();
    if (why && blank)
        *why += QStringLiteral(" blank");
    return blank;
}

bool UIPressGuard::Unsettled(QAbstractItemView* view, const QPoint& viewportPos)
{
    return view && Instance()->RowRefuses(view, viewportPos, Instance()->Now(), nullptr);
}

bool UIPressGuard::Refuses(QObject* window, const QPoint& globalPos, qint64 pressedAt, QString* why)
{
    if (!m_windows.Empty()) {
        m_windows.DropBefore(Now() - kSettleMs - UIScreenTime::LongestQueueMs);
        const qint64 changedAt = m_windows.ChangedAt(globalPos, UIRowSpots::Never);
        if (Fresh(changedAt, pressedAt)) {
            if (why)
                *why = QStringLiteral("window-changed=%1").arg(changedAt == OnItsWay ? QStringLiteral("on-its-way")
                                                                                      : QString::number(changedAt));
            return true;
        }
    }
    QAbstractItemView* view = UIRowSpots::ViewAt(window, globalPos);
    if (!view) {
        if (why)
            *why = QStringLiteral("no-view");
        return false;
    }
    return RowRefuses(view, view->viewport()->mapFromGlobal(globalPos), pressedAt, why);
}

bool UIPressGuard::JudgePress(QObject* watched, QMouseEvent* mouse, bool doubleClick)
{
    const Qt::MouseButton button = mouse->button();
    const bool logged = lcPress().isInfoEnabled();
    QString why;
    bool refuse = false;
    const qint64 pressedAt = m_time.PressedAt(mouse);
    if (doubleClick && (m_lastRefused & button)) {
        why = QStringLiteral("double-of-refused");
        refuse = true;
    } else {
        refuse = Refuses(watched, mouse->globalPos(), pressedAt, logged ? &why : nullptr);
        if (refuse)
            m_lastRefused |= button;
        else if (!doubleClick)
            m_lastRefused &= ~button;
    }
    if (refuse)
        m_refused |= button;
    if (logged) {
        qCInfo(lcPress).noquote() << QStringLiteral("press %1%2 at %3,%4 pressed=%5 now=%6 %7 %8")
                                         .arg(int(button))
                                         .arg(doubleClick ? QStringLiteral(" double") : QString())
                                         .arg(mouse->globalPos().x())
                                         .arg(mouse->globalPos().y())
                                         .arg(pressedAt)
                                         .arg(Now())
                                         .arg(refuse ? QStringLiteral("refused") : QStringLiteral("passed"), why);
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
