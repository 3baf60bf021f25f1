#include "DbUiHistoryService.h"

#include "CopyOut.h"
#include "DbUiHistoryServiceImpl.h"
#include "UIHistoryInfo.h"

DbUiHistoryService::DbUiHistoryService(DbUiService* owner)
    : DbUiFacade<DbUiHistoryServiceImpl>(owner)
{
}

DbUiHistoryService::~DbUiHistoryService() = default;

UIHistoryInfo* DbUiHistoryService::CreateInfo(UIHistoryInfo* source)
{
    return new UIHistoryInfo(source);
}

void DbUiHistoryService::FreeObj(UIHistoryInfo* message)
{
    delete message;
}

void DbUiHistoryService::AddHistoryMessage(const UIHistoryInfo& message)
{
    Locked([&](Store* s) { s->AddHistoryMessage(message); });
}

int DbUiHistoryService::GetHistoryListByChatId(const QString& chatId, const QString& typeKey,
                                               ConstructionData* factory, void* container)
{
    return Locked(
        [&](Store* s) { return CopyOut::List(s->GetHistoryListByChatId(chatId), typeKey, factory, container); });
}

int DbUiHistoryService::GetHistoryListByVid(const QString& senderId, const QString& typeKey,
                                            ConstructionData* factory, void* container)
{
    return Locked(
        [&](Store* s) { return CopyOut::List(s->GetHistoryListByVid(senderId), typeKey, factory, container); });
}

bool DbUiHistoryService::HasRecordHistoryByVid(const QString& senderId)
{
    return Locked([&](Store* s) { return s->HasRecordHistoryByVid(senderId); });
}

bool DbUiHistoryService::HasRecordHistoryByChatId(const QString& chatId, const QString& senderId)
{
    return Locked([&](Store* s) { return s->HasRecordHistoryByChatId(chatId, senderId); });
}
