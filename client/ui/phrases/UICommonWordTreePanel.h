#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"
#include "UIClickDisambiguator.h"

#include <QMap>
#include <QPersistentModelIndex>
#include <QTreeView>

class MCommonWordData;
class QStandardItem;
class QStandardItemModel;
class SlicedFree;

// The phrase tree of the main window of editions 1 to 3: the agent's phrases
// under "personal" and the company's under "company". Clicks and double
// clicks go to the bus; the data stay the model's.
class UICommonWordTreePanel : public QTreeView, public IUIObserverImp
{
    Q_OBJECT
public:
    // A click is told from a double click after the interval.
    explicit UICommonWordTreePanel(QWidget* parent = nullptr,
                                   int clickIntervalMs = UIClickDisambiguator::kIntervalMs);
    ~UICommonWordTreePanel() override;

    void UpdateObject(QString type, QObject* info) override;

    QStandardItemModel* ItemModel() const { return m_model; }
    // The row of the id, in the personal tree first.
    QStandardItem* FindItem(const QString& id) const;

    // "快捷键：<hot key>\r\n大致内容：<first 20 characters of the content>"
    static QString ToolTipOf(const MCommonWordData* data);

signals:
    void S_OnCommonWordTreeItemClick(MCommonWordData* dataObj);
    void S_OnCommonWordTreeItemDoubleClick(MCommonWordData* dataObj);

private slots:
    void R_OnCommWordDoubleClicked(const QModelIndex& index);
    void R_OnCommWordClicked(const QModelIndex& index);
    void R_TimerSingleClick();
    void R_TimerDoubleClick();
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);

private:
    QStandardItem* CreateCommonWordItem(MCommonWordData* data);
    void AddRootItem(MCommonWordData* data);
    void AddSubItem(MCommonWordData* data);
    void InsertSubItem(MCommonWordData* data);
    void RemoveItem(MCommonWordData* data);
    void UpdateItem(MCommonWordData* data);
    static QString TextOf(const MCommonWordData* data);
    static void FreeTaken(const QList<QStandardItem*>& taken);
    static void FreeItemTree(SlicedFree* owner, void* thing);
    void ClearGroup(const QString& kind);
    QStandardItem* ItemOf(const QString& kind, const QString& id) const;
    MCommonWordData* ClickedData() const;

    QStandardItemModel* m_model;
    QPersistentModelIndex m_clickedIndex;
    // Each tree's rows and nodes by id, under the tree's kind: clearing one
    // tree never walks the other's.
    QMap<QString, QMap<QString, QStandardItem*>> m_itemMaps;
    QMap<QString, QMap<QString, MCommonWordData*>> m_dataMaps;
    UIClickDisambiguator* m_clicks;
};
