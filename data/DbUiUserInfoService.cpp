/*
 * Hands each request on to the store behind the facade. Clearing, storing and fetching the user
 * record go through Locked, while the login data getter and both Create calls use m_store
 * directly.
 */
#include "DbUiUserInfoService.h"

#include "DbUiUserInfoServiceImpl.h"
#include "UILoginData.h"
#include "UIUserInfo.h"

DbUiUserInfoService::DbUiUserInfoService(DbUiService* owner)
    : DbUiFacade<DbUiUserInfoServiceImpl>(owner)
{
}

DbUiUserInfoService::~DbUiUserInfoService() = default;

void DbUiUserInfoService::Clear()
{
    Locked([](Store* s) { s->Clear(); });
}

void DbUiUserInfoService::UserInfo(UIUserInfo* info)
{
    Locked([&](Store* s) { s->UserInfo(info); });
}

void DbUiUserInfoService::LoginData(UILoginData* data)
{
    Locked([&](Store* s) { s->LoginData(data); });
}

UIUserInfo* DbUiUserInfoService::UserInfo()
{
    // Locked covers fetching the pointer; whatever the caller then reads through it is outside the
    // lock.
    return Locked([](Store* s) { return s->UserInfo(); });
}

UILoginData* DbUiUserInfoService::LoginData() const
{
    return m_store->LoginData();
}

UIUserInfo* DbUiUserInfoService::CreateInfo(UIUserInfo* source)
{
    return m_store->CreateInfo(source);
}

UILoginData* DbUiUserInfoService::CreateLoginInfo(UILoginData* source)
{
    return m_store->CreateLoginInfo(source);
}
