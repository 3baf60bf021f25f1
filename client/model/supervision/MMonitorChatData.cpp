/*
 * Turns one chat, its visitor and its agent into a flat row of strings, and tests that row against
 * the supervisor's search text and filter. Filling sets the members first and copies them into
 * m_infoMap, then adds the visitor's further details. The search reads the members while the
 * filter reads the map, so a setter such as SetName changes what the search finds but not what the
 * map holds.
 */
#include "MMonitorChatData.h"

#include "CommInfo.h"
#include "DbUiCacheService.h"
#include "DbUiOtherService.h"
#include "DbUiService.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UICommonDataModel.h"
#include "UIContactInfo.h"

#include <QMetaType>

#include <utility>

namespace {
// The bus carries this record by pointer and declares it only, so the type
// is registered where it is complete.
const int kMonitorChatDataRegistered = qRegisterMetaType<MMonitorChatData*>("MMonitorChatData*");
} // namespace

namespace {

// Filter key -> row field it must be contained in.
const std::pair<const char*, const char*> kChatFilters[] = {
    {"chatUrl", "chatUrl"},   {"keyWord", "keyWord"},           {"refUrl", "urlRefer"},
    {"ip", "visitor_ip"},     {"department", "departmentName"}, {"customer", "customerName"},
};

// These keys read the same in the visitor's details and in the row, so one loop copies them; a key
// that changes its name on the way needs its own insert.
const char* const kSameNamedOtherInfos[] = {
    "searchEngineId", "searchHost", "searching", "promotionId", "promotionName",
    "keyWord",        "firstUrl",   "clickText", "xst",
};

} // namespace

MMonitorChatData::MMonitorChatData() = default;

// The copy is written out member by member: a member added to the class must be added here too, or
// copies start with its default value.
MMonitorChatData::MMonitorChatData(const MMonitorChatData& other)
    : MBaseData(other)
    , m_name(other.m_name)
    , m_staticId(other.m_staticId)
    , m_userId(other.m_userId)
    , m_chatId(other.m_chatId)
    , m_customerId(other.m_customerId)
    , m_customerName(other.m_customerName)
    , m_infoMap(other.m_infoMap)
{
    SetValueMap(other.GetValueMap());
}

MMonitorChatData::~MMonitorChatData() = default;

void MMonitorChatData::FillFromChatInfo(const UIChatInfo& chat)
{
    if (chat.ChatId().isEmpty())
        return;
    const UIChatUserInfo* visitor = chat.GetVisitorInfo();
    // Without a visitor both ids keep what they had, empty on a new row, and still go into the map
    // below.
    if (visitor) {
        m_staticId = visitor->StaticId();
        m_userId = visitor->UserId();
    }
    m_chatId = chat.ChatId();
    m_name = DbUiService::GetInstance()->CacheService()->GetDisplayName(&chat);
    m_customerId = chat.CustomerID();
    m_customerName = chat.CustomerName();

    FillDepartment(m_customerId);
    m_infoMap.insert(QStringLiteral("name"), m_name);
    m_infoMap.insert(QStringLiteral("customerName"), m_customerName);
    // The map's "userId" is the static id, while m_userId goes under "vid"; GetInfoByKey("userId")
    // and GetUserId() therefore read different members' values.
    m_infoMap.insert(QStringLiteral("userId"), m_staticId);
    m_infoMap.insert(QStringLiteral("vid"), m_userId);
    m_infoMap.insert(QStringLiteral("chatId"), m_chatId);
    m_infoMap.insert(QStringLiteral("customerId"), m_customerId);
    m_infoMap.insert(QStringLiteral("createTime"), chat.CreateTime());
    m_infoMap.insert(QStringLiteral("chatUrl"), chat.ChatUrl());
    m_infoMap.insert(QStringLiteral("device"), chat.Chat_type());
    m_infoMap.insert(QStringLiteral("visitorLocationCity"), chat.Visitor_location_city());
    m_infoMap.insert(QStringLiteral("visitorLocationProvince"), chat.Visitor_location_province());
    m_infoMap.insert(QStringLiteral("visitorLocationCountry"), chat.Visitor_location_country());
    m_infoMap.insert(QStringLiteral("visitorMsgCount"), chat.VisitorMsgCount());
    m_infoMap.insert(QStringLiteral("userMsgCount"), chat.UserMsgCount());
    m_infoMap.insert(QStringLiteral("visitor_ip"), chat.Visitor_ip());
    if (visitor && visitor->OtherInfos())
        FillOtherInfos(*visitor->OtherInfos());
}

void MMonitorChatData::FillDepartment(const QString& customerId)
{
    const UIContactInfo* agent = UISingleton<UICommonDataModel>::GetInstance()->GetColleagueMemberByID(customerId);
    // An agent not found among the colleagues leaves both department fields as they were; on a new
    // row they are missing, read as empty and fail a department filter.
    if (!agent)
        return;
    const QString departmentId = agent->DepartmentId();
    m_infoMap.insert(QStringLiteral("departmentId"), departmentId);
    m_infoMap.insert(QStringLiteral("departmentName"),
                     DbUiService::GetInstance()->OtherService()->GetDeptNameById(departmentId));
}

void MMonitorChatData::FillOtherInfos(const CommInfo& other)
{
    const QString siteId = other.GetValueByKey(QStringLiteral("siteId"));
    m_infoMap.insert(QStringLiteral("siteId"), siteId);
    m_infoMap.insert(QStringLiteral("siteName"), DbUiService::GetInstance()->OtherService()->GetSiteNameById(siteId));
    for (const char* key : kSameNamedOtherInfos) {
        const QString name = QLatin1String(key);
        m_infoMap.insert(name, other.GetValueByKey(name));
    }
    m_infoMap.insert(QStringLiteral("urlRefer"), other.GetValueByKey(QStringLiteral("refer_page_url")));
}

bool MMonitorChatData::IsMatch(const QString& text, const CommInfo& filter) const
{
    if (!text.isEmpty() && !m_name.contains(text) && !m_staticId.contains(text) && !m_userId.contains(text))
        return false;
    for (const auto& [filterKey, field] : kChatFilters) {
        const QString wanted = filter.GetValueByKey(QLatin1String(filterKey));
        if (!wanted.isEmpty() && !GetInfoByKey(QLatin1String(field)).contains(wanted))
            return false;
    }
    return true;
}
