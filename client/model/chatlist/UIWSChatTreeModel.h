#pragma once

#include "UIBaseChatTreeModel.h"
#include "UISingleton.h"

// The current-chat list of edition 4: only the agent's own, non-temporary
// chats; follows the agent's picture, sort, chat-end and "only visitors who
// spoke" settings, and tells its panel the time and text of the last message.
class UIWSChatTreeModel : public UIBaseChatTreeModel, public UISingleton<UIWSChatTreeModel>
{
    Q_OBJECT

public:
    UIWSChatTreeModel();

    void Init() override;
    // Reads the chat setting record; called once the edition-4 window has
    // attached its panels.
    void UpdateChatSetting();
    void RemoveClosedVisitorChats();
    void UpdateMessageTime(const QString& userId);
    void UpdateMessageContent(const QString& userId, const QString& content);

    // The settings as last applied, for the panels.
    int GetSort() const { return m_sort; }
    bool IsPicture() const { return m_picture; }
    bool IsOnlyShowSpeakVisitor() const { return m_onlySpeaking; }
    QString GetChatEnd() const { return m_chatEnd; }

public slots:
    void R_ChatSettingChanged();
    void R_OnRecentChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);

protected:
    void OnCloseChat(MChatItemData* item) override;
    void OnAddChat(UIChatInfo info) override;
    void OnUpdateChat(UIChatInfo info) override;
    void OnDelChat(QString chatId, QString vid) override;
    void OnCreateTempChat(UIChatInfo* info) override;
    void OnReceiveMessage(Im_Message msg) override;
    void OnOtherSettingChanged() override;
    void OnCreateTransferChat(UIChatInfo* pinfo, QString msgData) override;
    void OnReceiveChatCloseMsg(QString chatid, QString vid, QString closeType) override;

private:
    void ApplyChatSetting(CommInfo* setting);
    void ApplyChatEndSetting(const QString& chatEnd);
    void SetOnlyShowSpeakVisitor(bool on);
    static bool OnlyShowSpeakVisitorSetting();
    void AddWSChatItem(UIChatInfo* chat, bool holdBack);
    void RefreshWSChatItem(MChatItemData* item, UIChatInfo* chat);
    void NotifyUpdateChat(MChatItemData* item, const QString& cmd);
    void CloseWSChatItem(const QString& chatId);
    void MarkEnded(MChatItemData* item, ECHATITEMSTATE endState, int itemType);

    int m_sort = 1;
    bool m_picture = true;
    bool m_onlySpeaking = false;
    QString m_chatEnd;
};
