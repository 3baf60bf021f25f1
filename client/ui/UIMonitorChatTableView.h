#pragma once

#include "MMonitorChatData.h"
#include "UIMonitorChatTableModel.h"
#include "UIMonitorRecordTableView.h"

class ChatTableViewItemDelegate;

// The table of colleagues' chats: driven by the supervision model's commands,
// it reports the clicked row on the bus and offers a copy menu.
class UIMonitorChatTableView : public UIMonitorRecordTableView<UIMonitorChatTableModel, MMonitorChatData>
{
    Q_OBJECT

public:
    explicit UIMonitorChatTableView(QWidget* parent = nullptr);

signals:
    void S_OnClickMonitorChatItem(MMonitorChatData* dataObj);

protected:
    void verticalScrollbarValueChanged(int value) override;
    void ReportRow(const QModelIndex& index) override;
    bool AddRecord(const QString& type, QObject* info) override;

private:
    ChatTableViewItemDelegate* m_delegate = nullptr;
};
