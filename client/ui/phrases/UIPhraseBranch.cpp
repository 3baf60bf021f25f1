/*
 * Lists a branch for both kinds of tree item with one template, which reaches them through the
 * ChildCount and ChildAt overloads.
 */
#include "UIPhraseBranch.h"

#include <QStandardItem>
#include <QTreeWidgetItem>

namespace {

int ChildCount(const QStandardItem* item)
{
    return item->rowCount();
}

QStandardItem* ChildAt(const QStandardItem* item, int i)
{
    return item->child(i);
}

int ChildCount(const QTreeWidgetItem* item)
{
    return item->childCount();
}

QTreeWidgetItem* ChildAt(const QTreeWidgetItem* item, int i)
{
    return item->child(i);
}

// Uses a list as a stack, not recursion, so depth costs no call stack. A row comes before those
// under it, but siblings come last first: A with children B and C gives A, C, B. top must not be
// null.
template <class Item>
QList<Item*> Walk(Item* top)
{
    QList<Item*> rows;
    QList<Item*> open{top};
    while (!open.isEmpty()) {
        Item* next = open.takeLast();
        rows.append(next);
        for (int i = 0; i < ChildCount(next); ++i)
            open.append(ChildAt(next, i));
    }
    return rows;
}

} // namespace

QList<QStandardItem*> UIPhraseBranch::Rows(QStandardItem* top)
{
    return Walk(top);
}

QList<QTreeWidgetItem*> UIPhraseBranch::Rows(QTreeWidgetItem* top)
{
    return Walk(top);
}
