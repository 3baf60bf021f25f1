/*
 * Keeps copies of a group's two maps; the id comes from the node data and the name from the
 * attributes, so each stays empty until its own map is set.
 */
#include "ColleagueGroup.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

void ColleagueGroup::SetAttributes(const ColleagueGroupAttributes& attributes)
{
    m_attributes.Assign(attributes);
}

void ColleagueGroup::SetTreeNodeData(const CTreeNode_Data& data)
{
    m_treeNodeData.Assign(data);
}

QString ColleagueGroup::GetGroupId() const
{
    return m_treeNodeData ? m_treeNodeData->GetValueByKey(QStringLiteral("id")) : QString();
}

QString ColleagueGroup::GetGroupName() const
{
    return m_attributes ? m_attributes->GetValueByKey(QStringLiteral("name")) : QString();
}
