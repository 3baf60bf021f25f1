#pragma once

#include "TreeAttributes.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

#include <QList>

// A generic node of a server tree with its child nodes. Owns its maps and its
// whole subtree; copies are deep.
class TVDATA_EXPORT TreeNodeBase
{
public:
    TreeNodeBase() = default;

    CTreeNode_Data* TreeNodeData() const { return m_treeNodeData.get(); }
    TreeNodeAttributes* Attributes() const { return m_attributes.get(); }
    void TreeNodeData(CTreeNode_Data data);
    void Attributes(TreeNodeAttributes attributes);

    // The child nodes in order; they stay this node's.
    QList<TreeNodeBase*> Children() const { return m_children.Items(); }
    bool HasChildren() const { return !m_children.Items().isEmpty(); }
    // Appends a deep copy of node and its subtree.
    void AddChildren(const TreeNodeBase& node);

private:
    RecordOwnership::Owned<CTreeNode_Data> m_treeNodeData;
    RecordOwnership::Owned<TreeNodeAttributes> m_attributes;
    RecordOwnership::OwnedList<TreeNodeBase> m_children;
};

// A node of the summary-tag tree.
class TVDATA_EXPORT SummarizeGroup : public TreeNodeBase
{
};
