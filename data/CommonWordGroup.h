#pragma once

#include "CommInfo.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

#include <QList>

// One folder or phrase of the common-phrase tree as the server sends it.
// Owns its maps and its entries; copies are deep.
class TVDATA_EXPORT CommonWordGroup
{
public:
    CommonWordGroup() = default;

    // "id" and "title" of the entry.
    CommInfo* GetTreeNodeData() const { return m_treeNodeData.get(); }
    void SetTreeNodeData(const CommInfo& data);
    CommInfo* GetAttributes() const { return m_attributes.get(); }
    void SetAttributes(const CommInfo& attributes);

    QList<CommonWordGroup*> Childrenlist() const { return m_children.Items(); }
    // "title"; "NONE" without node data.
    QString GetDisplayName() const;
    QString GetId() const;
    // A phrase: no entries, and both maps present and not empty.
    bool IsSubNode() const;
    // Appends a deep copy of the entry.
    void AddMember(const CommonWordGroup& member);
    // Depth-first search of the entries below this one (never this one).
    CommonWordGroup* GetMemberById(const QString& id) const;

private:
    RecordOwnership::Owned<CommInfo> m_treeNodeData;
    RecordOwnership::Owned<CommInfo> m_attributes;
    RecordOwnership::OwnedList<CommonWordGroup> m_children;
};
