#pragma once

#include "DbUiFacade.h"
#include "DbUiUserInfoServiceImpl.h"

class TVDATA_EXPORT DbUiUserInfoService : public DbUiFacade<DbUiUserInfoServiceImpl>
{
public:
    explicit DbUiUserInfoService(DbUiService* owner);

    void UserInfo(UIUserInfo* info);
    UIUserInfo* UserInfo();
    void LoginData(UILoginData* data);
    // No lock: the login data is set once per login.
    UILoginData* LoginData() const { return m_store->LoginData(); }
};
