#pragma once

#include "MMonitorVisitorData.h"
#include "UIMonitorRecordTableView.h"
#include "UIMonitorVisitorTableModel.h"

class TableViewItemDelegate;

// The table of visitors on the company's sites: driven by the supervision
// model's commands, it reports the clicked row on the bus and offers a copy menu.
class UIMonitorVisitorTableView : public UIMonitorRecordTableView<UIMonitorVisitorTableModel, MMonitorVisitorData>
{
    Q_OBJECT

public:
    explicit UIMonitorVisitorTableView(QWidget* parent = nullptr);

signals:
    void S_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj);

protected:
    void verticalScrollbarValueChanged(int value) override;
    bool HasCopyMenu(const QModelIndex& index) const override;
    void ReportRow(const QModelIndex& index) override;

private:
    TableViewItemDelegate* m_delegate = nullptr;
};
