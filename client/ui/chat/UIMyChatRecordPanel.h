#pragma once

#include "UIChatRecordWidgetPanel.h"

// The transcript panel of the agent's own chats: passes on only the logged-in
// agent's chat items and keeps the pages' unread state.
class UIMyChatRecordPanel : public UIChatRecordWidgetPanel
{
    Q_OBJECT

public:
    explicit UIMyChatRecordPanel(QWidget* parent = nullptr);

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;
    void SelectChatRecordView(MChatItemData* item) override;

protected:
    bool IsOwnChatItem(MChatItemData* item) const;
    bool ShowsChatItem(MChatItemData* item) const override { return IsOwnChatItem(item); }

private:
    void SetUnreadMessage(MChatItemData* item);
    void TellCurrentPageRead();
};
