#pragma once

#include <QList>
#include <QObject>
#include <QSet>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QWidget;
class UIPointerHold;

// Puts a chat list's rows in, out and in order, and keeps every row where it
// is while the pointer holds the list (UIPointerHold): a new chat waits
// hidden below the rows, an ended one leaves an empty row that opens
// nothing, a chat that should move stays. The counts and the blink still
// change at once; the order comes when the hold ends.
class UIChatListHold : public QObject
{
    Q_OBJECT
public:
    // Whether the row moving goes before the row existing.
    using GoesBefore = std::function<bool(const QWidget* moving, const QWidget* existing)>;

    UIChatListHold(QListWidget* list, GoesBefore goesBefore);

    // A new row at that place.
    void Insert(int index, QListWidgetItem* item, QWidget* row);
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Release();
    void PlaceNow(QListWidgetItem* item);

    QListWidget* m_list;
    GoesBefore m_goesBefore;
    UIPointerHold* m_pointer;
    QList<QListWidgetItem*> m_waiting;
    QList<QListWidgetItem*> m_moving;
    QSet<QListWidgetItem*> m_empty;
};
