#include "UIChatListHold.h"

#include "TvClock.h"
#include "UIPointerHold.h"
#include "UIPressGuard.h"
#include "UIRowSpots.h"
#include "UIScrollSlack.h"
#include "UIViewAnchor.h"

#include <QCursor>
#include <QListWidget>
#include <QMouseEvent>

UIChatListHold::UIChatListHold(QListWidget* list, GoesBefore goesBefore, Order order, const UIHoldTimes& times)
    : QObject(list)
    , m_list(list)
    , m_goesBefore(std::move(goesBefore))
    , m_order(order)
    , m_pointer(new UIPointerHold(list, times.pauseMs))
    , m_slack(new UIScrollSlack(list, UIScrollSlack::Arrivals::Told))
    , m_endedKeepMs(qMax(0, times.endedKeepMs))
{
    m_slack->SetResting(m_pointer->Over());
    connect(m_pointer, &UIPointerHold::S_Release, this, &UIChatListHold::Release);
    list->viewport()->installEventFilter(this);
    m_keptTimer.setSingleShot(true);
    connect(&m_keptTimer, &QTimer::timeout, this, [this] { PlaceKept(false); });
}

bool UIChatListHold::Holding() const
{
    return m_pointer->Holding();
}

bool UIChatListHold::IsShown(QListWidgetItem* item) const
{
    return item && IsShownAt(m_list->row(item));
}

bool UIChatListHold::IsShownAt(int row) const
{
    return row >= 0 && row < m_list->count() && !m_list->isRowHidden(row)
           && (m_empty.isEmpty() || !m_empty.contains(m_list->item(row)));
}

QListWidgetItem* UIChatListHold::EmptyRowOf(const QString& key) const
{
    if (key.isEmpty())
        return nullptr;
    for (auto it = m_empty.constBegin(); it != m_empty.constEnd(); ++it) {
        if (it.value().key == key)
            return it.key();
    }
    return nullptr;
}

void UIChatListHold::Insert(int index, QListWidgetItem* item, QWidget* row)
{
    // A chat's row made again in its place is the same row to the press guard.
    if (m_rowKey)
        UIRowSpots::NameRow(row, m_rowKey(row));
    if (!Holding()) {
        const UIViewAnchor anchor(m_list);
        m_list->insertItem(index, item);
        m_list->setItemWidget(item, row);
        return;
    }
    if (QListWidgetItem* old = EmptyRowOf(m_rowKey ? m_rowKey(row) : QString())) {
        // The chat's row made again takes its old place: nothing moves and
        // no row stands blank; it goes where the order puts it later.
        const int at = m_list->row(old);
        const qint64 endedAt = m_empty.take(old).endedAt;
        delete m_list->takeItem(at);
        m_list->insertItem(at, item);
        m_list->setItemWidget(item, row);
        m_moving.append(item);
        // Made again, an ended chat's row keeps the time it ended.
        if (endedAt >= 0)
            m_endedAt.insert(item, endedAt);
        NoteEnded(item);
        m_pointer->Held();
        return;
    }
    // Below every row and hidden: nothing moves, nothing new under the hand.
    m_list->addItem(item);
    m_list->setItemWidget(item, row);
    m_list->setRowHidden(m_list->row(item), true);
    m_waiting.append(item);
    const QString waitingKey = WaitingKey(item, row);
    if (!m_cameAt.contains(waitingKey))
        m_cameAt.insert(waitingKey, TvClock::MonotonicMs());
    HoldTheChange();
    qCInfo(lcPress).noquote() << "list holds a new row" << (m_rowKey ? m_rowKey(row) : QString()) << "at"
                              << TvClock::MonotonicMs();
}

void UIChatListHold::Remove(QListWidgetItem* item)
{
    if (!item)
        return;
    m_moving.removeAll(item);
    const qint64 endedAt = m_endedAt.value(item, -1);
    m_endedAt.remove(item);
    Unkeep(item);
    // A waiting row taken out keeps its chat's time: made again, it came
    // no later.
    const bool waited = m_waiting.removeAll(item) > 0;
    if (!Holding() || waited || m_empty.contains(item)) {
        const UIViewAnchor anchor(m_list);
        m_empty.remove(item);
        delete m_list->takeItem(m_list->row(item));
        return;
    }
    // The row stays, empty, and a click on it opens nothing.
    QWidget* row = m_list->itemWidget(item);
    const QString key = row && m_rowKey ? m_rowKey(row) : QString();
    m_list->removeItemWidget(item);
    item->setFlags(Qt::NoItemFlags);
    m_empty.insert(item, {key, endedAt});
    HoldTheChange();
}

void UIChatListHold::Move(QListWidgetItem* item)
{
    if (!item)
        return;
    if (!Holding() && !m_kept.contains(item)) {
        const UIViewAnchor anchor(m_list);
        PlaceNow(item);
        return;
    }
    if (m_kept.contains(item))
        return;
    if (!m_moving.contains(item) && !m_waiting.contains(item))
        m_moving.append(item);
    NoteEnded(item);
    HoldTheChange();
}

