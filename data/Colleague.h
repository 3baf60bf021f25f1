#pragma once

#include "TreeAttributes.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

// One agent of the company in the colleague tree. Owns both maps.
class TVDATA_EXPORT Colleague
{
public:
    Colleague() = default;

    // The maps themselves (null when absent); they stay the record's.
    ColleagueAttributes* GetAttributes() const { return m_attributes.get(); }
    CTreeNode_Data* GetTreeNodeData() const { return m_treeNodeData.get(); }
    // Store copies; used by the protocol layer to fill the record.
    void SetAttributes(const ColleagueAttributes& attributes);
    void SetTreeNodeData(const CTreeNode_Data& data);

    QString GetDisplayName() const;
    QString GetUserId() const;
    // The id of the colleague's group ("parentId" of the node data).
    QString GetParentId() const;

private:
    RecordOwnership::Owned<ColleagueAttributes> m_attributes;
    RecordOwnership::Owned<CTreeNode_Data> m_treeNodeData;
};
