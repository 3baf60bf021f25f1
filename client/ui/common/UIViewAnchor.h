#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QVector>

class QAbstractItemView;

// Keeps the rows the agent reads where they are while rows come and go
// above them: made before a change of a list, table or tree, it puts the
// first row that was in sight back at the height it had when it goes. A
// view at its top is left alone, so rows arriving first there show.
class UIViewAnchor
{
public:
    explicit UIViewAnchor(QAbstractItemView* view);
    ~UIViewAnchor();
    UIViewAnchor(const UIViewAnchor&) = delete;
    UIViewAnchor& operator=(const UIViewAnchor&) = delete;

    // How many rows in sight are remembered: if the first leaves, the next
    // still there holds the place.
    static constexpr int Rows = 8;

private:
    struct Mark
    {
        QPersistentModelIndex index;
        int top = 0;
    };

    QPointer<QAbstractItemView> m_view;
    QVector<Mark> m_marks;
};
