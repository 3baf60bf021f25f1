/*
 * Builds a tree of phrase entries and searches it by id. Each node owns its children, which
 * AddMember copies with their whole subtree. Later changes to the caller's original therefore do
 * not reach the tree.
 */
#include "CommonWordGroup.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

void CommonWordGroup::SetTreeNodeData(const CommInfo& data)
{
    m_treeNodeData.Assign(data);
}

void CommonWordGroup::SetAttributes(const CommInfo& attributes)
{
    m_attributes.Assign(attributes);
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

// Judged by shape alone: an entry stops being a phrase once AddMember gives it a child.
bool CommonWordGroup::IsSubNode() const
{
    return m_children.Items().isEmpty() && m_attributes && m_treeNodeData
        && m_attributes->GetInfoSize() > 0 && m_treeNodeData->GetInfoSize() > 0;
}

void CommonWordGroup::AddMember(const CommonWordGroup& member)
{
    auto* copy = new CommonWordGroup(member);
    m_children.Append(copy);
}

CommonWordGroup* CommonWordGroup::GetMemberById(const QString& id) const
{
    // An entry is checked before its own children, and its subtree before the next sibling; among
    // equal ids the first in that order wins.
    for (CommonWordGroup* child : m_children.Items()) {
        if (!child)
            continue;
        if (child->GetId() == id)
            return child;
        if (CommonWordGroup* found = child->GetMemberById(id))
            return found;
    }
    return nullptr;
}
