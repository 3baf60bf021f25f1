/*
 * Files chat participants in the store and copies them back out. The list and the single lookup
 * are copied under the lock, while CreateInfo and FreeObj run without it.
 */
#include "DbUiChatUserService.h"

#include "CopyOut.h"
#include "DbUiChatUserServiceImpl.h"
#include "UIChatUserInfo.h"

DbUiChatUserService::DbUiChatUserService(DbUiService* owner)
    : DbUiFacade<DbUiChatUserServiceImpl>(owner)
{
}

DbUiChatUserService::~DbUiChatUserService() = default;

int DbUiChatUserService::GetChatUser(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::List(s->GetChatUser(), typeKey, factory, container); });
}

UIChatUserInfo* DbUiChatUserService::CreateInfo()
{
    // Takes no source record, unlike CreateInfo of the chat and group facades, so the caller fills
    // in the participant before AddInfo.
    return m_store->CreateInfo();
}

int DbUiChatUserService::AddInfo(UIChatUserInfo* user)
{
    return Locked([&](Store* s) { return s->AddInfo(user); });
}

void* DbUiChatUserService::findById(QString userId, const QString& typeKey, ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->findById(userId), typeKey, factory); });
}

void DbUiChatUserService::FreeObj(UIChatUserInfo* user)
{
    m_store->FreeObj(user);
}
