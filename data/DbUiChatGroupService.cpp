/*
 * Forwards the group calls to the store. Calls that read or change the list go through Locked,
 * while CreateInfo and FreeObj reach the store directly. Queries that hand out groups copy them
 * before the lock is released.
 */
#include "DbUiChatGroupService.h"

#include "CopyOut.h"
#include "DbUiChatGroupServiceImpl.h"
#include "UIGroupInfo.h"

DbUiChatGroupService::DbUiChatGroupService(DbUiService* owner)
    : DbUiFacade<DbUiChatGroupServiceImpl>(owner)
{
}

DbUiChatGroupService::~DbUiChatGroupService() = default;

UIGroupInfo* DbUiChatGroupService::CreateInfo(UIGroupInfo* source)
{
    // No lock is taken, so the store's CreateInfo must not come to depend on the list that the
    // lock guards.
    return m_store->CreateInfo(source);
}

void DbUiChatGroupService::FreeObj(UIGroupInfo* group)
{
    m_store->FreeObj(group);
}

void DbUiChatGroupService::Clear()
{
    Locked([](Store* s) { s->Clear(); });
}

void DbUiChatGroupService::AddChatGroup(UIGroupInfo* group)
{
    Locked([&](Store* s) { s->AddChatGroup(group); });
}

void DbUiChatGroupService::RemoveChatGroupById(const QString& groupId)
{
    Locked([&](Store* s) { s->RemoveChatGroupById(groupId); });
}

bool DbUiChatGroupService::FindChatGroupById(const QString& groupId)
{
    return Locked([&](Store* s) { return s->FindChatGroupById(groupId); });
}

void* DbUiChatGroupService::GetChatGroupById(const QString& groupId, const QString& typeKey,
                                            ConstructionData* factory)
{
    // A removal on another thread has to wait until the copy is finished, so the group cannot
    // vanish between lookup and copy.
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetChatGroupById(groupId), typeKey, factory); });
}

int DbUiChatGroupService::GetChatGroupList(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::List(s->GetChatGroupList(), typeKey, factory, container); });
}
