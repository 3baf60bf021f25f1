#pragma once

#include "DbUiStoreBase.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <memory>

class CrossStoreLookups;
class UIChatInfo;

// The logged-in agent's open chats, a cache of chats that left them, and a
// cache of every chat the protocol library last delivered. Each collection
// is keyed by chat id and owns its records.
class TVDATA_EXPORT DbUiConversationServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiConversationServiceImpl(DbUiService* owner);
    ~DbUiConversationServiceImpl();

    UIChatInfo* CreateInfo(UIChatInfo* source);
    void FreeObj(UIChatInfo* chat);

    void Init(QString text);
    void Clear();
    void ClearChatList();
    void ClearAllCacheChatList();
    // The store takes the chat.
    void AddChat(UIChatInfo* chat);

    const QMap<QString, UIChatInfo*>& GetChatList() const { return m_current; }
    UIChatInfo* GetChatByChatId(const QString& chatId) const;
    bool CheckChat(const QString& chatId) const;
    UIChatInfo* GetChatByVid(const QString& viewId) const;
    QList<UIChatInfo*> GetChatByUserId(const QString& staticId) const;
    QList<UIChatInfo*> GetChatByCustomerId(const QString& customerId) const;
    void RemoveChatInfoByChatId(const QString& chatId, bool keep);
    QString GetViewIdByChatId(const QString& chatId) const;
    QString GetChatIdByViewId(const QString& id) const;
    // Copies the given chats; the caller keeps its own.
    void UpdateChatList(const QList<UIChatInfo*>& chats);
    QStringList RemoveAllChatByVisitorVId(const QString& viewId) const;
    void TempCacheChatList(const QList<UIChatInfo*>& chats);
    // One chat's entry of the all-chats cache: a copy of the chat in place of
    // the one held; null is ignored.
    void CacheChat(const UIChatInfo* chat);
    // Drops one chat's entry of the all-chats cache, when it holds one.
    void UncacheChat(const QString& chatId);
    // Changes with every write to the all-chats cache, so a writer that keeps
    // it in step chat by chat sees when anyone else wrote it since.
    quint64 AllCacheStamp() const { return m_allCacheStamp; }
    bool FindChatInfoByChatId(const QString& chatId) const;
    UIChatInfo* GetChatInfoByChatId(const QString& chatId) const;
    const QMap<QString, UIChatInfo*>& GetAllCacheChatList() const { return m_allCache; }
    int GetChatSize() const;
    int GetALLCacheChatSize() const;

    // Where the logged-in agent comes from: the registry's facades unless
    // other lookups are put in place.
    void SetLookups(std::unique_ptr<CrossStoreLookups> lookups);

private:
    bool IsOwnChat(const UIChatInfo* chat) const;
    static void ReleaseAll(QMap<QString, UIChatInfo*>& chats);
    static void Release(UIChatInfo* chat);

    QMap<QString, UIChatInfo*> m_current;
    QMap<QString, UIChatInfo*> m_tempCache;
    QMap<QString, UIChatInfo*> m_allCache;
    quint64 m_allCacheStamp = 0;
    std::unique_ptr<CrossStoreLookups> m_lookups;
};
