/*
 * Keeps open, temporary and transfer chats in three maps keyed by chat id and answers lookups
 * across them by chat id, visitor view id or agent id. The template helpers pair each map change
 * with the matching delete, since the maps own their records. Removing a chat id clears it from
 * all three maps, and any pointer obtained earlier for it becomes invalid. Init supplies the agent
 * id that some lookups and counts compare against.
 */
#include "ImConversationService.h"

#include "LogHelper.h"
#include "RecordOwnership.h"

namespace {

const char kConversationSource[] = "imservice\\ImConversationService";

// Stores value under key, freeing a record it replaces.
template <class T>
void ReplaceChat(QMap<QString, T*>& map, const QString& key, T* value)
{
    T* old = map.value(key, nullptr);
    map.insert(key, value);
    // Storing the same pointer again must not free the record that the map still holds.
    if (old != value)
        delete old;
}

template <class T>
void RemoveAndDelete(QMap<QString, T*>& map, const QString& key)
{
    // An iterator tells a missing key from a key holding null; the latter is erased as well.
    auto it = map.find(key);
    if (it == map.end())
        return;
    T* record = it.value();
    // The entry goes before its record, so the map never holds a pointer to freed memory.
    map.erase(it);
    delete record;
}

template <class T>
void DeleteChats(QMap<QString, T*>& map)
{
    RecordOwnership::DeleteAll(map);
}

} // namespace

ImConversationService::ImConversationService(DbImService* owner)
{
    SetOwner(owner);
}

ImConversationService::~ImConversationService()
{
    ClearChatList();
}

void ImConversationService::Init(QString userId)
{
    m_userId = userId;
}

void ImConversationService::ClearChatList()
{
    DeleteChats(m_chatList);
    DeleteChats(m_transChatList);
    DeleteChats(m_tempChatList);
}

// Unlike ImColleagueService::Clear, this keeps the user id set by Init.
void ImConversationService::Clear()
{
    ClearChatList();
}

QMap<QString, ChatInfo*> ImConversationService::GetChatList() const
{
    return m_chatList;
}

void ImConversationService::AddChat(const ChatInfo& info)
{
    ChatInfo* copy = new ChatInfo(info); // info may be the chat replaced here
    // The id is read from the copy and held by value, because the removal below may free the
    // record that info refers to.
    const QString chatId = copy->GetChatId();
    if (m_chatList.contains(chatId))
        RemoveChatByChatId(chatId);
    m_chatList.insert(chatId, copy);
}

ChatInfo* ImConversationService::GetChatByChatId(const QString& chatId) const
{
    return m_chatList.value(chatId, nullptr);
}

// Goes through the map in chat id order, so with several chats of one visitor the lowest chat id
// wins.
ChatInfo* ImConversationService::GetChatById(const QString& viewId) const
{
    for (ChatInfo* chat : m_chatList) {
        if (chat && chat->GetViewId() == viewId)
            return chat;
    }
    return nullptr;
}

void ImConversationService::RemoveChatByChatId(const QString& chatId)
{
    RemoveAndDelete(m_chatList, chatId);
    RemoveAndDelete(m_transChatList, chatId);
    RemoveAndDelete(m_tempChatList, chatId);
}

void ImConversationService::CreateTempChat(const ConversationInfo& info)
{
    // The id and the new copy are both made before ReplaceChat frees the old record, so info may
    // be the very record being replaced.
    ReplaceChat(m_tempChatList, info.GetChatId(), new ConversationInfo(info));
}

void ImConversationService::CreateTransferChat(const ConversationTransData& info)
{
    if (!info.GetAttrInfo()) {
        LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kConversationSource), __LINE__,
                                                QStringLiteral("创建会话转移失败！！！"));
        return;
    }
    ReplaceChat(m_transChatList, info.GetChatId(), new ConversationTransData(info));
}

// The flag is part of the match: a temporary chat of the right visitor with the other flag value
// is passed over.
ConversationInfo* ImConversationService::GetTempChatById(const QString& viewId, bool flag) const
{
    for (ConversationInfo* temp : m_tempChatList) {
        if (temp && temp->GetViewId() == viewId && temp->GetFlag() == flag)
            return temp;
    }
    return nullptr;
}

