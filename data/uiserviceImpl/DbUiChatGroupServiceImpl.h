#pragma once

#include "DbUiStoreBase.h"

#include <QList>
#include <QString>

class UIGroupInfo;

// The visitor groups known to the agent, in the order added; owns them.
class TVDATA_EXPORT DbUiChatGroupServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiChatGroupServiceImpl(DbUiService* owner);
    ~DbUiChatGroupServiceImpl();

    UIGroupInfo* CreateInfo(UIGroupInfo* source);
    void FreeObj(UIGroupInfo* group);
    // The store takes the group.
    void AddChatGroup(UIGroupInfo* group);
    // Only the first group of that id goes.
    void RemoveChatGroupById(const QString& groupId);
    bool FindChatGroupById(const QString& groupId) const;
    UIGroupInfo* GetChatGroupById(const QString& groupId) const;
    QList<UIGroupInfo*> GetChatGroupList() const { return m_groups; }
    void Clear();

private:
    int IndexOf(const QString& groupId) const;

    QList<UIGroupInfo*> m_groups;
};
