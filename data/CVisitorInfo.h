#pragma once

#include "CommInfo.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

#include <QMetaType>

// A visitor as the waiting queue knows it. Lookups read one map only: the
// attributes when present, otherwise the extend map. Owns both maps.
class TVDATA_EXPORT CVisitorInfo
{
public:
    CVisitorInfo() = default;

    // The attributes as a queue-change message brings them.
    CommInfo* GetExtendInfo() const { return m_extendInfo.get(); }
    void SetExtendInfo(const CommInfo& info);
    // The attributes when the protocol layer supplies them directly.
    CommInfo* GetAttrInfo() const { return m_attrInfo.get(); }
    void SetAttrInfo(const CommInfo& info);

    QString GetValueByKey(const QString& key) const;
    // "userId": the view id of this visit.
    QString GetVisitorViewId() const;
    // "viewUserId".
    QString GetVisitorUserId() const;
    QString GetChatUrl() const;
    QString GetGroupId() const;
    QString GetVisitorLocation() const;
    QString GetDisplayName() const;

private:
    const CommInfo* LookupMap() const;

    RecordOwnership::Owned<CommInfo> m_extendInfo;
    RecordOwnership::Owned<CommInfo> m_attrInfo;
};

Q_DECLARE_METATYPE(CVisitorInfo*)
