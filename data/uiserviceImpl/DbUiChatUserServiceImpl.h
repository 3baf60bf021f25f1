#pragma once

#include "DbUiStoreBase.h"

#include <QList>
#include <QString>

class UIChatUserInfo;

// A flat list of chat participants for the protocol library; owns them.
class TVDATA_EXPORT DbUiChatUserServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiChatUserServiceImpl(DbUiService* owner);
    ~DbUiChatUserServiceImpl();

    UIChatUserInfo* CreateInfo();
    void FreeObj(UIChatUserInfo* user);
    // The store takes the participant. Always 0.
    int AddInfo(UIChatUserInfo* user);
    UIChatUserInfo* findById(const QString& userId) const;
    const QList<UIChatUserInfo*>& GetChatUser() const { return m_users; }

private:
    QList<UIChatUserInfo*> m_users;
};
