#pragma once

#include "CommInfo.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

#include <QList>
#include <QStringList>

// One group chat with its members. Owns its attribute map and member maps.
class TVDATA_EXPORT CChatGroupInfo
{
public:
    CChatGroupInfo() = default;

    // "id" and "name".
    CommInfo* GetAttrInfo() const { return m_attrInfo.get(); }
    void SetAttrInfo(const CommInfo& info);

    // One map per member, in order of addition; they stay the group's.
    QList<CommInfo*> GetMemberList() const { return m_memberList.Items(); }
    // Appends a copy of the member's map.
    void AddMember(const CommInfo& member);
    QStringList GetMemberIdList() const { return m_memberIdList; }
    void SetMemberIdList(QStringList ids) { m_memberIdList = ids; }

    QString GetChatGroupId() const;
    // "name", or the id when the name is empty.
    QString GetChatGroupName() const;

private:
    RecordOwnership::Owned<CommInfo> m_attrInfo;
    RecordOwnership::OwnedList<CommInfo> m_memberList;
    QStringList m_memberIdList;
};
