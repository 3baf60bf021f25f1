#pragma once

#include "DbUiStoreBase.h"

class QThread;
class UILoginData;
class UIUserInfo;

// The logged-in agent and what the login form collected. Both are null until
// they are stored and again after Clear.
class TVDATA_EXPORT DbUiUserInfoServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiUserInfoServiceImpl(DbUiService* owner);
    ~DbUiUserInfoServiceImpl();

    // The store takes the record; the one stored before is released. Null is ignored.
    void UserInfo(UIUserInfo* info);
    UIUserInfo* UserInfo() const { return m_userInfo; }
    void LoginData(UILoginData* data);
    // Read without the facade's lock.
    UILoginData* LoginData() const { return m_loginData; }

    void Clear();

    UIUserInfo* CreateInfo(UIUserInfo* source);
    UILoginData* CreateLoginInfo(UILoginData* source);

private:
    UILoginData* m_loginData = nullptr;
    UIUserInfo* m_userInfo = nullptr;
    QThread* m_home = nullptr; // where the records live
};
