#pragma once

#include "TreeAttributes.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

// One group (department) of the colleague tree. Owns both maps.
class TVDATA_EXPORT ColleagueGroup
{
public:
    ColleagueGroup() = default;

    ColleagueGroupAttributes* GetAttributes() const { return m_attributes.get(); }
    CTreeNode_Data* GetTreeNodeData() const { return m_treeNodeData.get(); }
    // Store copies; used by the protocol layer to fill the record.
    void SetAttributes(const ColleagueGroupAttributes& attributes);
    void SetTreeNodeData(const CTreeNode_Data& data);

    // "id" of the node data.
    QString GetGroupId() const;
    // "name" of the attributes.
    QString GetGroupName() const;

private:
    RecordOwnership::Owned<ColleagueGroupAttributes> m_attributes;
    RecordOwnership::Owned<CTreeNode_Data> m_treeNodeData;
};
