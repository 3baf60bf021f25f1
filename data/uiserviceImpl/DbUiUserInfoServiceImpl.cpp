#include "DbUiUserInfoServiceImpl.h"

#include "UILoginData.h"
#include "UIUserInfo.h"

DbUiUserInfoServiceImpl::DbUiUserInfoServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiUserInfoServiceImpl::~DbUiUserInfoServiceImpl()
{
    delete m_userInfo;
    delete m_loginData;
}

void DbUiUserInfoServiceImpl::UserInfo(UIUserInfo* info)
{
    if (m_userInfo != info)
        delete m_userInfo;
    m_userInfo = info;
}

void DbUiUserInfoServiceImpl::LoginData(UILoginData* data)
{
    if (m_loginData != data)
        delete m_loginData;
    m_loginData = data;
}
