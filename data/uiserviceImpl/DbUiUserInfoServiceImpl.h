#pragma once

#include "DbUiStoreBase.h"

class UILoginData;
class UIUserInfo;

// The logged-in agent and the login form's data.
class TVDATA_EXPORT DbUiUserInfoServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiUserInfoServiceImpl(DbUiService* owner);
    ~DbUiUserInfoServiceImpl() override;

    // The store takes the record.
    void UserInfo(UIUserInfo* info);
    UIUserInfo* UserInfo() const { return m_userInfo; }
    // The store takes the record.
    void LoginData(UILoginData* data);
    UILoginData* LoginData() const { return m_loginData; }

private:
    UILoginData* m_loginData = nullptr;
    UIUserInfo* m_userInfo = nullptr;
};
