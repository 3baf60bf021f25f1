#include "UIContactTreeRowItem.h"

#include "UIContactTreeRowPool.h"
#include "UIRowSpots.h"

namespace {
// Nodes of these types never hold others: visitors and colleagues.
bool IsLeaf(int nodeType)
{
    return nodeType == 2 || nodeType == 5 || nodeType == 8 || nodeType == 12 || nodeType == 13;
}
} // namespace

UIContactTreeRowItem::UIContactTreeRowItem(MContactItemData* data)
    : QTreeWidgetItem(0)
{
    m_row.SetContactItemData(data);
    // Said so, the tree's layout does not ask each of thousands of visitors.
    if (IsLeaf(m_row.GetNodeType()))
        setFlags(flags() | Qt::ItemNeverHasChildren);
}

void* UIContactTreeRowItem::operator new(std::size_t size)
{
    return UIContactTreeRowPool::Rows().Take(size);
}

void UIContactTreeRowItem::operator delete(void* slot)
{
    UIContactTreeRowPool::Rows().Give(slot);
}

QVariant UIContactTreeRowItem::data(int column, int role) const
{
    // The node type and the tool tip are the row's; the item holds no copy.
    if (column == 0 && role == Qt::UserRole)
        return m_row.GetNodeType();
    // The row is its node's wherever it goes: the tree takes a moved node's
    // item out and puts a new one in, and a press aimed at the row before
    // follows it there. A removed node's blank row names nothing.
    if (column == 0 && role == UIRowSpots::NameRole)
        return m_gone ? QVariant() : QVariant(QStringLiteral("%1:%2").arg(m_row.GetNodeType()).arg(m_row.GetKey()));
    if (column == 0 && role == Qt::ToolTipRole) {
        const QString tip = m_row.ToolTip();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    return QTreeWidgetItem::data(column, role);
}