// A change the pointer holds; a row waiting above shows once its wait is over.
void UIChatListHold::HoldTheChange()
{
    m_pointer->Held();
    m_slack->ShowArrivalIfDue();
}

void UIChatListHold::Forget()
{
    m_waiting.clear();
    m_cameAt.clear();
    m_moving.clear();
    m_empty.clear();
    m_endedAt.clear();
    for (QWidget* row : qAsConst(m_kept)) {
        if (row)
            row->removeEventFilter(this);
    }
    m_kept.clear();
    m_keptTimer.stop();
    m_pointer->Forget();
}

void UIChatListHold::NoteEnded(QListWidgetItem* item)
{
    QWidget* row = m_list->itemWidget(item);
    if (!row || !m_rowEnded || !m_rowEnded(row)) {
        m_endedAt.remove(item);
        return;
    }
    if (!m_endedAt.contains(item))
        m_endedAt.insert(item, TvClock::MonotonicMs());
}

bool UIChatListHold::StaysUnderPointer(QListWidgetItem* item) const
{
    const auto ended = m_endedAt.constFind(item);
    if (ended == m_endedAt.constEnd() || TvClock::MonotonicMs() - ended.value() >= m_endedKeepMs)
        return false;
    return PointerOn(item);
}

void UIChatListHold::Keep(QListWidgetItem* item)
{
    QWidget* row = m_list->itemWidget(item);
    if (row)
        row->installEventFilter(this);
    m_kept.insert(item, row);
}

void UIChatListHold::Unkeep(QListWidgetItem* item)
{
    const auto kept = m_kept.find(item);
    if (kept == m_kept.end())
        return;
    if (kept.value())
        kept.value()->removeEventFilter(this);
    m_kept.erase(kept);
    if (m_kept.isEmpty())
        m_keptTimer.stop();
}

void UIChatListHold::PlaceKeptRow(QListWidgetItem* item)
{
    Unkeep(item);
    m_endedAt.remove(item);
    // Its stay is over: it goes now, not with rows held since. Where the pointer still rests, the row under it holds still.
    const UIViewAnchor anchor(m_list, m_pointer->Over() ? UIViewAnchor::Keep::UnderPointer
                                                        : UIViewAnchor::Keep::FirstInSight,
                              IndexesOf({item}));
    PlaceNow(item);
}

void UIChatListHold::PlaceKept(bool all)
{
    const qint64 now = TvClock::MonotonicMs();
    const QList<QListWidgetItem*> kept = m_kept.keys();
    for (QListWidgetItem* item : kept) {
        if (all || now - m_endedAt.value(item) >= m_endedKeepMs)
            PlaceKeptRow(item);
    }
    ArmKeptTimer();
}

void UIChatListHold::PlaceKeptLeft()
{
    const QList<QListWidgetItem*> kept = m_kept.keys();
    for (QListWidgetItem* item : kept) {
        if (!PointerOn(item))
            PlaceKeptRow(item);
    }
    ArmKeptTimer();
}

bool UIChatListHold::PointerOn(QListWidgetItem* item) const
{
    if (!m_pointer->Over())
        return false;
    const QPoint at = m_list->viewport()->mapFromGlobal(QCursor::pos());
    return m_list->viewport()->rect().contains(at) && m_list->itemAt(at) == item;
}

void UIChatListHold::ArmKeptTimer()
{
    if (m_kept.isEmpty()) {
        m_keptTimer.stop();
        return;
    }
    qint64 first = -1;
    for (auto it = m_kept.constBegin(); it != m_kept.constEnd(); ++it) {
        const qint64 at = m_endedAt.value(it.key()) + m_endedKeepMs;
        first = first < 0 ? at : qMin(first, at);
    }
    m_keptTimer.start(int(qMax<qint64>(0, first - TvClock::MonotonicMs())));
}

int UIChatListHold::PlaceOf(const QWidget* row) const
{
    return FirstGoneBefore(row, [this](int i) -> const QWidget* {
        return IsShownAt(i) ? m_list->itemWidget(m_list->item(i)) : nullptr;
    });
}

int UIChatListHold::FirstGoneBefore(const QWidget* moving, const std::function<const QWidget*(int)>& tells) const
{
    const int count = m_list->count();
    // The row's widget is looked up once: each look-up makes and drops a
    // persistent index.
    if (m_order == Order::Partial) {
        for (int i = 0; i < count; ++i) {
            const QWidget* existing = tells(i);
            if (existing && m_goesBefore(moving, existing))
                return i;
        }
        return count;
    }
    // The rows that tell stand in order: those the row goes before come
    // after all others. Halving [low, high): a walk of every row at each
    // arrival, end and line grew with the list.
    int found = count;
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        int at = middle;
        const QWidget* existing = nullptr;
        while (at < high && !(existing = tells(at)))
            ++at;
        if (at == high) {
            high = middle;
        } else if (m_goesBefore(moving, existing)) {
            found = at;
            high = middle;
        } else {
            low = at + 1;
        }
    }
    return found;
}

