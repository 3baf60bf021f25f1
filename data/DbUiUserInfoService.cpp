#include "DbUiUserInfoService.h"

DbUiUserInfoService::DbUiUserInfoService(DbUiService* owner)
    : DbUiFacade<DbUiUserInfoServiceImpl>(owner)
{
}

void DbUiUserInfoService::UserInfo(UIUserInfo* info)
{
    Locked([&](DbUiUserInfoServiceImpl* store) { store->UserInfo(info); });
}

UIUserInfo* DbUiUserInfoService::UserInfo()
{
    return Locked([](DbUiUserInfoServiceImpl* store) { return store->UserInfo(); });
}

void DbUiUserInfoService::LoginData(UILoginData* data)
{
    Locked([&](DbUiUserInfoServiceImpl* store) { store->LoginData(data); });
}
