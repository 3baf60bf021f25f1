#pragma once

#include "ChatInfo.h"
#include "ConversationInfo.h"
#include "ConversationTransData.h"
#include "DbImBaseService.h"
#include "TvdataGlobal.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The protocol layer's chat bookkeeping: the agent's open chats, the
// temporary chats being set up and the chats being transferred, each keyed by
// chat id. Records are the service's own copies; getters hand out pointers
// that stay the service's.
class TVDATA_EXPORT ImConversationService : public QObject, public DbImBaseService
{
public:
    ~ImConversationService() override;

    void Init(QString userId);
    void ClearChatList();
    void Clear();

    QMap<QString, ChatInfo*> GetChatList() const;
    // Replaces the chat of the same id, and a transfer or temporary chat of
    // that id along with it.
    void AddChat(const ChatInfo& info);
    ChatInfo* GetChatByChatId(const QString& chatId) const;
    // The first chat of the visitor's view id.
    ChatInfo* GetChatById(const QString& viewId) const;
    void RemoveChatByChatId(const QString& chatId);

    void CreateTempChat(const ConversationInfo& info);
    // A record without attributes is refused with a log line.
    void CreateTransferChat(const ConversationTransData& info);
    ConversationInfo* GetTempChatById(const QString& viewId, bool flag) const;
    ConversationInfo* GetTempChatByChatId(const QString& chatId, bool flag) const;
    ConversationTransData* GetTransDataByViewId(const QString& viewId) const;
    ConversationTransData* GetTransDataByChatId(const QString& chatId) const;

    // The visitor's chat ids: own open chats, temporary chats, transfer chats.
    QStringList RemoveAllChatByVisitorViewId(const QString& viewId) const;
    QString GetChatIdByViewId(const QString& viewId) const;
    QString GetViewIdByChatId(const QString& chatId) const;
    QList<ChatInfo*> GetChatListByCustomId(const QString& customerId) const;
    // Open chats of the agent id; for the logged-in agent also the transfer
    // chats and the unflagged temporary chats.
    int GetChatCountById(const QString& id) const;

private:
    friend class DbImService;
    explicit ImConversationService(DbImService* owner);

    QString m_userId;
    QMap<QString, ChatInfo*> m_chatList;
    QMap<QString, ConversationInfo*> m_tempChatList;
    QMap<QString, ConversationTransData*> m_transChatList;
};
