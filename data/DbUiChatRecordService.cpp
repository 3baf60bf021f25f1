/*
 * Passes the chat-record calls to the store under the facade's lock. Both queries copy their
 * result within the same locked call, so the caller works on its own records.
 */
#include "DbUiChatRecordService.h"

#include "CopyOut.h"
#include "DbUiChatRecordServiceImpl.h"
#include "UIChatInfo.h"

DbUiChatRecordService::DbUiChatRecordService(DbUiService* owner)
    : DbUiFacade<DbUiChatRecordServiceImpl>(owner)
{
}

DbUiChatRecordService::~DbUiChatRecordService() = default;

int DbUiChatRecordService::GetChatRecord(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::Map(s->GetChatRecord(), typeKey, factory, container); });
}

void DbUiChatRecordService::ClearChatRecordInfo()
{
    Locked([](Store* s) { s->ClearChatRecordInfo(); });
}

int DbUiChatRecordService::AddChatRecordInfo(UIChatInfo* chat)
{
    return Locked([&](Store* s) { return s->AddChatRecordInfo(chat); });
}

void* DbUiChatRecordService::findChatRecordById(QString chatId, const QString& typeKey, ConstructionData* factory)
{
    // Lookup and copy are one step under the lock: a ClearChatRecordInfo on another thread runs
    // before or after it, not between.
    return Locked([&](Store* s) { return CopyOut::ByKey(s->findChatRecordById(chatId), typeKey, factory); });
}
