/*
 * Answers the background role from two row marks and leaves other roles to QStandardItemModel.
 * Setting a mark emits no dataChanged, so the view must repaint the affected rows itself.
 */
#include "UI_SummaryTag_ListViewItem_Model.h"

#include "UI_SummaryTag_ListView.h"

#include <QBrush>
#include <QColor>

UI_SummaryTag_ListViewItem_Model::UI_SummaryTag_ListViewItem_Model(QObject* parent)
    : QStandardItemModel(parent)
{
}

QVariant UI_SummaryTag_ListViewItem_Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::BackgroundRole || !qobject_cast<UI_SummaryTag_ListView*>(QObject::parent()))
        return QStandardItemModel::data(index, role);
    const bool marked = index.row() == m_selectedRow || index.row() == m_hoverRow;
    return QBrush(marked ? QColor(230, 242, 255, 255) : QColor(255, 255, 255, 255));
}
