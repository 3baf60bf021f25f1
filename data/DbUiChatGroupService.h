/*
 * Declares the locked access to the visitor groups. Groups are handed out as copies made through
 * the caller's factory; FindChatGroupById answers only whether a group is there, which spares the
 * copy when its data is not needed.
 */
#pragma once

#include "DbUiFacade.h"

#include <QString>

class ConstructionData;
class DbUiChatGroupServiceImpl;
class UIGroupInfo;

// The visitor groups known to the agent.
class TVDATA_EXPORT DbUiChatGroupService : public DbUiFacade<DbUiChatGroupServiceImpl>
{
public:
    explicit DbUiChatGroupService(DbUiService* owner);
    ~DbUiChatGroupService();

    UIGroupInfo* CreateInfo(UIGroupInfo* source);
    void FreeObj(UIGroupInfo* group);
    void Clear();
    void AddChatGroup(UIGroupInfo* group);
    void RemoveChatGroupById(const QString& groupId);
    bool FindChatGroupById(const QString& groupId);
    void* GetChatGroupById(const QString& groupId, const QString& typeKey, ConstructionData* factory);
    int GetChatGroupList(const QString& typeKey, ConstructionData* factory, void* container);
};