void UIChatListHold::PlaceNow(QListWidgetItem* item, const QSet<QListWidgetItem*>& unplaced)
{
    // Where it goes among the shown rows, as if taken out and placed again.
    const int from = m_list->row(item);
    const QWidget* moving = m_list->itemWidget(item);
    if (from < 0 || !moving)
        return;
    // Rows still to go and ended rows kept out of order tell no place.
    const int to = FirstGoneBefore(moving, [&](int i) -> const QWidget* {
        if (i == from || !IsShownAt(i))
            return nullptr;
        QListWidgetItem* other = m_list->item(i);
        if ((!unplaced.isEmpty() && unplaced.contains(other)) || (!m_kept.isEmpty() && m_kept.contains(other)))
            return nullptr;
        return m_list->itemWidget(other);
    });
    // Moved in the model, the row keeps its widget.
    if (to != from && to != from + 1)
        m_list->model()->moveRow(QModelIndex(), from, QModelIndex(), to);
}

void UIChatListHold::Release()
{
    qCInfo(lcPress).noquote() << "list lets in" << m_waiting.size() << "new rows and" << m_moving.size() << "moved at"
                              << TvClock::MonotonicMs();
    // An ended chat's row under the pointer stays until the pointer leaves
    // it: the agent may be about to open it.
    QList<QListWidgetItem*> going;
    for (QListWidgetItem* item : std::exchange(m_moving, {})) {
        if (StaysUnderPointer(item)) {
            Keep(item);
        } else {
            m_endedAt.remove(item);
            going.append(item);
        }
    }
    PlaceReleased(going);
    // Scrolled by now: what came in and shows waits no more.
    m_slack->ArrivalsSettled();
    ArmKeptTimer();
}

void UIChatListHold::PlaceReleased(const QList<QListWidgetItem*>& going)
{
    // The hold ends with the pointer still there when it has waited long
    // enough: the row under the pointer holds still, unless it goes itself.
    const UIViewAnchor anchor(m_list, m_pointer->Over() ? UIViewAnchor::Keep::UnderPointer
                                                        : UIViewAnchor::Keep::FirstInSight,
                              IndexesOf(going));
    const QPersistentModelIndex under(m_pointer->Over() ? m_list->indexAt(m_list->viewport()->mapFromGlobal(QCursor::pos()))
                                                        : QModelIndex());
    for (auto it = m_empty.constBegin(); it != m_empty.constEnd(); ++it)
        delete m_list->takeItem(m_list->row(it.key()));
    m_empty.clear();
    // Each goes among the rows in place, not by those still to go.
    QSet<QListWidgetItem*> unplaced(going.cbegin(), going.cend());
    const QList<QListWidgetItem*> waiting = std::exchange(m_waiting, {});
    for (QListWidgetItem* item : waiting) {
        m_list->setRowHidden(m_list->row(item), false);
        PlaceNow(item, unplaced);
    }
    for (QListWidgetItem* item : qAsConst(going)) {
        unplaced.remove(item);
        PlaceNow(item, unplaced);
    }
    // Before the view scrolls to keep the row under the pointer still: only
    // new rows above it come into sight while the pointer stays, the room's
    // wait after the first of them came.
    qint64 firstAbove = -1;
    for (QListWidgetItem* item : waiting) {
        const qint64 cameAt = m_cameAt.value(WaitingKey(item, m_list->itemWidget(item)), TvClock::MonotonicMs());
        if (!under.isValid() || m_list->row(item) < under.row())
            firstAbove = firstAbove < 0 ? cameAt : qMin(firstAbove, cameAt);
    }
    // Chats that went before their rows showed wait no more.
    m_cameAt.clear();
    m_slack->ArrivalsPlaced(firstAbove >= 0);
    if (firstAbove >= 0)
        m_slack->ArrivalsPlacedAbove(firstAbove);
}

QString UIChatListHold::WaitingKey(QListWidgetItem* item, const QWidget* row) const
{
    const QString key = m_rowKey && row ? m_rowKey(row) : QString();
    return key.isEmpty() ? QStringLiteral("#%1").arg(quintptr(item)) : key;
}

QList<QPersistentModelIndex> UIChatListHold::IndexesOf(const QList<QListWidgetItem*>& items) const
{
    QList<QPersistentModelIndex> indexes;
    for (QListWidgetItem* item : items)
        indexes.append(QPersistentModelIndex(m_list->model()->index(m_list->row(item), 0)));
    return indexes;
}

bool UIChatListHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // An empty row takes no click: it stands only so nothing moves.
        if (!m_empty.isEmpty() && watched == m_list->viewport()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_empty.contains(m_list->itemAt(mouse->pos())))
                return true;
        }
        break;
    case QEvent::Enter:
        if (watched == m_list->viewport())
            m_slack->SetResting(true);
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        if (watched != m_list->viewport()) {
            // A kept row the pointer left; a row hidden or moved while the
            // list lays itself out is told so too, and the pointer may still
            // be on it.
            if (event->type() == QEvent::Leave && !m_kept.isEmpty())
                QMetaObject::invokeMethod(this, &UIChatListHold::PlaceKeptLeft, Qt::QueuedConnection);
            break;
        }
        m_slack->SetResting(false);
        if (!m_kept.isEmpty())
            PlaceKept(true);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
