#include "UISlackTreeWidget.h"

#include "UIScrollSlack.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

UISlackTreeWidget::UISlackTreeWidget(QWidget* parent, UIScrollSlack::Arrivals arrivals)
    : QTreeWidget(parent)
{
    // Set apart: its making lays the tree out, which asks for it.
    m_slack = new UIScrollSlack(this, arrivals);
    m_slack->SetResting(viewport()->underMouse());
    // The tree sets its range in more places than its layout; the bar tells
    // of each before it takes its value into the new range.
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar] { m_slack->Widen(bar->value()); });
}

int UISlackTreeWidget::RoomAbove() const
{
    return qMax(0, -verticalScrollBar()->value());
}

bool UISlackTreeWidget::InRoomAbove(const QPoint& point) const
{
    return point.y() < RoomAbove();
}

QModelIndex UISlackTreeWidget::indexAt(const QPoint& point) const
{
    if (InRoomAbove(point))
        return QModelIndex();
    return QTreeWidget::indexAt(point);
}

bool UISlackTreeWidget::viewportEvent(QEvent* event)
{
    if (!m_slack)
        return QTreeWidget::viewportEvent(event);
    switch (event->type()) {
    case QEvent::Enter:
        m_slack->SetResting(true);
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        m_slack->SetResting(false);
        break;
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

void UISlackTreeWidget::paintEvent(QPaintEvent* event)
{
    const int room = RoomAbove();
    if (room == 0) {
        QTreeWidget::paintEvent(event);
        return;
    }
    // The rows as the tree draws them at its top, moved down by the room.
    executeDelayedItemsLayout();
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker quiet(bar);
    bar->setValue(0);
    QPainter painter(viewport());
    painter.translate(0, room);
    drawTree(&painter, event->region().translated(0, -room));
    bar->setValue(-room);
}

void UISlackTreeWidget::mousePressEvent(QMouseEvent* event)
{
    if (InRoomAbove(event->pos())) {
        event->accept();
        return;
    }
    UIScrollSlack::PressInPlace(this, [&] { QTreeWidget::mousePressEvent(event); });
}

void UISlackTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (InRoomAbove(event->pos())) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}
