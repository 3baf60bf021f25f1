/*
 * Adds contact rows to a tree widget, each row carrying the address of its record. Append and
 * insert both go through NewRow, which first checks that the parent row is still in the tree,
 * because a deferred call can arrive after the group was removed. The records are not owned here.
 */
#include "UIContactTreePanel.h"

#include "LogHelper.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {
// The record's address has its own role, apart from Qt::UserRole.
constexpr int kRecordRole = Qt::UserRole + 1;
}

UIContactTreePanel::UIContactTreePanel(QWidget* parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_tree->setHeaderHidden(true);
}

MContactItemData* UIContactTreePanel::RecordOf(const QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    // A row without a stored address converts to 0 and so gives null.
    return reinterpret_cast<MContactItemData*>(item->data(0, kRecordRole).value<quintptr>());
}

bool UIContactTreePanel::OwnsItem(const QTreeWidgetItem* item) const
{
    if (!item)
        return false;
    // Walks the whole tree, so each added row costs time in proportion to the rows present.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (*it == item)
            return true;
    }
    return false;
}

QTreeWidgetItem* UIContactTreePanel::NewRow(QTreeWidgetItem* parent, MContactItemData* record)
{
    // Must come before any use of parent, which may point to a deleted item; the callers touch it
    // only when a row comes back.
    if (!OwnsItem(parent)) {
        LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__, "contact row for a group no longer shown, dropped");
        return nullptr;
    }
    auto* item = new QTreeWidgetItem();
    item->setData(0, kRecordRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    return item;
}

void UIContactTreePanel::AppendContactItem(QTreeWidgetItem* parent, MContactItemData* record)
{
    if (QTreeWidgetItem* item = NewRow(parent, record))
        parent->addChild(item);
}

void UIContactTreePanel::InsertContactItem(QTreeWidgetItem* parent, int index, MContactItemData* record)
{
    if (QTreeWidgetItem* item = NewRow(parent, record))
        parent->insertChild(index, item);
}
