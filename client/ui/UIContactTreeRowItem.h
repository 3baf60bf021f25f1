#pragma once

#include "UIContactTreeItemData.h"

#include <QTreeWidgetItem>

// A contact-tree node in the tree: an item of type 0 that carries its row and
// answers its node type under Qt::UserRole of column 0.
class UIContactTreeRowItem : public QTreeWidgetItem
{
public:
    explicit UIContactTreeRowItem(MContactItemData* data);

    QVariant data(int column, int role) const override;

    UIContactTreeItemData& Row() { return m_row; }
    const UIContactTreeItemData& Row() const { return m_row; }
    // Its node was removed; the item waits for the tree to take it out.
    bool IsGone() const { return m_gone; }
    void MarkGone() { m_gone = true; }
    // Paints the row again after its row changed.
    void RowChanged() { emitDataChanged(); }

private:
    UIContactTreeItemData m_row;
    bool m_gone = false;
};
