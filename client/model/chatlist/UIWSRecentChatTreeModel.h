#pragma once

#include "UIBaseChatTreeModel.h"
#include "UISingleton.h"

// The recent-chat list of edition 4: the agent's own chats, ended ones too,
// newest first, at most kLimit of them; filled from the chat records once the
// chat history has been loaded.
class UIWSRecentChatTreeModel : public UIBaseChatTreeModel, public UISingleton<UIWSRecentChatTreeModel>
{
    Q_OBJECT

public:
    static constexpr int kLimit = 50;

    UIWSRecentChatTreeModel();

    void Init() override;
    void UpdateMessageTime(const QString& userId);

public slots:
    void R_GetChatHistoryRecordFinished();

protected:
    void OnChatItemCloseClicked(QString vid) override;
    void OnAddChat(UIChatInfo info) override;
    void OnUpdateChat(UIChatInfo info) override;
    void OnCreateTempChat(UIChatInfo* info) override;
    void OnReceiveMessage(Im_Message msg) override;
    void OnOtherSettingChanged() override;
    void OnCreateTransferChat(UIChatInfo* pinfo, QString msgData) override;
    // New items go in front; the oldest leaves first when the list is full.
    void AppendChatItem(MChatItemData* item) override;

private:
    // activeTime: when a new row's chat was last active (milliseconds since
    // the epoch); now when empty.
    void AddRecentChatItem(UIChatInfo* chat, const QString& activeTime = QString());
    void TrimRecentChatItems();
};
