/*
 * Holds a view's scroll position steady across a change of its rows. The constructor marks rows
 * with their top edge in the viewport, and the destructor scrolls until the first mark still
 * usable is back at its old height, so the change has to happen within the object's lifetime.
 * Either the row under the pointer is marked alone, or several rows from the top of the viewport
 * downwards. Without marks the destructor leaves the view as it is.
 */
#include "UIViewAnchor.h"

#include "UIHandLook.h"
#include "UIScrollSlack.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QScrollBar>

UIViewAnchor::UIViewAnchor(QAbstractItemView* view, Keep keep, const QList<QPersistentModelIndex>& leaving)
    : m_view(view)
{
    const QScrollBar* bar = view ? view->verticalScrollBar() : nullptr;
    if (!bar)
        return;
    // ForHand is settled here into one of the other two modes, so the code below only has to tell
    // those apart.
    if (keep == Keep::ForHand) {
        const UIScrollSlack* slack = UIScrollSlack::Of(view);
        if (slack && !slack->Resting())
            UIHandLook::Look(view->viewport());
        keep = slack && slack->Resting() ? Keep::UnderPointer : Keep::FirstInSight;
    }
    bool onLeaving = false;
    if (keep == Keep::UnderPointer && MarkRowUnderPointer(leaving, &onLeaving))
        return;
    // At its minimum the view is normally left unmarked, but when the row under the pointer is
    // about to leave, the rows in sight are marked even there.
    if (!onLeaving && bar->value() <= bar->minimum())
        return;
    MarkRowsInSight(leaving);
}

namespace {
// Rows leave whole: a table's row leaves by any of its cells.
bool IsLeaving(const QList<QPersistentModelIndex>& leaving, const QModelIndex& index)
{
    for (const QPersistentModelIndex& one : leaving) {
        if (one.isValid() && one.row() == index.row() && one.parent() == index.parent())
            return true;
    }
    return false;
}
} // namespace

bool UIViewAnchor::MarkRowUnderPointer(const QList<QPersistentModelIndex>& leaving, bool* onLeaving)
{
    const QWidget* viewport = m_view->viewport();
    const QPoint at = viewport->mapFromGlobal(QCursor::pos());
    if (!viewport->rect().contains(at))
        return false;
    const QModelIndex index = m_view->indexAt(at);
    const QRect rect = index.isValid() ? m_view->visualRect(index) : QRect();
    if (!rect.isValid())
        return false;
    if (IsLeaving(leaving, index)) {
        *onLeaving = true;
        return false;
    }
    // The persistent index follows the row as others are inserted or removed before it; a plain
    // index would go stale.
    m_marks.append({QPersistentModelIndex(index), rect.top()});
    return true;
}

void UIViewAnchor::MarkRowsInSight(const QList<QPersistentModelIndex>& leaving)
{
    const QRect area = m_view->viewport()->rect();
    for (int y = area.top(); y <= area.bottom() && m_marks.size() < Rows;) {
        const QModelIndex index = m_view->indexAt(QPoint(area.left() + 1, y));
        const QRect rect = index.isValid() ? m_view->visualRect(index) : QRect();
        // A rectangle ending above y would not move the walk forward, so it ends the loop as an
        // invalid one does.
        if (!rect.isValid() || rect.bottom() < y) {
            // Blank room above the rows (UIScrollSlack): the rows start below.
            if (m_marks.isEmpty() && y < area.bottom() && m_view->verticalScrollBar()->value() < 0) {
                ++y;
                continue;
            }
            break;
        }
        if (!IsLeaving(leaving, index))
            m_marks.append({QPersistentModelIndex(index), rect.top()});
        // Steps straight to the next row: with rows 20 high and the first at top -5, y goes from 0
        // to 15, since that row's bottom is 14.
        y = rect.bottom() + 1;
    }
}

UIViewAnchor::~UIViewAnchor()
{
    if (!m_view || m_marks.isEmpty())
        return;
    // One mark is enough to restore the position; the later ones serve only when those before them
    // were removed or hidden.
    for (const Mark& mark : qAsConst(m_marks)) {
        if (!mark.index.isValid())
            continue;
        const QRect rect = m_view->visualRect(mark.index);
        if (!rect.isValid())
            continue; // hidden now
        // A row marked at 40 that now stands at 60 gives a shift of 20; raising the scroll value
        // by 20 draws it at 40 again.
        const int shift = rect.top() - mark.top;
        if (shift == 0)
            return;
        if (UIScrollSlack* slack = UIScrollSlack::Of(m_view)) {
            slack->ScrollBy(shift);
        } else if (m_view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
            QScrollBar* bar = m_view->verticalScrollBar();
            bar->setValue(bar->value() + shift);
        } else {
            // Scrolled by whole rows, the first row in sight starts the viewport.
            m_view->scrollTo(mark.index, QAbstractItemView::PositionAtTop);
        }
        return;
    }
}
