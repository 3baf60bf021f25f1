#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

#include <QMetaType>

// A visitor as the waiting queue knows it. Lookups read one map only: the
// attributes when present, otherwise the extend map. Owns both maps.
class TVDATA_EXPORT CVisitorInfo
{
public:
    CVisitorInfo() = default;
    CVisitorInfo(const CVisitorInfo& other);
    CVisitorInfo& operator=(const CVisitorInfo& other);
    ~CVisitorInfo();

    // The attributes as a queue-change message brings them.
    CommInfo* GetExtendInfo() const { return m_extendInfo; }
    void SetExtendInfo(const CommInfo& info);
    // The attributes when the protocol layer supplies them directly.
    CommInfo* GetAttrInfo() const { return m_attrInfo; }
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

    CommInfo* m_extendInfo = nullptr;
    CommInfo* m_attrInfo = nullptr;
};

Q_DECLARE_METATYPE(CVisitorInfo*)
