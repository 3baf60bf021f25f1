#pragma once

#include "TreeAttributes.h"
#include "TvdataGlobal.h"

// One agent of the company in the colleague tree. Owns both maps.
class TVDATA_EXPORT Colleague
{
public:
    Colleague() = default;
    Colleague(const Colleague& other);
    Colleague& operator=(const Colleague& other);
    ~Colleague();

    // The maps themselves (null when absent); they stay the record's.
    ColleagueAttributes* GetAttributes() const { return m_attributes; }
    CTreeNode_Data* GetTreeNodeData() const { return m_treeNodeData; }
    // Store copies; used by the protocol layer to fill the record.
    void SetAttributes(const ColleagueAttributes& attributes);
    void SetTreeNodeData(const CTreeNode_Data& data);

    QString GetDisplayName() const;
    QString GetUserId() const;
    // The id of the colleague's group ("parentId" of the node data).
    QString GetParentId() const;

private:
    ColleagueAttributes* m_attributes = nullptr;
    CTreeNode_Data* m_treeNodeData = nullptr;
};
