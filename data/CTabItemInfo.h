#pragma once

#include "RecordOwnership.h"
#include "TvdataGlobal.h"

#include <QString>

class CommInfo;

// One custom tab of the main window, described by its attribute map ("name",
// "url", "type"). The tab owns the map.
class TVDATA_EXPORT CTabItemInfo
{
public:
    // Copies are deep: the map goes with the tab.
    CTabItemInfo();
    CTabItemInfo(const CTabItemInfo& other);
    CTabItemInfo& operator=(const CTabItemInfo& other);
    ~CTabItemInfo();

    // Replaces the map by a copy of info; the argument stays the caller's.
    void SetAttrInfo(const CommInfo& info);
    // The tab's own map, or null; it stays owned by the tab.
    CommInfo* GetAttrInfo() const;

    QString GetName() const;
    QString GetUrl() const;
    QString GetType() const;

private:
    QString ValueOf(const QString& key) const;

    RecordOwnership::Owned<CommInfo> m_attrInfo;
};
