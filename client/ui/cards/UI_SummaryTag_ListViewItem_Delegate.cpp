/*
 * Builds row widgets lazily from inside paint, taking the item with the same row number from the
 * list view. That view must be the delegate's parent; with another parent only the plain
 * background is painted.
 */
#include "UI_SummaryTag_ListViewItem_Delegate.h"

#include "UI_SummaryTag_ListView.h"
#include "UI_SummaryTag_ListViewItem_Widget.h"

#include <QPainter>

UI_SummaryTag_ListViewItem_Delegate::UI_SummaryTag_ListViewItem_Delegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void UI_SummaryTag_ListViewItem_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
    painter->save();
    auto* view = qobject_cast<UI_SummaryTag_ListView*>(parent());
    // One widget per index: an index that already has one is not filled again here.
    if (view && !view->indexWidget(index)) {
        auto* row = new UI_SummaryTag_ListViewItem_Widget(view);
        row->SetItem(view->ItemAt(index.row()));
        view->setIndexWidget(index, row);
    }
    // SetHoverRow returns at once for an unchanged row, so calling it from paint cannot cause
    // endless repaints.
    if (view && (option.state & QStyle::State_MouseOver))
        view->SetHoverRow(index.row());
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
    QStyledItemDelegate::paint(painter, plain, index);
    painter->restore();
}

bool UI_SummaryTag_ListViewItem_Delegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                                      const QStyleOptionViewItem& option, const QModelIndex& index)
{
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
