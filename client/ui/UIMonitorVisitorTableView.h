#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"

#include <QModelIndex>
#include <QTableView>

class MMonitorVisitorData;
class QMenu;
class TableViewItemDelegate;
class UIMonitorVisitorTableModel;

// The table of visitors on the company's sites: driven by the supervision
// model's commands, it reports the clicked row on the bus and offers a copy menu.
class UIMonitorVisitorTableView : public QTableView, public IUIObserverImp
{
    Q_OBJECT

public:
    explicit UIMonitorVisitorTableView(QWidget* parent = nullptr);

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;

    UIMonitorVisitorTableModel* TableModel() const { return m_model; }

signals:
    void S_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj);
    void S_OnViewCountChanged(int number);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void verticalScrollbarValueChanged(int value) override;

private slots:
    void Slot_RBtnClicked(QModelIndex index);
    void Slot_ItemCopy_Clicked();
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);
    void R_OnClicked(QModelIndex index);
    void R_ShowToolTip(QModelIndex index);

private:
    MMonitorVisitorData* RecordOfRow(int row) const;

    UIMonitorVisitorTableModel* m_model = nullptr;
    TableViewItemDelegate* m_delegate = nullptr;
    bool m_rightPress = false;
    QMenu* m_copyMenu = nullptr;
    QModelIndex m_menuIndex;
    QPersistentModelIndex m_rightPressIndex;
};
