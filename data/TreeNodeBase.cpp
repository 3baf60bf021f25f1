#include "TreeNodeBase.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

TreeNodeBase::TreeNodeBase(const TreeNodeBase& other)
    : m_treeNodeData(CloneOrNull(other.m_treeNodeData))
    , m_attributes(CloneOrNull(other.m_attributes))
    , m_children(CloneList(other.m_children))
{
}

TreeNodeBase& TreeNodeBase::operator=(const TreeNodeBase& other)
{
    if (this != &other) {
        // other may lie inside this node's subtree: copy everything before
        // the old children go.
        AssignCopyOrClear(m_treeNodeData, other.m_treeNodeData);
        AssignCopyOrClear(m_attributes, other.m_attributes);
        AssignListCopy(m_children, other.m_children);
    }
    return *this;
}

TreeNodeBase::~TreeNodeBase()
{
    delete m_attributes;
    delete m_treeNodeData;
    DeleteAll(m_children);
}

void TreeNodeBase::TreeNodeData(CTreeNode_Data data)
{
    AssignCopy(m_treeNodeData, data);
}

void TreeNodeBase::Attributes(TreeNodeAttributes attributes)
{
    AssignCopy(m_attributes, attributes);
}

void TreeNodeBase::AddChildren(const TreeNodeBase& node)
{
    // The copy is complete before the list changes, so node may be this one.
    auto* copy = new TreeNodeBase(node);
    m_children.append(copy);
}
