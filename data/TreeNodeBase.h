#pragma once

#include "TreeAttributes.h"
#include "TvdataGlobal.h"

#include <QList>

// A generic node of a server tree with its child nodes. Owns its maps and its
// whole subtree; copies are deep.
class TVDATA_EXPORT TreeNodeBase
{
public:
    TreeNodeBase() = default;
    TreeNodeBase(const TreeNodeBase& other);
    TreeNodeBase& operator=(const TreeNodeBase& other);
    ~TreeNodeBase();

    CTreeNode_Data* TreeNodeData() const { return m_treeNodeData; }
    TreeNodeAttributes* Attributes() const { return m_attributes; }
    void TreeNodeData(CTreeNode_Data data);
    void Attributes(TreeNodeAttributes attributes);

    // The child nodes in order; they stay this node's.
    QList<TreeNodeBase*> Children() const { return m_children; }
    bool HasChildren() const { return !m_children.isEmpty(); }
    // Appends a deep copy of node and its subtree.
    void AddChildren(const TreeNodeBase& node);

private:
    CTreeNode_Data* m_treeNodeData = nullptr;
    TreeNodeAttributes* m_attributes = nullptr;
    QList<TreeNodeBase*> m_children;
};

// A node of the summary-tag tree.
class TVDATA_EXPORT SummarizeGroup : public TreeNodeBase
{
};
