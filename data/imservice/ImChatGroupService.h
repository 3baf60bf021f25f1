#pragma once

#include "CChatGroupInfo.h"
#include "DbImBaseService.h"
#include "TvdataGlobal.h"

#include <QList>
#include <QObject>
#include <QString>

// The protocol layer's group chats, one entry per group id in order of
// addition. The records are the service's own copies.
class TVDATA_EXPORT ImChatGroupService : public QObject, public DbImBaseService
{
public:
    ~ImChatGroupService() override;

    // Replaces a group of the same id; the new copy goes to the end.
    void AddChatGroup(const CChatGroupInfo& info);
    void RemoveChatGroupById(const QString& id);
    bool FindChatGroupById(const QString& id) const;
    CChatGroupInfo* GetChatGroupById(const QString& id) const;
    QList<CChatGroupInfo*> GetChatGroupList() const;
    void Clear();

private:
    friend class DbImService;
    explicit ImChatGroupService(DbImService* owner);

    QList<CChatGroupInfo*> m_chatGroupList;
};
