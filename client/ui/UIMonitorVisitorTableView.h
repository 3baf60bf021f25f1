#pragma once

#include "UIMonitorTableViewBase.h"

class MMonitorVisitorData;
class TableViewItemDelegate;
class UIMonitorVisitorTableModel;

// The table of visitors on the company's sites: driven by the supervision
// model's commands, it reports the clicked row on the bus and offers a copy menu.
class UIMonitorVisitorTableView : public UIMonitorTableViewBase
{
    Q_OBJECT

public:
    explicit UIMonitorVisitorTableView(QWidget* parent = nullptr);

    UIMonitorVisitorTableModel* TableModel() const { return m_model; }

signals:
    void S_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj);

protected:
    bool AddRecord(const QString& type, QObject* info) override;
    void ClearRows() override;
    void RemoveRow(const QString& id) override;
    void verticalScrollbarValueChanged(int value) override;
    QString CopyText(const QModelIndex& index) const override;
    bool HasCopyMenu(const QModelIndex& index) const override;
    void ReportRow(const QModelIndex& index) override;

private:
    MMonitorVisitorData* RecordOfRow(int row) const;

    UIMonitorVisitorTableModel* m_model = nullptr;
    TableViewItemDelegate* m_delegate = nullptr;
};
