#include "CommonWordGroup.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

CommonWordGroup::CommonWordGroup(const CommonWordGroup& other)
    : m_treeNodeData(CloneOrNull(other.m_treeNodeData))
    , m_attributes(CloneOrNull(other.m_attributes))
    , m_children(CloneList(other.m_children))
{
}

CommonWordGroup& CommonWordGroup::operator=(const CommonWordGroup& other)
{
    if (this != &other) {
        AssignCopyOrClear(m_treeNodeData, other.m_treeNodeData);
        AssignCopyOrClear(m_attributes, other.m_attributes);
        AssignListCopy(m_children, other.m_children);
    }
    return *this;
}

CommonWordGroup::~CommonWordGroup()
{
    delete m_attributes;
    delete m_treeNodeData;
    DeleteAll(m_children);
}

void CommonWordGroup::SetTreeNodeData(const CommInfo& data)
{
    AssignCopy(m_treeNodeData, data);
}

void CommonWordGroup::SetAttributes(const CommInfo& attributes)
{
    AssignCopy(m_attributes, attributes);
}

QString CommonWordGroup::GetDisplayName() const
{
    return m_treeNodeData ? m_treeNodeData->GetValueByKey(QStringLiteral("title"))
                          : QStringLiteral("NONE");
}

QString CommonWordGroup::GetId() const
{
    return m_treeNodeData ? m_treeNodeData->GetValueByKey(QStringLiteral("id")) : QString();
}

bool CommonWordGroup::IsSubNode() const
{
    return m_children.isEmpty() && m_attributes && m_treeNodeData
        && m_attributes->GetInfoSize() > 0 && m_treeNodeData->GetInfoSize() > 0;
}

void CommonWordGroup::AddMember(const CommonWordGroup& member)
{
    auto* copy = new CommonWordGroup(member);
    m_children.append(copy);
}

CommonWordGroup* CommonWordGroup::GetMemberById(const QString& id) const
{
    for (CommonWordGroup* child : m_children) {
        if (!child)
            continue;
        if (child->GetId() == id)
            return child;
        if (CommonWordGroup* found = child->GetMemberById(id))
            return found;
    }
    return nullptr;
}
