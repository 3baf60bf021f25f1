/*
 * Keeps participants in the order they were added. A record from CreateInfo() that is passed to
 * AddInfo() stays until the destructor; FreeObj() suits only records never added, as it does not
 * take the pointer off the list.
 */
#include "DbUiChatUserServiceImpl.h"

#include "RecordOwnership.h"
#include "UIChatUserInfo.h"

DbUiChatUserServiceImpl::DbUiChatUserServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiChatUserServiceImpl::~DbUiChatUserServiceImpl()
{
    // A participant added twice is freed once.
    RecordOwnership::DeleteAll(m_users);
}

UIChatUserInfo* DbUiChatUserServiceImpl::CreateInfo()
{
    return new UIChatUserInfo;
}

void DbUiChatUserServiceImpl::FreeObj(UIChatUserInfo* user)
{
    delete user;
}

int DbUiChatUserServiceImpl::AddInfo(UIChatUserInfo* user)
{
    if (user)
        m_users.append(user);
    return 0;
}

UIChatUserInfo* DbUiChatUserServiceImpl::findById(const QString& userId) const
{
    // With two records for one id, the one added first is found.
    for (UIChatUserInfo* user : m_users) {
        if (user && user->UserId() == userId)
            return user;
    }
    return nullptr;
}
