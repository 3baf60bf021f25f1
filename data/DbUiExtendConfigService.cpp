/*
 * Forwards the extension settings, their lookups and the posts built from them to the store owned
 * by the base class. Loading calls, queries and posts each take the facade lock for the length of
 * one store call, so a sequence of calls is not one atomic step. Lookups that give out records
 * convert them through CopyOut while the lock is still held. ProtocolAgent, CreateInfo and FreeObj
 * are the calls that work without the lock.
 */
#include "DbUiExtendConfigService.h"

#include "CExtendInfo.h"
#include "CommInfo.h"
#include "CopyOut.h"
#include "DbUiExtendConfigServiceImpl.h"
#include "ExtendOrderInfo.h"

DbUiExtendConfigService::DbUiExtendConfigService(DbUiService* owner)
    : DbUiFacade<DbUiExtendConfigServiceImpl>(owner)
{
}

// Stays in this file because destroying the base deletes the store, which takes the full
// definition of DbUiExtendConfigServiceImpl.
DbUiExtendConfigService::~DbUiExtendConfigService() = default;

void DbUiExtendConfigService::ProtocolAgent(IBaseProtocolAgent* agent)
{
    // Reaches the store directly, so locked operations do not wait for it; a call during normal
    // work on another thread could overlap them.
    m_store->ProtocolAgent(agent);
}

// Needs no lock, since it touches nothing in the store. The caller owns the new record and returns
// it through FreeObj, which keeps allocation and deletion in the same library.
ExtendOrderInfo* DbUiExtendConfigService::CreateInfo(ExtendOrderInfo* source)
{
    return new ExtendOrderInfo(source);
}

// A null pointer does nothing here, as delete ignores it. Pass only records that came from
// CreateInfo, not ones still held by the store.
void DbUiExtendConfigService::FreeObj(ExtendOrderInfo* field)
{
    delete field;
}

void DbUiExtendConfigService::Init(const QString& extendDir)
{
    Locked([&](Store* s) { s->Init(extendDir); });
}

void DbUiExtendConfigService::InitExtendConfig(const QString& extendDir)
{
    Locked([&](Store* s) { s->InitExtendConfig(extendDir); });
}

void DbUiExtendConfigService::ReadExtendFile(QString key, QString path)
{
    Locked([&](Store* s) { s->ReadExtendFile(key, path); });
}

// This step and the two after it lock one by one, so another thread can read the store between
// them and find it partly set up.
void DbUiExtendConfigService::InitOrderDefConfig()
{
    Locked([](Store* s) { s->InitOrderDefConfig(); });
}

void DbUiExtendConfigService::InitCardInfoConfig()
{
    Locked([](Store* s) { s->InitCardInfoConfig(); });
}

void DbUiExtendConfigService::DoInitExtendDataInfo()
{
    Locked([](Store* s) { s->DoInitExtendDataInfo(); });
}

void* DbUiExtendConfigService::GetExtendInfoByKey(const QString& key, const QString& typeKey,
                                                  ConstructionData* factory)
{
    // The record found by the store is converted before the lock is released; what the caller
    // receives is CopyOut's result as void*, so the compiler cannot check the cast against
    // typeKey.
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetExtendInfoByKey(key), typeKey, factory); });
}

bool DbUiExtendConfigService::IsExtendInfoByKey(const QString& key)
{
    return Locked([&](Store* s) { return s->IsExtendInfoByKey(key); });
}

int DbUiExtendConfigService::ExtendOrderInfoList(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::List(s->ExtendOrderInfoList(), typeKey, factory, container); });
}

// Answers without a factory or container, for callers that need only a yes or no. The answer can
// be outdated by the time the list itself is requested.
bool DbUiExtendConfigService::HasExtendOrderInfo()
{
    return Locked([](Store* s) { return s->HasExtendOrderInfo(); });
}

int DbUiExtendConfigService::ExtendCardOrderColsList(const QString& typeKey, ConstructionData* factory,
                                                     void* container)
{
    return Locked(
        [&](Store* s) { return CopyOut::List(s->ExtendCardOrderColsList(), typeKey, factory, container); });
}

