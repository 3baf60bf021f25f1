#include "UIChatRowList.h"

#include "UIChatListRow.h"
#include "UIScrollSlack.h"

#include <QScopedValueRollback>
#include <QScrollBar>

namespace {
// Far above the rows: no scroll of the list brings it in sight.
const int kParkedAbove = 1 << 20;
} // namespace

UIChatRowList::UIChatRowList(QWidget* parent)
    : QListWidget(parent)
{
    // Every row is as high as the next: the layout asks no row its size.
    setUniformItemSizes(true);
}

void UIChatRowList::Park(QWidget* row)
{
    row->move(0, -kParkedAbove);
}

void UIChatRowList::ParkHidden(UIChatListRow* row)
{
    Park(row);
    row->WaitForPlace();
}

void UIChatRowList::updateEditorGeometries()
{
    if (!m_placing)
        PlaceRowsInView();
}

void UIChatRowList::rowsInserted(const QModelIndex& parent, int start, int end)
{
    const QScopedValueRollback<bool> later(m_placing, true);
    QListWidget::rowsInserted(parent, start, end);
}

void UIChatRowList::scrollContentsBy(int, int)
{
    // The list's own scroll moves every row widget, those out of sight too,
    // a move event each, at every row that comes or goes above the rows in
    // sight; the rows in sight are placed anew instead, and painted.
    viewport()->update();
    PlaceRowsInView();
}

void UIChatRowList::updateGeometries()
{
    const int before = verticalScrollBar()->value();
    QListWidget::updateGeometries();
    if (UIScrollSlack* slack = UIScrollSlack::Of(this))
        slack->Widen(before);
}

void UIChatRowList::mousePressEvent(QMouseEvent* event)
{
    // By the view's own scroll to the pressed row an ended chat's row may
    // have gone from under the pointer to its place out of sight.
    UIScrollSlack::PressInPlace(this, [&] { QListWidget::mousePressEvent(event); });
}

void UIChatRowList::PlaceRowsInView()
{
    const QScopedValueRollback<bool> placing(m_placing, true);
    executeDelayedItemsLayout();
    const QRect area = viewport()->rect();
    const QStyleOptionViewItem option = viewOptions();
    QList<QWidget*> placed;
    QHash<QWidget*, Placed> placedNow;
    // The rows whose place is in sight: they go there and show.
    const QModelIndex top = indexAt(area.topLeft());
    for (int i = top.isValid() ? top.row() : 0; i < count(); ++i) {
        const QModelIndex index = model()->index(i, 0);
        const QRect rect = visualRect(index);
        if (!rect.isValid())
            continue;
        if (rect.top() > area.bottom())
            break;
        QWidget* row = indexWidget(index);
        if (!row || !rect.intersects(area))
            continue;
        const auto before = m_placed.constFind(row);
        if (before != m_placed.constEnd() && before->cell == rect && row->geometry() == before->geometry
            && row->isVisible()) {
            CameInSight(row);
            placedNow.insert(row, before.value());
        } else {
            PlaceRow(row, index, option);
            placedNow.insert(row, {rect, row->geometry()});
        }
        placed.append(row);
    }
    m_placed.swap(placedNow);
    // Every other row is out of sight and hides, as the view's own walk
    // would hide it: a row shown out of sight is walked by every paint of
    // the list and every opaque-region count of its window.
    for (QObject* child : viewport()->children()) {
        if (!child->isWidgetType())
            continue;
        auto* row = static_cast<QWidget*>(child);
        if (row->isHidden() || placed.contains(row))
            continue;
        if (ItemOfRow(row))
            row->hide();
        else
            PutAway(row);
    }
}

void UIChatRowList::PlaceRow(QWidget* row, const QModelIndex& index, QStyleOptionViewItem option)
{
    option.rect = visualRect(index);
    if (auto* listRow = qobject_cast<UIChatListRow*>(row))
        listRow->Placed();
    row->show();
    if (QAbstractItemDelegate* delegate = itemDelegate(index))
        delegate->updateEditorGeometry(row, option, index);
    if (option.rect.intersects(viewport()->rect()))
        CameInSight(row);
}
