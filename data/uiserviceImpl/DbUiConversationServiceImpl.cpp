/*
 * Keeps three maps of chats by chat id: the current chats, copies of chats that dropped out of
 * them, and the all-chats cache. UpdateChatList replaces the current chats and first copies those
 * that drop out; TempCacheChatList, CacheChat and UncacheChat write the all-chats cache and raise
 * its stamp. GetChatByChatId looks through all three maps, while the searches by visitor or
 * customer see the current chats alone. Displaced records are deleted later through the event
 * loop, so a pointer already handed out outlives the call that displaces it.
 */
#include "DbUiConversationServiceImpl.h"

#include "CrossStoreLookups.h"
#include "DeferredRecordRelease.h"
#include "RecordOwnership.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UIUserInfo.h"

#include <utility>

DbUiConversationServiceImpl::DbUiConversationServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_lookups(std::make_unique<CrossStoreLookups>(owner))
{
}

// Deletes at once instead of deferring, so no pointer got from the store may be used afterwards.
DbUiConversationServiceImpl::~DbUiConversationServiceImpl()
{
    RecordOwnership::DeleteAll(m_current);
    RecordOwnership::DeleteAll(m_tempCache);
    RecordOwnership::DeleteAll(m_allCache);
}

// A null argument is ignored, which keeps m_lookups usable: IsOwnChat calls through it without a
// check.
void DbUiConversationServiceImpl::SetLookups(std::unique_ptr<CrossStoreLookups> lookups)
{
    if (lookups)
        m_lookups = std::move(lookups);
}

UIChatInfo* DbUiConversationServiceImpl::CreateInfo(UIChatInfo* source)
{
    return new UIChatInfo(source);
}

void DbUiConversationServiceImpl::FreeObj(UIChatInfo* chat)
{
    delete chat;
}

void DbUiConversationServiceImpl::Init(QString)
{
}

// Records may still be in a view's hands until the event loop runs again.
void DbUiConversationServiceImpl::Release(UIChatInfo* chat)
{
    if (chat)
        chat->deleteLater();
}

void DbUiConversationServiceImpl::ReleaseAll(QMap<QString, UIChatInfo*>& chats)
{
    // One deferred event for the whole collection: the cache of every chat
    // is replaced on each chat event, and an event per chat cost as much as
    // the copies.
    DeferredRecordRelease::Release(std::exchange(chats, QMap<QString, UIChatInfo*>()).values());
}

// Both caches stay as they are, so GetChatByChatId may still find a chat that was current before.
void DbUiConversationServiceImpl::Clear()
{
    ReleaseAll(m_current);
}

void DbUiConversationServiceImpl::ClearChatList()
{
    ReleaseAll(m_current);
}

void DbUiConversationServiceImpl::ClearAllCacheChatList()
{
    // Raised even when the cache is already empty: the stamp counts writes, not differences.
    ++m_allCacheStamp;
    ReleaseAll(m_allCache);
}

void DbUiConversationServiceImpl::AddChat(UIChatInfo* chat)
{
    if (!chat)
        return;
    // Read before the insert, which overwrites the pointer and would leak the old record.
    UIChatInfo* old = m_current.value(chat->ChatId(), nullptr);
    m_current.insert(chat->ChatId(), chat);
    // Adding the record already held must not release it, or the map would keep a pointer to a
    // deleted chat.
    if (old != chat)
        Release(old);
}

// The current record wins over cached copies, and the copy of a departed chat answers only when
// the all-chats cache has none.
UIChatInfo* DbUiConversationServiceImpl::GetChatByChatId(const QString& chatId) const
{
    if (UIChatInfo* chat = m_current.value(chatId, nullptr))
        return chat;
    if (UIChatInfo* chat = m_allCache.value(chatId, nullptr))
        return chat;
    return m_tempCache.value(chatId, nullptr);
}

bool DbUiConversationServiceImpl::CheckChat(const QString& chatId) const
{
    return m_current.contains(chatId);
}

UIChatInfo* DbUiConversationServiceImpl::GetChatByVid(const QString& viewId) const
{
    for (UIChatInfo* chat : m_current) {
        if (chat && chat->HasVisitorByVid(viewId))
            return chat;
    }
    return nullptr;
}

QList<UIChatInfo*> DbUiConversationServiceImpl::GetChatByUserId(const QString& staticId) const
{
    QList<UIChatInfo*> found;
    for (UIChatInfo* chat : m_current) {
        if (chat && chat->HasVisitorByUserId(staticId))
            found.append(chat);
    }
    return found;
}

QList<UIChatInfo*> DbUiConversationServiceImpl::GetChatByCustomerId(const QString& customerId) const
{
    QList<UIChatInfo*> found;
    for (UIChatInfo* chat : m_current) {
        if (chat && chat->CustomerID() == customerId)
            found.append(chat);
    }
    return found;
}

// False for every chat while no agent is logged in, so RemoveChatInfoByChatId then takes nothing
// out of the current chats.
bool DbUiConversationServiceImpl::IsOwnChat(const UIChatInfo* chat) const
{
    const UIUserInfo* agent = m_lookups->LoggedInAgent();
    return agent && chat && chat->CustomerID() == agent->UserId();
}

