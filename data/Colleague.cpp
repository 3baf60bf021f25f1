/*
 * Keeps copies of a colleague's two maps and reads name, id and parent id from the node data
 * alone, so SetAttributes affects none of them; without node data they are empty.
 */
#include "Colleague.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

void Colleague::SetAttributes(const ColleagueAttributes& attributes)
{
    m_attributes.Assign(attributes);
}

void Colleague::SetTreeNodeData(const CTreeNode_Data& data)
{
    m_treeNodeData.Assign(data);
}

QString Colleague::GetDisplayName() const
{
    return m_treeNodeData ? m_treeNodeData->GetDisplayName() : QString();
}

QString Colleague::GetUserId() const
{
    return m_treeNodeData ? m_treeNodeData->GetUserId() : QString();
}

QString Colleague::GetParentId() const
{
    return m_treeNodeData ? m_treeNodeData->GetValueByKey(QStringLiteral("parentId")) : QString();
}
