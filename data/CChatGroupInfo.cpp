/*
 * Files a group chat's maps as copies and answers lookups with empty text while no attribute map
 * is set.
 */
#include "CChatGroupInfo.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

void CChatGroupInfo::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}

void CChatGroupInfo::AddMember(const CommInfo& member)
{
    auto* copy = new CommInfo(member);
    m_memberList.Append(copy);
}

QString CChatGroupInfo::GetChatGroupId() const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(QStringLiteral("id")) : QString();
}

QString CChatGroupInfo::GetChatGroupName() const
{
    // A missing map, a missing key and a blank value all end up empty here.
    const QString name = m_attrInfo ? m_attrInfo->GetValueByKey(QStringLiteral("name")) : QString();
    return name.isEmpty() ? GetChatGroupId() : name;
}
