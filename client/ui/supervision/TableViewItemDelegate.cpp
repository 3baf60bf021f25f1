/*
 * Paints the visitor table, placing link labels in columns 2 and 3 and a button widget in column
 * 10. It borrows label creation, widget placement and click handling from
 * ChatTableViewItemDelegate but looks up its own record type. Each repaint hands the current
 * record's data to the cell's widget.
 */
#include "TableViewItemDelegate.h"

#include "ClickedLabel.h"
#include "MMonitorVisitorData.h"
#include "UI_TableViewItem_Widget_Btns.h"

#include <QPainter>
#include <QTableView>

namespace {
const int kDelegateButtonsColumn = 10;
} // namespace

TableViewItemDelegate::TableViewItemDelegate(QObject* parent)
    : ChatTableViewItemDelegate(parent)
{
}

void TableViewItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    // Skips the direct base class on purpose: its paint would treat columns 3 and 4 as chat links
    // and ask the model for a MMonitorChatData.
    QStyledItemDelegate::paint(painter, copy, index);
    auto* view = qobject_cast<QTableView*>(parent());
    const int column = index.column();
    if (!view || !index.model() || (column != 2 && column != 3 && column != kDelegateButtonsColumn))
        return;
    // Here the id is the displayed text of column 0, not a user value as in the chat table.
    const QString vid = index.model()->index(index.row(), 0).data(Qt::DisplayRole).toString();
    MMonitorVisitorData* record = nullptr;
    QMetaObject::invokeMethod(const_cast<QAbstractItemModel*>(index.model()), "GetDataById",
                              Q_RETURN_ARG(MMonitorVisitorData*, record), Q_ARG(QString, vid));
    if (!record)
        return;
    if (column == kDelegateButtonsColumn)
        SetButtonsCell(view, index, option.rect, record);
    else
        SetLinkCell(view, index, option.rect, record);
}

void TableViewItemDelegate::SetLinkCell(QTableView* view, const QModelIndex& index, const QRect& cell,
                                        MMonitorVisitorData* record) const
{
    ClickedLabel* label = LinkLabel(view, index, cell, record->GetInfoByKey(ColumnKey(index)));
    // Only the current row and the active window count here; unlike the chat table, the selection
    // itself is not asked.
    label->SetSelected(index.row() == view->currentIndex().row() && view->window()->isActiveWindow());
}

void TableViewItemDelegate::SetButtonsCell(QTableView* view, const QModelIndex& index, const QRect& cell,
                                           MMonitorVisitorData* record) const
{
    auto* buttons = qobject_cast<UI_TableViewItem_Widget_Btns*>(view->indexWidget(index));
    if (!buttons) {
        buttons = new UI_TableViewItem_Widget_Btns(nullptr);
        PutCellWidget(view, index, cell, buttons);
    }
    // Set on every paint, because the widget outlives a single paint and the row's record may have
    // changed since.
    buttons->SetMonitorVisitorData(record);
}
