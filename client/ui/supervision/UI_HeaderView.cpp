/*
 * Keeps column widths within bounds and turns a left click on a section into a flip of the sort
 * order. Press, move and release share one flag: press sets it, a drag clears it, and release
 * flips the order only if it is still set.
 */
#include "UI_HeaderView.h"

#include <QMouseEvent>

namespace {
const int kMinimumWidth = 120;
}

UI_HeaderView::UI_HeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    connect(this, &QHeaderView::sectionResized, this, &UI_HeaderView::Slot_SectionResize);
}

void UI_HeaderView::Slot_SectionResize(int logicalIndex, int, int newSize)
{
    // Resizing here emits sectionResized again; the nested call arrives with size 0, or 120 below,
    // and stops there.
    if (logicalIndex == 0) {
        if (newSize != 0)
            resizeSection(0, 0);
        return;
    }
    if (newSize < kMinimumWidth)
        resizeSection(logicalIndex, kMinimumWidth);
}

void UI_HeaderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_clickPending = true;
    QHeaderView::mousePressEvent(event);
}

void UI_HeaderView::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging a column border must not count as a sort click.
    if (event->buttons() & Qt::LeftButton)
        m_clickPending = false;
    QHeaderView::mouseMoveEvent(event);
}

void UI_HeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_clickPending) {
        m_clickPending = false;
        // Sections stay unclickable, so this is the only flip of the order.
        const Qt::SortOrder next =
            sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        setSortIndicator(logicalIndexAt(event->pos()), next);
    }
    QHeaderView::mouseReleaseEvent(event);
}