bool DbUiExtendConfigService::HasExtendCardOrderCols()
{
    return Locked([](Store* s) { return s->HasExtendCardOrderCols(); });
}

int DbUiExtendConfigService::GetCardInfoListByKey(QString key, const QString& typeKey, ConstructionData* factory,
                                                  void* container)
{
    return Locked(
        [&](Store* s) { return CopyOut::List(s->GetCardInfoListByKey(key), typeKey, factory, container); });
}

bool DbUiExtendConfigService::IsCardInfoExtByKey(QString key)
{
    return Locked([&](Store* s) { return s->IsCardInfoExtByKey(key); });
}

// The form is passed on as a raw pointer, so it must stay alive and unchanged by other threads for
// the whole call. Other locked calls on this facade wait until the store returns.
void DbUiExtendConfigService::ExtendPostOrderInfo(CommInfo* form, QString visitorId, QString staticId,
                                                  QString chatId)
{
    Locked([&](Store* s) { s->ExtendPostOrderInfo(form, visitorId, staticId, chatId); });
}

void DbUiExtendConfigService::ExtendPostCardOrderInfo(CommInfo* form, QString visitorId, QString staticId,
                                                      QString chatId)
{
    Locked([&](Store* s) { s->ExtendPostCardOrderInfo(form, visitorId, staticId, chatId); });
}

// Shares its name with the form version above; the single argument selects this overload, in which
// the store gets no form, visitor id or static id from the caller.
void DbUiExtendConfigService::ExtendPostCardOrderInfo(QString chatId)
{
    Locked([&](Store* s) { s->ExtendPostCardOrderInfo(chatId); });
}

void DbUiExtendConfigService::ExtendInfoPost(const UICardInfo& card, const QString& visitorId, bool flag,
                                             QString autoSave)
{
    Locked([&](Store* s) { s->ExtendInfoPost(card, visitorId, flag, autoSave); });
}

// Differs from the previous overload by the leading key, which is handed to the store's matching
// overload. The card is passed by reference all the way and is not copied by this facade.
void DbUiExtendConfigService::ExtendInfoPost(QString key, const UICardInfo& card, const QString& visitorId,
                                             bool flag, QString autoSave)
{
    Locked([&](Store* s) { s->ExtendInfoPost(key, card, visitorId, flag, autoSave); });
}

void DbUiExtendConfigService::ChatExtendInfoPost(const QString& first, const QString& chatId)
{
    Locked([&](Store* s) { s->ChatExtendInfoPost(first, chatId); });
}

// The text is returned by value, so the caller's string does not depend on the lock once the call
// is over.
QString DbUiExtendConfigService::GetChatRecord(QString chatId)
{
    return Locked([&](Store* s) { return s->GetChatRecord(chatId); });
}

QString DbUiExtendConfigService::GetChatExtendInfo(QString chatId)
{
    return Locked([&](Store* s) { return s->GetChatExtendInfo(chatId); });
}

void DbUiExtendConfigService::SendPostExtendData(QString url, QString body, QString visitorId, QString chatId)
{
    Locked([&](Store* s) { s->SendPostExtendData(url, body, visitorId, chatId); });
}

// The same post with a user name and password added; the number of arguments, six against four,
// decides which overload runs.
void DbUiExtendConfigService::SendPostExtendData(QString url, QString body, QString visitorId, QString chatId,
                                                 QString userName, QString password)
{
    Locked([&](Store* s) { s->SendPostExtendData(url, body, visitorId, chatId, userName, password); });
}

// Here the third argument is first, where SendPostExtendData has visitorId. All four are QString,
// so the compiler does not notice a mix-up.
void DbUiExtendConfigService::SendPostChatExtendData(QString url, QString body, QString first, QString chatId)
{
    Locked([&](Store* s) { s->SendPostChatExtendData(url, body, first, chatId); });
}

void DbUiExtendConfigService::SendPostCardInfoExtendData(QString url, QString body, QString visitorId,
                                                         QString chatId)
{
    Locked([&](Store* s) { s->SendPostCardInfoExtendData(url, body, visitorId, chatId); });
}
