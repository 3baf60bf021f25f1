#pragma once

#include <QList>
#include <QPair>
#include <QVector>

class QTreeWidgetItem;
class UICommonWordInfo;

// Makes the tree items of phrase records (title, hot key, content; the id as
// user data) a slice at a time, so a large import never holds the GUI thread
// for long. The records must outlive the builder; the items are the builder's
// until taken. Records with the reserved id "company" are left out at the top.
class UICommonWordItemBuilder
{
public:
    explicit UICommonWordItemBuilder(const QList<UICommonWordInfo*>& records);
    ~UICommonWordItemBuilder();
    UICommonWordItemBuilder(const UICommonWordItemBuilder&) = delete;
    UICommonWordItemBuilder& operator=(const UICommonWordItemBuilder&) = delete;

    // Makes items until all are made (true) or budgetMs has passed (false);
    // a negative budget makes all of them.
    bool Build(qint64 budgetMs = -1);
    // The top-level items, in the records' order, and the folder items among
    // all of them, to expand once they are in a tree.
    QList<QTreeWidgetItem*> TakeTopLevel();
    QList<QTreeWidgetItem*> Folders() const { return m_folders; }

    static QTreeWidgetItem* MakeItem(const UICommonWordInfo* record);

private:
    // What is left to make: a record and the item to put its item under (null: the top).
    QVector<QPair<const UICommonWordInfo*, QTreeWidgetItem*>> m_open;
    QList<QTreeWidgetItem*> m_topLevel;
    QList<QTreeWidgetItem*> m_folders;
};
