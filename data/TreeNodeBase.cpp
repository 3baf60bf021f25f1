#include "TreeNodeBase.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

void TreeNodeBase::TreeNodeData(CTreeNode_Data data)
{
    m_treeNodeData.Assign(data);
}

void TreeNodeBase::Attributes(TreeNodeAttributes attributes)
{
    m_attributes.Assign(attributes);
}

void TreeNodeBase::AddChildren(const TreeNodeBase& node)
{
    // The copy is complete before the list changes, so node may be this one.
    auto* copy = new TreeNodeBase(node);
    m_children.Append(copy);
}
