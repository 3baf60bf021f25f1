#pragma once

#include "ClientEnums.h"
#include "MBaseData.h"

class MMonitorChatData;

// One entry of the open-chat lists: an own chat, an invitation, a closed or
// monitored chat, a visitor without a chat, or a colleague. The list models
// key their entries by the user id.
class MChatItemData : public MBaseData
{
    Q_OBJECT
public:
    MChatItemData();
    MChatItemData(const MChatItemData& other);
    ~MChatItemData() override;

    QString GetName() const { return m_name; }
    // Announces a real rename (not a change of letter case) before storing.
    void SetName(const QString& name);
    ECHATITEMSTATE GetChatState() const { return m_chatState; }
    void SetChatState(ECHATITEMSTATE state);
    int GetItemType() const { return m_itemType; }
    void SetItemType(int type) { m_itemType = type; }
    QString GetStaticId() const { return m_staticId; }
    void SetStaticId(const QString& id) { m_staticId = id; }
    QString GetUserId() const { return m_userId; }
    void SetUserId(const QString& id) { m_userId = id; }
    QString GetChatId() const { return m_chatId; }
    void SetChatId(const QString& id);
    bool IsTakeOver() const { return m_takeOver; }
    void SetTakeOver(bool on) { m_takeOver = on; }
    bool IsNewChat() const { return m_newChat; }
    void SetNewChat(bool on) { m_newChat = on; }
    // The agent's own running chat that began before it reached him, or an
    // ended one (an earlier chat picked from the recent list, its page made
    // now): its record is asked for.
    bool AsksForEarlierRecord() const
    {
        return m_itemType == E_CHATITEMTYPE_VISITOR
               && ((m_chatState == E_CHATITEM_CHAT && !m_newChat) || m_chatState == E_CHATITEM_CLOSED);
    }

    // Stores the six fields without any signal (the builders' entry point).
    void SetBaseInfo(const QString& userId, const QString& staticId, const QString& chatId, const QString& name,
                     int itemType, ECHATITEMSTATE chatState);
    // Turns a supervision-table row into a monitored chat entry.
    void CopyFromMonitorChatData(const MMonitorChatData& row);

signals:
    void S_OnNameChanged(QString strOldName, QString strNewName);
    void S_OnChatStateChanged(ECHATITEMSTATE strOldState, ECHATITEMSTATE strNewState);
    // The lists find their items by chat id and keep an index of it.
    void S_OnChatIdChanged(QString strOldId, QString strNewId);

private:
    void StoreChatId(const QString& id);

protected:
    // The fields a copy carries over besides the value map and the flags.
    void CopyIdentity(const MChatItemData& other);

private:
    QString m_name;
    ECHATITEMSTATE m_chatState = E_CHATITEM_NONE;
    int m_itemType = 0;
    QString m_staticId;
    QString m_userId;
    QString m_chatId;
    bool m_takeOver = false;
    bool m_newChat = false;
};
