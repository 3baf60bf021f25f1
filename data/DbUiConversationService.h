#pragma once

#include "DbUiFacade.h"

#include <QList>
#include <QString>
#include <QStringList>

class ConstructionData;
class DbUiConversationServiceImpl;
class UIChatInfo;

// The logged-in agent's conversations: the open chats, the chats that left
// them, and every chat last delivered for the supervisor views.
class TVDATA_EXPORT DbUiConversationService : public DbUiFacade<DbUiConversationServiceImpl>
{
public:
    explicit DbUiConversationService(DbUiService* owner);
    ~DbUiConversationService();

    UIChatInfo* CreateInfo(UIChatInfo* source);
    void FreeObj(UIChatInfo* chat);

    void Init(QString text);
    void Clear();
    void ClearChatList();
    void ClearAllCacheChatList();
    void AddChat(UIChatInfo* chat);
    int GetChatList(const QString& typeKey, ConstructionData* factory, void* container);
    void* GetChatByChatId(const QString& chatId, const QString& typeKey, ConstructionData* factory);
    bool CheckChat(const QString& chatId);
    void* GetChatByVid(const QString& viewId, const QString& typeKey, ConstructionData* factory);
    int GetChatByUserId(const QString& userId, const QString& typeKey, ConstructionData* factory, void* container);
    void RemoveChatInfoByChatId(const QString& chatId, bool keep);
    QString GetViewIdByChatId(const QString& chatId);
    QString GetChatIdByViewId(const QString& id);
    int GetChatByCustomerId(const QString& customerId, const QString& typeKey, ConstructionData* factory,
                            void* container);
    void UpdateChatList(QList<UIChatInfo*>& chats);
    QStringList RemoveAllChatByVisitorVId(const QString& viewId);
    bool FindChatInfoByChatId(QString chatId);
    void TempCacheChatList(QList<UIChatInfo*>& chats);
    // One chat's entry of the all-chats cache put in place, or dropped: the
    // protocol library keeps the cache in step with the chats that changed.
    void CacheChat(UIChatInfo* chat);
    void UncacheChat(const QString& chatId);
    quint64 AllCacheStamp();
    int GetChatSize();
    int GetALLCacheChatSize();
    void* GetChatInfoByChatId(QString chatId, const QString& typeKey, ConstructionData* factory);
    int GetAllCacheChatList(const QString& typeKey, ConstructionData* factory, void* container);
};
