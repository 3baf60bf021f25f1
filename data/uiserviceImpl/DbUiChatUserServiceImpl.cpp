#include "DbUiChatUserServiceImpl.h"

#include "UIChatUserInfo.h"

#include <QSet>

DbUiChatUserServiceImpl::DbUiChatUserServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiChatUserServiceImpl::~DbUiChatUserServiceImpl()
{
    // A participant added twice is freed once.
    const QSet<UIChatUserInfo*> unique(m_users.cbegin(), m_users.cend());
    qDeleteAll(unique);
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
    for (UIChatUserInfo* user : m_users) {
        if (user && user->UserId() == userId)
            return user;
    }
    return nullptr;
}
