#pragma once

#include "UIHoldTimes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QWidget;
class UIPointerHold;
class UIScrollSlack;

// Puts a chat list's rows in, out and in order, and keeps every row where it
// is while the pointer holds the list (UIPointerHold): a new chat waits
// hidden below the rows, a chat that goes leaves an empty row that opens
// nothing, a chat that should move stays. A chat's row made again (its chat
// changed) takes its old row's place and goes where the order puts it when
// the hold ends; an ended chat's row under the pointer stays a while longer,
// until the pointer leaves it. The counts and the blink still change at
// once; the order comes when the hold ends.
class UIChatListHold : public QObject
{
    Q_OBJECT
public:
    // Whether the row moving goes before the row existing.
    using GoesBefore = std::function<bool(const QWidget* moving, const QWidget* existing)>;
    // Whose row a row widget is (a chat's user id).
    using RowKey = std::function<QString(const QWidget* row)>;
    // Whether a row widget shows an ended chat.
    using RowEnded = std::function<bool(const QWidget* row)>;

    // Total: goesBefore orders any two rows, so the shown rows stand in that
    // order and a row's place is found by halving; Partial: some rows tell
    // no order between them, and a place is the first row it goes before.
    enum class Order { Total, Partial };

    // The pointer's pause and the ended rows' stay are the times given.
    UIChatListHold(QListWidget* list, GoesBefore goesBefore, Order order = Order::Partial,
                   const UIHoldTimes& times = {});

    // How long an ended chat's row stays under the pointer, from its end.
    static constexpr int EndedKeepMs = UIHoldTimes::EndedKeepMs;

    void SetRowKey(RowKey key) { m_rowKey = std::move(key); }
    void SetRowEnded(RowEnded ended) { m_rowEnded = std::move(ended); }

    // A new row at that place.
    void Insert(int index, QListWidgetItem* item, QWidget* row);
    // Where a row not in the list goes among the rows shown: before the
    // first it goes before, else at the end.
    int PlaceOf(const QWidget* row) const;
    // Takes the row out; the item is deleted.
    void Remove(QListWidgetItem* item);
    // Moves the row where the order puts it now.
    void Move(QListWidgetItem* item);
    // The list was cleared: nothing held is left.
    void Forget();

    bool Holding() const;
    UIPointerHold* Pointer() const { return m_pointer; }
    // Rows the agent sees, not those waiting hidden or left empty.
    bool IsShown(QListWidgetItem* item) const;
    // The same by row number, without looking the row up.
    bool IsShownAt(int row) const;
    // An ended chat's row kept at its place under the pointer.
    bool IsKept(QListWidgetItem* item) const { return m_kept.contains(item); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Release();
    void HoldTheChange();
    // Puts the rows the hold kept back in and in order, the row under the
    // pointer still.
    void PlaceReleased(const QList<QListWidgetItem*>& going);
    // Places the row among the shown rows but those still to be placed.
    void PlaceNow(QListWidgetItem* item, const QSet<QListWidgetItem*>& unplaced = {});
    // The first row moving goes before among those whose widget tells(i)
    // gives (null: the row tells no place); count() when none.
    int FirstGoneBefore(const QWidget* moving, const std::function<const QWidget*(int)>& tells) const;
    QListWidgetItem* EmptyRowOf(const QString& key) const;
    void NoteEnded(QListWidgetItem* item);
    bool StaysUnderPointer(QListWidgetItem* item) const;
    void Keep(QListWidgetItem* item);
    void Unkeep(QListWidgetItem* item);
    // Kept rows whose time is up, or all of them, go to their places.
    void PlaceKept(bool all);
    void PlaceKeptRow(QListWidgetItem* item);
    // Kept rows the pointer is no longer on go to their places.
    void PlaceKeptLeft();
    bool PointerOn(QListWidgetItem* item) const;
    void ArmKeptTimer();
    QList<QPersistentModelIndex> IndexesOf(const QList<QListWidgetItem*>& items) const;
    // Whose a row waiting is: its chat's key, else the entry itself.
    QString WaitingKey(QListWidgetItem* item, const QWidget* row) const;

    QListWidget* m_list;
    GoesBefore m_goesBefore;
    Order m_order;
    RowKey m_rowKey;
    RowEnded m_rowEnded;
    UIPointerHold* m_pointer;
    UIScrollSlack* m_slack;
    QList<QListWidgetItem*> m_waiting;
    // When each waiting chat came, by WaitingKey, on the program's clock: it
    // shows 1.5 s after that at the latest, whatever came since, also when
    // its row is made again meanwhile.
    QHash<QString, qint64> m_cameAt;
    QList<QListWidgetItem*> m_moving;
    // A row left empty: whose it was, and when its chat ended (-1: not).
    struct EmptyRow
    {
        QString key;
        qint64 endedAt = -1;
    };
    QHash<QListWidgetItem*, EmptyRow> m_empty;
    // When a held row's chat ended, on the program's clock (TvClock).
    QHash<QListWidgetItem*, qint64> m_endedAt;
    // Ended chats' rows kept in place past the hold, with the widget watched
    // for the pointer leaving it.
    QHash<QListWidgetItem*, QPointer<QWidget>> m_kept;
    QTimer m_keptTimer;
    const int m_endedKeepMs;
};
