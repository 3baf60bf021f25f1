#include "UIViewAnchor.h"

#include <QAbstractItemView>
#include <QScrollBar>

UIViewAnchor::UIViewAnchor(QAbstractItemView* view)
    : m_view(view)
{
    const QScrollBar* bar = view ? view->verticalScrollBar() : nullptr;
    if (!bar || bar->value() <= bar->minimum())
        return;
    const QRect area = view->viewport()->rect();
    for (int y = area.top(); y <= area.bottom() && m_marks.size() < Rows;) {
        const QModelIndex index = view->indexAt(QPoint(area.left() + 1, y));
        const QRect rect = index.isValid() ? view->visualRect(index) : QRect();
        if (!rect.isValid() || rect.bottom() < y)
            break;
        m_marks.append({QPersistentModelIndex(index), rect.top()});
        y = rect.bottom() + 1;
    }
}

UIViewAnchor::~UIViewAnchor()
{
    if (!m_view || m_marks.isEmpty())
        return;
    for (const Mark& mark : qAsConst(m_marks)) {
        if (!mark.index.isValid())
            continue;
        const QRect rect = m_view->visualRect(mark.index);
        if (!rect.isValid())
            continue; // hidden now
        const int shift = rect.top() - mark.top;
        if (shift == 0)
            return;
        if (m_view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
            QScrollBar* bar = m_view->verticalScrollBar();
            bar->setValue(bar->value() + shift);
        } else {
            // Scrolled by whole rows, the first row in sight starts the viewport.
            m_view->scrollTo(mark.index, QAbstractItemView::PositionAtTop);
        }
        return;
    }
}
