#include "ColleagueGroup.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

ColleagueGroup::ColleagueGroup(const ColleagueGroup& other)
    : m_attributes(CloneOrNull(other.m_attributes))
    , m_treeNodeData(CloneOrNull(other.m_treeNodeData))
{
}

ColleagueGroup& ColleagueGroup::operator=(const ColleagueGroup& other)
{
    if (this != &other) {
        AssignCopyOrClear(m_attributes, other.m_attributes);
        AssignCopyOrClear(m_treeNodeData, other.m_treeNodeData);
    }
    return *this;
}

ColleagueGroup::~ColleagueGroup()
{
    delete m_attributes;
    delete m_treeNodeData;
}

void ColleagueGroup::SetAttributes(const ColleagueGroupAttributes& attributes)
{
    AssignCopy(m_attributes, attributes);
}

void ColleagueGroup::SetTreeNodeData(const CTreeNode_Data& data)
{
    AssignCopy(m_treeNodeData, data);
}

QString ColleagueGroup::GetGroupId() const
{
    return m_treeNodeData ? m_treeNodeData->GetValueByKey(QStringLiteral("id")) : QString();
}

QString ColleagueGroup::GetGroupName() const
{
    return m_attributes ? m_attributes->GetValueByKey(QStringLiteral("name")) : QString();
}
