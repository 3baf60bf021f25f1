#pragma once

#include <QList>

class QStandardItem;
class QTreeWidgetItem;

// The rows of a phrase tree's branch: the row given and every row under it,
// for a panel that forgets them before the branch goes.
class UIPhraseBranch
{
public:
    static QList<QStandardItem*> Rows(QStandardItem* top);
    static QList<QTreeWidgetItem*> Rows(QTreeWidgetItem* top);
};
