/*
 * Each operation here hands its arguments to the store that the DbUiFacade base creates and
 * deletes. Apart from CreateInfo and FreeObj, which reach m_store directly, the calls run inside
 * Locked(), so a store call and the handling of its result form one step under this facade's lock.
 * Lookups that give out chats pass the store's result to CopyOut within the same lambda, together
 * with the caller's typeKey and factory. Sizes, ids and flags come back by value.
 */
#include "DbUiConversationService.h"

#include "CopyOut.h"
#include "DbUiConversationServiceImpl.h"
#include "UIChatInfo.h"

DbUiConversationService::DbUiConversationService(DbUiService* owner)
    : DbUiFacade<DbUiConversationServiceImpl>(owner)
{
}

// Defaulted here and not in the header, because the base destructor deletes the store and needs
// the complete DbUiConversationServiceImpl, which the header only forward-declares.
DbUiConversationService::~DbUiConversationService() = default;

// Lets the store make the record, where the emotion and history facades construct theirs
// themselves; it also runs without the lock. Give the result back through FreeObj, not with a
// plain delete.
UIChatInfo* DbUiConversationService::CreateInfo(UIChatInfo* source)
{
    return m_store->CreateInfo(source);
}

void DbUiConversationService::FreeObj(UIChatInfo* chat)
{
    m_store->FreeObj(chat);
}

void DbUiConversationService::Init(QString text)
{
    // Capturing by reference works because Locked runs the lambda before it returns, so the
    // parameters outlive it.
    Locked([&](Store* s) { s->Init(text); });
}

void DbUiConversationService::Clear()
{
    Locked([](Store* s) { s->Clear(); });
}

void DbUiConversationService::ClearChatList()
{
    Locked([](Store* s) { s->ClearChatList(); });
}

void DbUiConversationService::ClearAllCacheChatList()
{
    Locked([](Store* s) { s->ClearAllCacheChatList(); });
}

void DbUiConversationService::AddChat(UIChatInfo* chat)
{
    Locked([&](Store* s) { s->AddChat(chat); });
}

int DbUiConversationService::GetChatList(const QString& typeKey, ConstructionData* factory, void* container)
{
    // CopyOut must stay inside the lambda: moved outside, it would read the store's chats after
    // the lock is released.
    return Locked([&](Store* s) { return CopyOut::Map(s->GetChatList(), typeKey, factory, container); });
}

void* DbUiConversationService::GetChatByChatId(const QString& chatId, const QString& typeKey,
                                              ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetChatByChatId(chatId), typeKey, factory); });
}

bool DbUiConversationService::CheckChat(const QString& chatId)
{
    return Locked([&](Store* s) { return s->CheckChat(chatId); });
}

void* DbUiConversationService::GetChatByVid(const QString& viewId, const QString& typeKey,
                                           ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetChatByVid(viewId), typeKey, factory); });
}

// Unlike the lookups by chat id or view id, this one goes through CopyOut::List into the caller's
// container, since one user can have several chats.
int DbUiConversationService::GetChatByUserId(const QString& userId, const QString& typeKey,
                                             ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::List(s->GetChatByUserId(userId), typeKey, factory, container); });
}

void DbUiConversationService::RemoveChatInfoByChatId(const QString& chatId, bool keep)
{
    Locked([&](Store* s) { s->RemoveChatInfoByChatId(chatId, keep); });
}

QString DbUiConversationService::GetViewIdByChatId(const QString& chatId)
{
    return Locked([&](Store* s) { return s->GetViewIdByChatId(chatId); });
}

QString DbUiConversationService::GetChatIdByViewId(const QString& id)
{
    return Locked([&](Store* s) { return s->GetChatIdByViewId(id); });
}

int DbUiConversationService::GetChatByCustomerId(const QString& customerId, const QString& typeKey,
                                                 ConstructionData* factory, void* container)
{
    return Locked(
        [&](Store* s) { return CopyOut::List(s->GetChatByCustomerId(customerId), typeKey, factory, container); });
}

// The list is passed on by non-const reference, and the lock covers only this facade, so no other
// thread may touch the caller's list during the call.
void DbUiConversationService::UpdateChatList(QList<UIChatInfo*>& chats)
{
    Locked([&](Store* s) { s->UpdateChatList(chats); });
}

QStringList DbUiConversationService::RemoveAllChatByVisitorVId(const QString& viewId)
{
    return Locked([&](Store* s) { return s->RemoveAllChatByVisitorVId(viewId); });
}

bool DbUiConversationService::FindChatInfoByChatId(QString chatId)
{
    return Locked([&](Store* s) { return s->FindChatInfoByChatId(chatId); });
}

void DbUiConversationService::TempCacheChatList(QList<UIChatInfo*>& chats)
{
    Locked([&](Store* s) { s->TempCacheChatList(chats); });
}

void DbUiConversationService::CacheChat(UIChatInfo* chat)
{
    Locked([&](Store* s) { s->CacheChat(chat); });
}

void DbUiConversationService::UncacheChat(const QString& chatId)
{
    Locked([&](Store* s) { s->UncacheChat(chatId); });
}

// The stamp and GetAllCacheChatList take the lock separately, so a list fetched after the stamp
// may already be newer than it.
quint64 DbUiConversationService::AllCacheStamp()
{
    return Locked([](Store* s) { return s->AllCacheStamp(); });
}

int DbUiConversationService::GetChatSize()
{
    return Locked([](Store* s) { return s->GetChatSize(); });
}

int DbUiConversationService::GetALLCacheChatSize()
{
    return Locked([](Store* s) { return s->GetALLCacheChatSize(); });
}

// A true answer from FindChatInfoByChatId does not guarantee a result here, because the chats can
// change between the two locked calls.
void* DbUiConversationService::GetChatInfoByChatId(QString chatId, const QString& typeKey,
                                                  ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetChatInfoByChatId(chatId), typeKey, factory); });
}

int DbUiConversationService::GetAllCacheChatList(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::Map(s->GetAllCacheChatList(), typeKey, factory, container); });
}
