#pragma once

#include "UIContactTreeItemData.h"

#include <QTreeWidgetItem>

#include <cstddef>

// A contact-tree node in the tree: an item of type 0 that carries its row and
// answers its node type under Qt::UserRole of column 0, and its node (type and
// key) as the row's name for the press guard. Its memory comes from
// the rows' pool (UIContactTreeRowPool::Rows), wherever it is deleted.
class UIContactTreeRowItem final : public QTreeWidgetItem
{
public:
    explicit UIContactTreeRowItem(MContactItemData* data);

    static void* operator new(std::size_t size);
    static void operator delete(void* slot);

    QVariant data(int column, int role) const override;

    UIContactTreeItemData& Row() { return m_row; }
    const UIContactTreeItemData& Row() const { return m_row; }
    // Its node was removed; the item waits for the tree to take it out.
    bool IsGone() const { return m_gone; }
    // Painted again, blank.
    void MarkGone()
    {
        m_gone = true;
        emitDataChanged();
    }
    // Paints the row again after its row changed.
    void RowChanged() { emitDataChanged(); }

private:
    UIContactTreeItemData m_row;
    bool m_gone = false;
};
