#pragma once

#include "UIChatRecordWidgetPanel.h"

// The transcript panel of supervised colleagues' chats: passes on only other
// agents' chat items, shows every record list and keeps pages of closed chats.
class UIMonitorChatRecordPanel : public UIChatRecordWidgetPanel
{
    Q_OBJECT

public:
    explicit UIMonitorChatRecordPanel(QWidget* parent = nullptr);

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;

protected:
    bool IsOtherAgentChatItem(MChatItemData* item) const;
    bool ShowsChatItem(MChatItemData* item) const override { return IsOtherAgentChatItem(item); }
    void ShowChatRecordResult(JsNewChatHelper* page, MChatItemData* item) override;
    bool DropsPageOnClose() const override { return false; }
};
