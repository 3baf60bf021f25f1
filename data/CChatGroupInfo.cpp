#include "CChatGroupInfo.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

CChatGroupInfo::CChatGroupInfo(const CChatGroupInfo& other)
    : m_attrInfo(CloneOrNull(other.m_attrInfo))
    , m_memberList(CloneList(other.m_memberList))
    , m_memberIdList(other.m_memberIdList)
{
}

CChatGroupInfo& CChatGroupInfo::operator=(const CChatGroupInfo& other)
{
    if (this != &other) {
        AssignCopyOrClear(m_attrInfo, other.m_attrInfo);
        AssignListCopy(m_memberList, other.m_memberList);
        m_memberIdList = other.m_memberIdList;
    }
    return *this;
}

CChatGroupInfo::~CChatGroupInfo()
{
    delete m_attrInfo;
    DeleteAll(m_memberList);
}

void CChatGroupInfo::SetAttrInfo(const CommInfo& info)
{
    AssignCopy(m_attrInfo, info);
}

void CChatGroupInfo::AddMember(const CommInfo& member)
{
    auto* copy = new CommInfo(member);
    m_memberList.append(copy);
}

QString CChatGroupInfo::GetChatGroupId() const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(QStringLiteral("id")) : QString();
}

QString CChatGroupInfo::GetChatGroupName() const
{
    const QString name = m_attrInfo ? m_attrInfo->GetValueByKey(QStringLiteral("name")) : QString();
    return name.isEmpty() ? GetChatGroupId() : name;
}
