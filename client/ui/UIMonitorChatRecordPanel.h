#pragma once

#include "UIChatRecordWidgetPanel.h"

class MMessageItemData;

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
    bool HasChatPage(MMessageItemData* message) const;
    void ShowChatRecordResult(JsNewChatHelper* page, MChatItemData* item) override;
    bool DropsPageOnClose() const override { return false; }
};
