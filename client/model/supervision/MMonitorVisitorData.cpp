/*
 * Copies a website visitor into a row of strings and decides whether the row passes the
 * supervisor's search text and filter. Filling sets the members, then rewrites the map from one
 * list of keys. Matching runs the text search over the members first, then the visitor type,
 * device and area tests, then the plain containment filters, and stops at the first failure. All
 * but the text search read the map, so values given to the setters don't reach them.
 */
#include "MMonitorVisitorData.h"

#include "CommInfo.h"
#include "DbUiCacheService.h"
#include "DbUiOtherService.h"
#include "DbUiService.h"
#include "UIVisitorInfo.h"

#include <QMetaType>

#include <utility>

namespace {
// The bus carries this record by pointer and declares it only, so the type
// is registered where it is complete.
const int kMonitorVisitorDataRegistered = qRegisterMetaType<MMonitorVisitorData*>("MMonitorVisitorData*");
} // namespace

namespace {

// Filter key -> row field it must be contained in.
const std::pair<const char*, const char*> kVisitorFilters[] = {
    {"firstUrl", "firstActiveUrl"}, {"lastUrl", "lastActiveUrl"}, {"keyWord", "keyWord"},
    {"refUrl", "urlRefer"},         {"ip", "ip"},
};

} // namespace

MMonitorVisitorData::MMonitorVisitorData() = default;

MMonitorVisitorData::~MMonitorVisitorData() = default;

void MMonitorVisitorData::FillFromVisitorInfo(const UIVisitorInfo& visitor)
{
    // Nothing is written before this check, so a row filled earlier keeps its old values.
    if (visitor.Vid().isEmpty())
        return;
    m_name = DbUiService::GetInstance()->CacheService()->GetDisplayName(&visitor);
    m_staticId = visitor.StaticId();
    m_vid = visitor.Vid();
    m_visitorStatus = visitor.VisitorStatus();

    // The static id goes under both "userId" and "inviteChatId". The status is stored as its
    // number in text, which the visitor table turns into words, so SetVisitorStatus alone leaves
    // the shown status as it was.
    const std::pair<const char*, QString> fields[] = {
        {"name", m_name},
        {"userId", m_staticId},
        {"inviteChatId", m_staticId},
        {"vid", m_vid},
        {"createTime", visitor.CreateTime()},
        {"visitorStatus", QString::number(m_visitorStatus)},
        {"firstActiveUrl", visitor.FirstActiveUrl()},
        {"chatUrl", visitor.ChatUrl()},
        {"lastActiveUrl", visitor.LastActiveUrl()},
        {"searchEngineId", visitor.SearchEngineId()},
        {"searchEngineName", visitor.SearchEngineName()},
        {"promotionId", visitor.PromotionId()},
        {"promotionName", visitor.PromotionName()},
        {"siteId", visitor.SiteId()},
        {"siteName", DbUiService::GetInstance()->OtherService()->GetSiteNameById(visitor.SiteId())},
        {"keyWord", visitor.KeyWord()},
        {"urlRefer", visitor.UrlRefer()},
        {"device", visitor.Device()},
        {"visitorCount", visitor.VisitorCount()},
        {"ip", visitor.Ip()},
        {"visitorStartTime", visitor.VisitorStartTime()},
        {"visitorLocationCity", visitor.Visitor_location_city()},
        {"visitorLocationProvince", visitor.Visitor_location_province()},
        {"visitorLocationCountry", visitor.Visitor_location_country()},
    };
    for (const auto& [key, value] : fields)
        m_infoMap.insert(QLatin1String(key), value);
}

bool MMonitorVisitorData::InfoContains(const QString& key, const QString& text) const
{
    // An empty text counts as contained, even in a field the row lacks.
    return GetInfoByKey(key).contains(text);
}

bool MMonitorVisitorData::MatchesVisitorType(const QString& type) const
{
    // A missing or non-numeric count reads as 0.
    const int count = GetInfoByKey(QStringLiteral("visitorCount")).toInt();
    // Type "2" takes counts up to 1 and type "3" counts from 2: a stored "1" passes "2" and fails
    // "3". Another type, or none, lets the row through.
    if (type == QLatin1String("2"))
        return count <= 1;
    if (type == QLatin1String("3"))
        return count >= 2;
    return true;
}

bool MMonitorVisitorData::MatchesDeviceType(const QString& type) const
{
    // The comparison is exact: a device stored as "PC" passes neither "2" nor "3", only a filter
    // with another type or none.
    const QString device = GetInfoByKey(QStringLiteral("device"));
    if (type == QLatin1String("2"))
        return device == QLatin1String("pc");
    if (type == QLatin1String("3"))
        return device == QLatin1String("phone");
    return true;
}

bool MMonitorVisitorData::MatchesArea(const QString& area) const
{
    // One hit in city, province or country is enough, so a single filter text covers all three
    // levels.
    return area.isEmpty() || InfoContains(QStringLiteral("visitorLocationCity"), area)
        || InfoContains(QStringLiteral("visitorLocationProvince"), area)
        || InfoContains(QStringLiteral("visitorLocationCountry"), area);
}

bool MMonitorVisitorData::IsMatch(const QString& text, const CommInfo& filter) const
{
    if (!text.isEmpty() && !m_name.contains(text) && !m_staticId.contains(text) && !m_vid.contains(text))
        return false;
    if (!MatchesVisitorType(filter.GetValueByKey(QStringLiteral("visitorType")))
        || !MatchesDeviceType(filter.GetValueByKey(QStringLiteral("deviceType")))
        || !MatchesArea(filter.GetValueByKey(QStringLiteral("area"))))
        return false;
    // Filters that are set narrow the result together: with "firstUrl" and "ip" both given, a row
    // needs both hits.
    for (const auto& [filterKey, field] : kVisitorFilters) {
        const QString wanted = filter.GetValueByKey(QLatin1String(filterKey));
        if (!wanted.isEmpty() && !InfoContains(QLatin1String(field), wanted))
            return false;
    }
    return true;
}
