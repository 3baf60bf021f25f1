#pragma once

#include "DataEnums.h"
#include "MBaseData.h"

class CommInfo;
class UIVisitorInfo;

// One row of the supervisor's table of website visitors; display fields in a
// map of their own with exact, case-sensitive keys.
class MMonitorVisitorData : public MBaseData
{
    Q_OBJECT
public:
    MMonitorVisitorData();
    ~MMonitorVisitorData() override;

    // Nothing for a visitor without an id.
    void FillFromVisitorInfo(const UIVisitorInfo& visitor);
    // Whether the row passes the page's search text and filter.
    bool IsMatch(const QString& text, const CommInfo& filter) const;
    bool InfoContains(const QString& key, const QString& text) const;

    QString GetName() const { return m_name; }
    void SetName(const QString& value) { m_name = value; }
    QString GetStaticId() const { return m_staticId; }
    void SetStaticId(const QString& value) { m_staticId = value; }
    QString GetVid() const { return m_vid; }
    void SetVid(const QString& value) { m_vid = value; }
    EVISITORSTATUS GetVisitorStatus() const { return m_visitorStatus; }
    void SetVisitorStatus(EVISITORSTATUS value) { m_visitorStatus = value; }
    QString GetInfoByKey(const QString& key) const { return m_infoMap.value(key); }

private:
    bool MatchesVisitorType(const QString& type) const;
    bool MatchesDeviceType(const QString& type) const;
    bool MatchesArea(const QString& area) const;

    QString m_name;
    QString m_staticId;
    QString m_vid;
    EVISITORSTATUS m_visitorStatus = EVISITORSTATUS(0);
    QMap<QString, QString> m_infoMap;
};
