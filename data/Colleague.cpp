#include "Colleague.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

Colleague::Colleague(const Colleague& other)
    : m_attributes(CloneOrNull(other.m_attributes))
    , m_treeNodeData(CloneOrNull(other.m_treeNodeData))
{
}

Colleague& Colleague::operator=(const Colleague& other)
{
    if (this != &other) {
        AssignCopyOrClear(m_attributes, other.m_attributes);
        AssignCopyOrClear(m_treeNodeData, other.m_treeNodeData);
    }
    return *this;
}

Colleague::~Colleague()
{
    delete m_attributes;
    delete m_treeNodeData;
}

void Colleague::SetAttributes(const ColleagueAttributes& attributes)
{
    AssignCopy(m_attributes, attributes);
}

void Colleague::SetTreeNodeData(const CTreeNode_Data& data)
{
    AssignCopy(m_treeNodeData, data);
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