ConversationInfo* ImConversationService::GetTempChatByChatId(const QString& chatId, bool flag) const
{
    ConversationInfo* temp = m_tempChatList.value(chatId, nullptr);
    // A chat id has at most one temporary chat, so a differing flag means null, not a further
    // search.
    return temp && temp->GetFlag() == flag ? temp : nullptr;
}

ConversationTransData* ImConversationService::GetTransDataByViewId(const QString& viewId) const
{
    for (ConversationTransData* trans : m_transChatList) {
        // A transfer record carries the visitor's view id as its user id, which is why the two are
        // compared here and in the other lookups by view id.
        if (trans && trans->GetUserId() == viewId)
            return trans;
    }
    return nullptr;
}

ConversationTransData* ImConversationService::GetTransDataByChatId(const QString& chatId) const
{
    return m_transChatList.value(chatId, nullptr);
}

// Only collects ids and changes no map; RemoveChatByChatId does the removing. An id held by more
// than one map appears once for each.
QStringList ImConversationService::RemoveAllChatByVisitorViewId(const QString& viewId) const
{
    QStringList ids;
    for (auto it = m_chatList.constBegin(); it != m_chatList.constEnd(); ++it) {
        const ChatInfo* chat = it.value();
        // Chats of the same visitor held by other agents are left out, which relies on Init having
        // set the agent id.
        if (chat && chat->GetViewId() == viewId && chat->GetCustomerId() == m_userId)
            ids.append(it.key());
    }
    for (auto it = m_tempChatList.constBegin(); it != m_tempChatList.constEnd(); ++it) {
        // Temporary chats are taken whatever their flag, unlike in GetChatIdByViewId.
        if (it.value() && it.value()->GetViewId() == viewId)
            ids.append(it.key());
    }
    for (auto it = m_transChatList.constBegin(); it != m_transChatList.constEnd(); ++it) {
        if (it.value() && it.value()->GetUserId() == viewId)
            ids.append(it.key());
    }
    return ids;
}

// The search order sets the priority: unflagged temporary chats, then transfers, then open chats.
// A visitor with open chat c1 and transfer c2 yields c2. The result is an empty string when
// nothing matches.
QString ImConversationService::GetChatIdByViewId(const QString& viewId) const
{
    for (auto it = m_tempChatList.constBegin(); it != m_tempChatList.constEnd(); ++it) {
        if (it.value() && !it.value()->GetFlag() && it.value()->GetViewId() == viewId)
            return it.key();
    }
    for (auto it = m_transChatList.constBegin(); it != m_transChatList.constEnd(); ++it) {
        if (it.value() && it.value()->GetUserId() == viewId)
            return it.key();
    }
    for (auto it = m_chatList.constBegin(); it != m_chatList.constEnd(); ++it) {
        if (it.value() && it.value()->GetViewId() == viewId)
            return it.key();
    }
    return QString();
}

// Asks the open chats first, then transfers, then temporary chats with either flag, which is the
// reverse of GetChatIdByViewId. An unknown chat id gives an empty string.
QString ImConversationService::GetViewIdByChatId(const QString& chatId) const
{
    if (const ChatInfo* chat = m_chatList.value(chatId, nullptr))
        return chat->GetViewId();
    if (const ConversationTransData* trans = m_transChatList.value(chatId, nullptr))
        return trans->GetUserId();
    const ConversationInfo* temp = m_tempChatList.value(chatId, nullptr);
    return temp ? temp->GetViewId() : QString();
}

QList<ChatInfo*> ImConversationService::GetChatListByCustomId(const QString& customerId) const
{
    QList<ChatInfo*> chats;
    for (ChatInfo* chat : m_chatList) {
        if (chat && chat->GetCustomerId() == customerId)
            chats.append(chat);
    }
    return chats;
}

int ImConversationService::GetChatCountById(const QString& id) const
{
    int count = GetChatListByCustomId(id).size();
    // Transfer and temporary chats are counted for the agent set by Init only; other ids get just
    // their open chats.
    if (id != m_userId)
        return count;
    for (const ConversationTransData* trans : m_transChatList) {
        if (trans)
            ++count;
    }
    for (const ConversationInfo* temp : m_tempChatList) {
        // Flagged temporary chats do not count: with two open chats, one transfer and two
        // temporary chats, one of them flagged, the agent's total is 2 + 1 + 1 = 4.
        if (temp && !temp->GetFlag())
            ++count;
    }
    return count;
}
