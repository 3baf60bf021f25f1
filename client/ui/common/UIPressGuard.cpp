/*
 * Swallows mouse presses at a spot whose rows or widgets have just changed, or sends them on to
 * the row they were aimed at when that row has moved. One filter on the application feeds paints,
 * shows and hides into two histories of changes, and judges a press reaching a window against them
 * by the time it was made. Changes not yet on the screen carry the mark OnItsWay until Shown gives
 * them a real time. A refused or shifted press is remembered by its button, so that its release is
 * swallowed or shifted with it.
 */
#include "UIPressGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QStyleHints>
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
    // A filter on the application runs before the receiver's own filters and handlers, so a press
    // can be stopped here.
    qApp->installEventFilter(this);
    // The server's time and the program's matched once before any press.
    m_time.AfterShown();
}

UIPressGuard* UIPressGuard::Instance()
{
    // Made on first use and kept for the rest of the run; the application object must exist by
    // then, as the constructor puts a filter on it.
    static UIPressGuard* guard = new UIPressGuard();
    return guard;
}

void UIPressGuard::Install()
{
    Instance();
}

// The time to note for a window change seen now. When the screen shows it later, that time is not
// known yet: the change gets OnItsWay, and the posted Shown replaces the mark.
qint64 UIPressGuard::Stamp()
{
    if (!m_time.ShowsLater())
        return Now();
    PostShown();
    return OnItsWay;
}

