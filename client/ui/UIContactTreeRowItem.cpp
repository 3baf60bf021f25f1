#include "UIContactTreeRowItem.h"

UIContactTreeRowItem::UIContactTreeRowItem(MContactItemData* data)
    : QTreeWidgetItem(0)
{
    m_row.SetContactItemData(data);
}

QVariant UIContactTreeRowItem::data(int column, int role) const
{
    // The node type is the row's; the item holds no copy of it.
    if (column == 0 && role == Qt::UserRole)
        return m_row.GetNodeType();
    return QTreeWidgetItem::data(column, role);
}
