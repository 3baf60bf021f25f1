#pragma once

#include "IUIObserverImp.h"

#include <QWidget>

class MContactItemData;
class QTreeWidget;
class QTreeWidgetItem;

// The contact tree panel. Its rows come back from the deferred relay
// (ProcessUiLazyCall) on the GUI thread; the records stay the model's.
class UIContactTreePanel : public QWidget, public IUIObserverImp
{
    Q_OBJECT

public:
    explicit UIContactTreePanel(QWidget* parent = nullptr);

    // A row for the record as the last child of the parent row.
    void AppendContactItem(QTreeWidgetItem* parent, MContactItemData* record);
    // A row for the record at the given child index of the parent row.
    void InsertContactItem(QTreeWidgetItem* parent, int index, MContactItemData* record);

    QTreeWidget* Tree() const { return m_tree; }
    // The record a row shows, or null.
    static MContactItemData* RecordOf(const QTreeWidgetItem* item);

private:
    QTreeWidgetItem* NewRow(QTreeWidgetItem* parent, MContactItemData* record);
    // Compares addresses only, so a parent deleted on the way is never touched.
    bool OwnsItem(const QTreeWidgetItem* item) const;

    QTreeWidget* m_tree;
};
