#pragma once

#include "DbUiFacade.h"

#include <QString>

class DbUiUserInfoServiceImpl;
class UILoginData;
class UIUserInfo;

// The logged-in agent and the login form data.
class TVDATA_EXPORT DbUiUserInfoService : public DbUiFacade<DbUiUserInfoServiceImpl>
{
public:
    explicit DbUiUserInfoService(DbUiService* owner);
    ~DbUiUserInfoService();

    void Clear();
    // The store takes the record.
    void UserInfo(UIUserInfo* info);
    void LoginData(UILoginData* data);
    // The store's own record, never freed by the caller; null before login.
    UIUserInfo* UserInfo();
    // No lock.
    UILoginData* LoginData() const;

    UIUserInfo* CreateInfo(UIUserInfo* source);
    UILoginData* CreateLoginInfo(UILoginData* source);
};