void UIPressGuard::PostShown()
{
    // One queued call serves all changes marked before it runs, since Shown restamps both
    // histories at once.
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
    // Filled only while the log is on, so that ordinary paints build no texts.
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

// Example: a change shown at 1000 is fresh for a press made at 990, as -10 is below kSettleMs, and
// stops being fresh for presses from 1000 + kSettleMs on.
bool UIPressGuard::Fresh(qint64 changedAt, qint64 pressedAt) const
{
    // A press made before the change reached the screen was aimed at what
    // was there before: it is refused as well.
    return changedAt != UIRowSpots::Never && (changedAt == OnItsWay || pressedAt - changedAt < kSettleMs);
}

// A press made in the same millisecond as the change does not count as made before it; it is left
// to Fresh.
bool UIPressGuard::ShownAfter(qint64 changedAt, qint64 pressedAt)
{
    return changedAt != UIRowSpots::Never && (changedAt == OnItsWay || changedAt > pressedAt);
}

// Looks up what stood at that height when the press was made. The press may go on only if that row
// is known, had itself settled by then and is still there. Only then is shift written, with the
// distance the row has moved; it must not be null.
bool UIPressGuard::AimedBefore(QAbstractItemView* view, const QPoint& viewportPos, qint64 pressedAt, QString* why,
                               int* shift)
{
    const UIRowSpots::Aimed aimed = m_rows.AimedAt(view, viewportPos.y(), pressedAt);
    const bool settled = aimed.since == UIRowSpots::Never || (aimed.since != OnItsWay && pressedAt - aimed.since >= kSettleMs);
    const bool goes = aimed.known && aimed.row && settled && aimed.present;
    if (why) {
        *why += QStringLiteral(" aimed-before: %1")
                    .arg(!aimed.known  ? QStringLiteral("not-kept")
                         : !aimed.row  ? QStringLiteral("blank")
                         : !settled    ? QStringLiteral("unsettled since %1").arg(aimed.since)
                         : !goes       ? QStringLiteral("row gone")
                                       : QStringLiteral("row moved %1").arg(aimed.shift));
    }
    if (goes)
        *shift = aimed.shift;
    return goes;
}

bool UIPressGuard::RowRefuses(QAbstractItemView* view, const QPoint& viewportPos, qint64 pressedAt, QString* why,
                              int* shift)
{
    // Rows changed since the last paint count from now.
    QStringList told;
    if (m_rows.Compare(view, false, Now(), why ? &told : nullptr))
        qCInfo(lcPress).noquote() << "rows changed unpainted" << ViewName(view) << told.join(QStringLiteral("; "));
    // Asked after Compare, so that a change no paint has shown yet is already in the history.
    const qint64 changedAt = m_rows.ChangedAt(view, viewportPos.y());
    if (why) {
        *why = QStringLiteral("view=%1 y=%2 row-changed=%3")
                   .arg(ViewName(view))
                   .arg(viewportPos.y())
                   .arg(changedAt == UIRowSpots::Never ? QStringLiteral("never")
                        : changedAt == OnItsWay       ? QStringLiteral("on-its-way")
                                                      : QString::number(changedAt));
    }
    // Made before the change showed, the press was aimed at what stood there then.
    if (shift && ShownAfter(changedAt, pressedAt))
        return !AimedBefore(view, viewportPos, pressedAt, why, shift);
    // Without a shift to fill in, a press older than the change also ends here and is refused.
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

// Asks as if a press were made there now. The null shift means no moved row is looked for, and
// without a view the answer is false.
bool UIPressGuard::Unsettled(QAbstractItemView* view, const QPoint& viewportPos)
{
    return view && Instance()->RowRefuses(view, viewportPos, Instance()->Now(), nullptr);
}

bool UIPressGuard::Refuses(QObject* window, const QPoint& globalPos, qint64 pressedAt, QString* why, int* shift)
{
    if (!m_windows.Empty()) {
        // A press may have waited in the queue for LongestQueueMs and is compared with changes up
        // to kSettleMs before it, so the history must reach back over both spans.
        m_windows.DropBefore(Now() - kSettleMs - UIScreenTime::LongestQueueMs);
        const qint64 changedAt = m_windows.ChangedAt(globalPos, UIRowSpots::Never);
        // A changed window refuses outright, before any row is looked at: only moved rows can be
        // followed.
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
    m_rows.DropBefore(Now() - UIScreenTime::LongestQueueMs);
    return RowRefuses(view, view->viewport()->mapFromGlobal(globalPos), pressedAt, why, shift);
}

UIPressGuard::Verdict UIPressGuard::JudgePress(QObject* watched, QMouseEvent* mouse, bool doubleClick, int* shift)
{
    const Qt::MouseButton button = mouse->button();
    const bool logged = lcPress().isInfoEnabled();
    QString why;
    bool refuse = false;
    *shift = 0;
    const qint64 pressedAt = m_time.PressedAt(mouse);
    // Qt sends the double-click event after the second press of the pair. If that press was
    // refused, its double-click is too, even when the spot has settled in between.
    if (doubleClick && (m_lastRefused & button)) {
        why = QStringLiteral("double-of-refused");
        refuse = true;
    } else {
        // A double-click follows its press: only a press goes on to a moved row.
        refuse = Refuses(watched, mouse->globalPos(), pressedAt, logged ? &why : nullptr, doubleClick ? nullptr : shift);
        if (refuse)
            m_lastRefused |= button;
        else if (!doubleClick)
            m_lastRefused &= ~button;
    }
    // Makes TakeRelease swallow the release as well, as the widgets never saw the press.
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
                                         .arg(refuse ? QStringLiteral("refused")
                                              : *shift ? QStringLiteral("moved on")
                                                       : QStringLiteral("passed"),
                                              why);
    }
    // A shift of 0 means the aimed row still stands under the hand, so the event goes on
    // untouched.
    return refuse ? Verdict::Refuse : *shift ? Verdict::Shift : Verdict::Pass;
}

void UIPressGuard::Resend(QObject* window, QMouseEvent* mouse)
{
    // All three positions move by the same distance, so they still agree with each other in the
    // copy.
    QMouseEvent moved(mouse->type(), mouse->localPos() + m_shiftBy, mouse->windowPos() + m_shiftBy,
                      mouse->screenPos() + m_shiftBy, mouse->button(), mouse->buttons(), mouse->modifiers(),
                      mouse->source());
    moved.setTimestamp(mouse->timestamp());
    // A press may open a menu and wait in it: events meanwhile are judged.
    const QEvent* outer = m_resent;
    // The filter sees the copy too and knows it by this pointer; otherwise it would take the copy
    // for a new event and handle it again.
    m_resent = &moved;
    QCoreApplication::sendEvent(window, &moved);
    m_resent = outer;
    mouse->setAccepted(moved.isAccepted());
}

// Keeps the row the press landed on, after any shift, and the height inside it: a press at y 130
// in a row starting at 120 keeps 10. The global position kept is the hand's own, unshifted. A
// press on no row empties the record.
void UIPressGuard::Remember(QObject* window, const QMouseEvent* mouse, int shift)
{
    const QPoint at = mouse->globalPos() + QPoint(0, shift);
    QAbstractItemView* view = UIRowSpots::ViewAt(window, at);
    const QPoint spot = view ? view->viewport()->mapFromGlobal(at) : QPoint();
    const QModelIndex index = view ? view->indexAt(spot) : QModelIndex();
    if (!index.isValid()) {
        m_pressed = PressedRow();
        return;
    }
    // Column 0 stands for the whole row, so a second press in another column still matches.
    const QModelIndex row = index.sibling(index.row(), 0);
    m_pressed = {mouse->button(), window, mouse->globalPos(), ulong(mouse->timestamp()), view, row,
                 spot.y() - view->visualRect(index).top()};
}

// Whether this press continues a multiple click, and how far its row has moved since. Example: a
// row kept with height 10 now starts at 160, so the aim is 170; with the hand at 130, shift
// becomes 40. When the answer is false, shift is left alone.
bool UIPressGuard::FollowsPress(QObject* window, const QMouseEvent* mouse, int* shift) const
{
    const PressedRow& first = m_pressed;
    if (mouse->button() != first.button || window != first.window || !first.view || !first.row.isValid())
        return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    if (mouse->timestamp() - first.stamp >= ulong(hints->mouseDoubleClickInterval())
        || (mouse->globalPos() - first.from).manhattanLength() > hints->mouseDoubleClickDistance())
        return false;
    QAbstractItemView* view = first.view;
    const QPoint spot = view->viewport()->mapFromGlobal(mouse->globalPos());
    const QPoint there(spot.x(), view->visualRect(first.row).top() + first.inRow);
    const QModelIndex now = view->indexAt(there);
    // Out of sight, or not what stands there: the press is judged on its own.
    if (!view->viewport()->rect().contains(there) || !now.isValid() || now.sibling(now.row(), 0) != first.row)
        return false;
    *shift = there.y() - spot.y();
    return true;
}

void UIPressGuard::SendShifted(QObject* window, QMouseEvent* mouse, int shift)
{
    // Set before Resend, which may wait in a menu while further events arrive. The distance then
    // stays the same until the release, even if the row moves again.
    m_shiftBy = QPoint(0, shift);
    m_shiftWindow = window;
    m_shiftedDown |= mouse->button();
    Resend(window, mouse);
}

// True means the event is used up: refused, or already sent on as a shifted copy.
bool UIPressGuard::TakePress(QObject* watched, QMouseEvent* mouse, bool doubleClick)
{
    const Qt::MouseButton button = mouse->button();
    // The press before it was shifted and its button is still down, so the double-click goes the
    // same way without being judged.
    if (doubleClick && (m_shiftedDown & button) && watched == m_shiftWindow) {
        Resend(watched, mouse);
        return true;
    }
    int shift = 0;
    // Tried before judging: if the first click made the rows move, the second would be refused as
    // too soon after the change.
    if (!doubleClick && FollowsPress(watched, mouse, &shift)) {
        qCInfo(lcPress) << "press" << int(button) << "follows the press before it to its row, moved by" << shift;
        // Only the time moves on: a third click is timed from the second, but its distance is
        // still measured from the first.
        m_pressed.stamp = mouse->timestamp();
        m_lastRefused &= ~button;
        if (!shift)
            return false;
        SendShifted(watched, mouse, shift);
        return true;
    }
    const Verdict verdict = JudgePress(watched, mouse, doubleClick, &shift);
    // With the record emptied, the next press cannot follow a refused one and is judged on its
    // own.
    if (!doubleClick && verdict == Verdict::Refuse)
        m_pressed = PressedRow();
    else if (!doubleClick)
        Remember(watched, mouse, shift);
    if (verdict == Verdict::Shift)
        SendShifted(watched, mouse, shift);
    return verdict != Verdict::Pass;
}

bool UIPressGuard::TakeRelease(QObject* watched, QMouseEvent* mouse)
{
    const Qt::MouseButton button = mouse->button();
    if (m_refused & button) {
        m_refused &= ~button;
        return true;
    }
    if (!(m_shiftedDown & button))
        return false;
    // Cleared even when another window gets the release, which then goes through unmoved;
    // otherwise later moves in the shifted window would still be displaced.
    m_shiftedDown &= ~button;
    if (watched != m_shiftWindow)
        return false;
    Resend(watched, mouse);
    return true;
}

bool UIPressGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // Noted before the viewport handles the paint, which then goes on as usual.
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
        // Only events to a QWindow are judged: Qt hands the press on to widgets as further events,
        // which would otherwise be judged again.
        if (watched->isWindowType() && event != m_resent
            && TakePress(watched, static_cast<QMouseEvent*>(event), event->type() == QEvent::MouseButtonDblClick))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (watched->isWindowType() && event != m_resent && TakeRelease(watched, static_cast<QMouseEvent*>(event)))
            return true;
        break;
    // While a press that went on to a moved row is held, the hand moves over that row.
    case QEvent::MouseMove:
        if (m_shiftedDown && watched == m_shiftWindow && event != m_resent) {
            Resend(watched, static_cast<QMouseEvent*>(event));
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
