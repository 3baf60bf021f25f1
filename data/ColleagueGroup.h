#pragma once

#include "TreeAttributes.h"
#include "TvdataGlobal.h"

// One group (department) of the colleague tree. Owns both maps.
class TVDATA_EXPORT ColleagueGroup
{
public:
    ColleagueGroup() = default;
    ColleagueGroup(const ColleagueGroup& other);
    ColleagueGroup& operator=(const ColleagueGroup& other);
    ~ColleagueGroup();

    ColleagueGroupAttributes* GetAttributes() const { return m_attributes; }
    CTreeNode_Data* GetTreeNodeData() const { return m_treeNodeData; }
    // Store copies; used by the protocol layer to fill the record.
    void SetAttributes(const ColleagueGroupAttributes& attributes);
    void SetTreeNodeData(const CTreeNode_Data& data);

    // "id" of the node data.
    QString GetGroupId() const;
    // "name" of the attributes.
    QString GetGroupName() const;

private:
    ColleagueGroupAttributes* m_attributes = nullptr;
    CTreeNode_Data* m_treeNodeData = nullptr;
};
