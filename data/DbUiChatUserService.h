/*
 * Declares the access to chat participants. One is obtained from CreateInfo, filled in and passed
 * to AddInfo; lookups return copies made through the caller's factory, so changing a result does
 * not change the store.
 */
#pragma once

#include "DbUiFacade.h"

#include <QString>

class ConstructionData;
class DbUiChatUserServiceImpl;
class UIChatUserInfo;

// Chat participants kept for the protocol library.
class TVDATA_EXPORT DbUiChatUserService : public DbUiFacade<DbUiChatUserServiceImpl>
{
public:
    explicit DbUiChatUserService(DbUiService* owner);
    ~DbUiChatUserService();

    int GetChatUser(const QString& typeKey, ConstructionData* factory, void* container);
    UIChatUserInfo* CreateInfo();
    int AddInfo(UIChatUserInfo* user);
    void* findById(QString userId, const QString& typeKey, ConstructionData* factory);
    void FreeObj(UIChatUserInfo* user);
};
