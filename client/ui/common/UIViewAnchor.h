#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QVector>

class QAbstractItemView;

// Keeps the rows the agent reads where they are while rows come and go
// above them: made before a change of a list, table or tree, it puts the
// first row that was in sight back at the height it had when it goes. A
// view at its top is left alone, so rows arriving first there show. Under
// a resting pointer the row under it is the one kept, also at the top; a
// view with room past its ends (UIScrollSlack) scrolls into that room.
class UIViewAnchor
{
public:
    // ForHand: the row under the pointer while it rests on a view with room
    // past its ends (UIScrollSlack), else the first in sight.
    enum class Keep { FirstInSight, UnderPointer, ForHand };

    // Rows `leaving` are about to move away: the row under the pointer, if
    // one of them, leaves its place to another, and the rows in sight hold.
    explicit UIViewAnchor(QAbstractItemView* view, Keep keep = Keep::FirstInSight,
                          const QList<QPersistentModelIndex>& leaving = {});
    ~UIViewAnchor();
    UIViewAnchor(const UIViewAnchor&) = delete;
    UIViewAnchor& operator=(const UIViewAnchor&) = delete;

    // How many rows in sight are remembered: if the first leaves, the next
    // still there holds the place.
    static constexpr int Rows = 8;

private:
    void MarkRowsInSight(const QList<QPersistentModelIndex>& leaving);
    // False when the pointer is on no row; `leaving` tells whether it is on one of those.
    bool MarkRowUnderPointer(const QList<QPersistentModelIndex>& leaving, bool* onLeaving);

    struct Mark
    {
        QPersistentModelIndex index;
        int top = 0;
    };

    QPointer<QAbstractItemView> m_view;
    QVector<Mark> m_marks;
};
