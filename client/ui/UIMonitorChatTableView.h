#pragma once

#include "UIMonitorTableViewBase.h"

class ChatTableViewItemDelegate;
class MMonitorChatData;
class UIMonitorChatTableModel;

// The table of colleagues' chats: driven by the supervision model's commands,
// it reports the clicked row on the bus and offers a copy menu.
class UIMonitorChatTableView : public UIMonitorTableViewBase
{
    Q_OBJECT

public:
    explicit UIMonitorChatTableView(QWidget* parent = nullptr);

    UIMonitorChatTableModel* TableModel() const { return m_model; }

signals:
    void S_OnClickMonitorChatItem(MMonitorChatData* dataObj);

protected:
    bool AddRecord(const QString& type, QObject* info) override;
    void ClearRows() override;
    void RemoveRow(const QString& id) override;
    void verticalScrollbarValueChanged(int value) override;
    QString CopyText(const QModelIndex& index) const override;
    void ReportRow(const QModelIndex& index) override;

private:
    MMonitorChatData* RecordOfRow(int row) const;

    UIMonitorChatTableModel* m_model = nullptr;
    ChatTableViewItemDelegate* m_delegate = nullptr;
};
