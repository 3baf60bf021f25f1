#pragma once

#include "CommInfo.h"
#include "DataEnums.h"
#include "TrackPage.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

#include <QList>

// A visitor as the site monitor knows it, with the pages browsed, grouped
// into visits (oldest first). Owns its maps and visits.
class TVDATA_EXPORT VisitorMonitorData
{
public:
    VisitorMonitorData() = default;

    // "visitorId", "userId", "status", "isDeleted", "visitorName", "city", ...
    CommInfo* GetAttrInfo() const { return m_attrInfo.get(); }
    void SetAttrInfo(const CommInfo& info);
    CommInfo* GetOtherInfos() const { return m_otherInfos.get(); }
    void SetOtherInfos(const CommInfo& info);
    // The visitor's own data; "name" is read.
    CommInfo* GetVisitorInfo() const { return m_visitorInfo.get(); }
    void SetVisitorInfo(const CommInfo& info);

    // The visits; they stay the record's.
    QList<TrackPage*> GetPagesList() const { return m_pages.Items(); }
    // Appends a copy of the page to the last visit (ended or not), or to a
    // new visit when there is none.
    void AddPage(const CommInfo& page);
    // Puts copies of the given visits in front of the record's own, in order.
    void AddTrackList(const QList<TrackPage*>& visits);
    // The last page of the last visit, or null.
    CommInfo* CurrentPage() const;
    // Marks the last visit as ended now.
    void EndBrowser();

    bool isHide() const;
    QString GetUserId() const;
    // "visitorId": the view id, the monitor's key.
    QString GetViewId() const;
    QString GetInviteCustomerId() const;
    EVISITORSTATUS GetStatus() const;
    QString GetDisplayName() const;
    QString GetToolTip() const;

private:
    QString AttrValue(const QString& key) const;

    RecordOwnership::Owned<CommInfo> m_attrInfo;
    RecordOwnership::Owned<CommInfo> m_otherInfos;
    RecordOwnership::Owned<CommInfo> m_visitorInfo;
    RecordOwnership::OwnedList<TrackPage> m_pages;
};
