#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"

#include <QMap>
#include <QSet>
#include <QTreeWidget>

class MCommonWordData;
class UIClickDisambiguator;
#include "UICommonWordInfo.h"
class UICommonWordTreeItemData;

// The phrase tree of the edition-4 chat page: the same two roots as the main
// window's tree, each row painted as a row widget; the row under the pointer
// gets a real one, with edit buttons on the agent's own phrases. Clicks,
// additions and deletions go to the bus.
class UIWSCommonWordTreePanel : public QTreeWidget, public IUIObserverImp
{
    Q_OBJECT
public:
    explicit UIWSCommonWordTreePanel(QWidget* parent = nullptr);
    ~UIWSCommonWordTreePanel() override;

    void UpdateObject(QString type, QObject* info) override;

    QTreeWidgetItem* FindItem(const QString& id) const { return m_itemMap.value(id); }
    // The row widget of the entry, made for it if it has none yet.
    UICommonWordTreeItemData* FindRow(const QString& id);

signals:
    void S_OnCommonWordTreeItemClick(MCommonWordData* dataObj);
    void S_OnCommonWordTreeItemDoubleClick(MCommonWordData* dataObj);
    void S_OnAddCommonWord(QString gid, UICommonWordInfo* info);
    void S_OnDeleteCommonWord(QString pid, QString id);
    void S_OnModifyCommonWord(UICommonWordInfo* info);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void R_OnCommWordClicked(QTreeWidgetItem* item, int column);
    void R_OnCommWordDoubleClicked(QTreeWidgetItem* item, int column);
    void R_TimerSingleClick();
    void R_TimerDoubleClick();
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);

private:
    // A new row: the last top-level one, the last child of its parent, or
    // with first set the first child of its parent.
    void AddNode(MCommonWordData* data, bool isRoot, bool first = false);
    void RemoveNode(MCommonWordData* data);
    void UpdateNode(MCommonWordData* data);
    void SetItemTexts(QTreeWidgetItem* item, const QString& title, const QString& content, const QString& hotKey);
    UICommonWordTreeItemData* MakeRow(QTreeWidgetItem* item);
    // Drops the row widgets but keep's and those with a dialog open.
    void ReleaseRows(QTreeWidgetItem* keep);
    void Forget(QTreeWidgetItem* item);
    void ClearGroup(const QString& kind);
    void ClearAll();
    UICommonWordTreeItemData* RowOf(QTreeWidgetItem* item) const;
    MCommonWordData* ClickedData() const;

    QTreeWidgetItem* m_clickedItem = nullptr;
    QTreeWidgetItem* m_hoveredItem = nullptr;
    QSet<QTreeWidgetItem*> m_rowItems;
    QMap<QString, QTreeWidgetItem*> m_itemMap;
    QMap<QString, MCommonWordData*> m_dataMap;
    UIClickDisambiguator* m_clicks;
};