void DbUiConversationServiceImpl::RemoveChatInfoByChatId(const QString& chatId, bool keep)
{
    UIChatInfo* chat = m_current.value(chatId, nullptr);
    if (chat && IsOwnChat(chat)) {
        // A copy kept earlier under this id is not refreshed here, unlike in UpdateChatList.
        if (keep && !m_tempCache.contains(chat->ChatId()))
            m_tempCache.insert(chat->ChatId(), new UIChatInfo(*chat));
        m_current.remove(chatId);
        Release(chat);
    }
    // Runs whoever the chat belongs to: with keep false, another agent's chat stays current but
    // its kept copy goes. An unknown id yields null, which Release ignores.
    if (!keep)
        Release(m_tempCache.take(chatId));
}

QString DbUiConversationServiceImpl::GetViewIdByChatId(const QString& chatId) const
{
    const UIChatInfo* chat = GetChatByChatId(chatId);
    const UIChatUserInfo* visitor = chat ? chat->GetVisitorInfo() : nullptr;
    return visitor ? visitor->UserId() : QString();
}

// Takes either of the visitor's two ids and skips temporary chats. With several matches, the chat
// with the lowest chat id answers, as the map is sorted by key.
QString DbUiConversationServiceImpl::GetChatIdByViewId(const QString& id) const
{
    for (const UIChatInfo* chat : m_current) {
        if (!chat || chat->TempChat())
            continue;
        const UIChatUserInfo* visitor = chat->GetVisitorInfo();
        if (visitor && (visitor->UserId() == id || visitor->StaticId() == id))
            return chat->ChatId();
    }
    return QString();
}

// With A and B current and B and C given, a copy of A goes to m_tempCache and the current chats
// become new copies of B and C. The copying must come before ClearChatList, which empties the map
// it reads.
void DbUiConversationServiceImpl::UpdateChatList(const QList<UIChatInfo*>& chats)
{
    QSet<QString> kept;
    for (const UIChatInfo* chat : chats) {
        if (chat)
            kept.insert(chat->ChatId());
    }
    for (auto it = m_current.cbegin(); it != m_current.cend(); ++it) {
        if (kept.contains(it.key()) || !it.value())
            continue;
        UIChatInfo* replaced = m_tempCache.value(it.key(), nullptr);
        m_tempCache.insert(it.key(), new UIChatInfo(*it.value()));
        Release(replaced);
    }
    ClearChatList();
    for (const UIChatInfo* chat : chats) {
        if (chat)
            AddChat(new UIChatInfo(chat));
    }
}

// Only collects ids and changes no map. It compares the visitor's UserId alone, not the StaticId
// that GetChatIdByViewId also accepts.
QStringList DbUiConversationServiceImpl::RemoveAllChatByVisitorVId(const QString& viewId) const
{
    QStringList ids;
    const UIUserInfo* agent = m_lookups->LoggedInAgent();
    if (!agent)
        return ids;
    for (const UIChatInfo* chat : m_current) {
        if (!chat || chat->CustomerID() != agent->UserId())
            continue;
        const UIChatUserInfo* visitor = chat->GetVisitorInfo();
        if (visitor && visitor->UserId() == viewId)
            ids.append(chat->ChatId());
    }
    return ids;
}

// Fills m_allCache, not m_tempCache. The stamp rises once for the whole list, in
// ClearAllCacheChatList.
void DbUiConversationServiceImpl::TempCacheChatList(const QList<UIChatInfo*>& chats)
{
    ClearAllCacheChatList();
    for (const UIChatInfo* chat : chats) {
        if (!chat)
            continue;
        // The cache was just emptied, so this finds a record only when the list names an id twice;
        // the later chat then stays.
        UIChatInfo* replaced = m_allCache.value(chat->ChatId(), nullptr);
        m_allCache.insert(chat->ChatId(), new UIChatInfo(chat));
        Release(replaced);
    }
}

void DbUiConversationServiceImpl::CacheChat(const UIChatInfo* chat)
{
    if (!chat)
        return;
    ++m_allCacheStamp;
    UIChatInfo* replaced = m_allCache.value(chat->ChatId(), nullptr);
    // The copy is made before the old record is released, so chat may be the cached record itself.
    m_allCache.insert(chat->ChatId(), new UIChatInfo(chat));
    Release(replaced);
}

void DbUiConversationServiceImpl::UncacheChat(const QString& chatId)
{
    ++m_allCacheStamp;
    Release(m_allCache.take(chatId));
}

bool DbUiConversationServiceImpl::FindChatInfoByChatId(const QString& chatId) const
{
    return m_allCache.contains(chatId);
}

UIChatInfo* DbUiConversationServiceImpl::GetChatInfoByChatId(const QString& chatId) const
{
    return m_allCache.value(chatId, nullptr);
}

int DbUiConversationServiceImpl::GetChatSize() const
{
    return m_current.size();
}

int DbUiConversationServiceImpl::GetALLCacheChatSize() const
{
    return m_allCache.size();
}
