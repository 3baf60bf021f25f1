/*
 * Answers questions about a visitor from one of two attribute maps. The getters go through
 * GetValueByKey, which asks LookupMap again on each call, so a map set later takes effect at once.
 * Location and display name are put together from several such lookups.
 */
#include "CVisitorInfo.h"

#include "RecordOwnership.h"
#include "RecordText.h"
#include "UtilsHelper.h"

using namespace RecordOwnership;

void CVisitorInfo::SetExtendInfo(const CommInfo& info)
{
    m_extendInfo.Assign(info);
}

void CVisitorInfo::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}

// The maps are not merged: with attributes holding just "userId" and an extend map holding
// "chat_url", GetChatUrl gives empty text. Null when neither map is set.
const CommInfo* CVisitorInfo::LookupMap() const
{
    return m_attrInfo ? m_attrInfo.get() : m_extendInfo.get();
}

QString CVisitorInfo::GetValueByKey(const QString& key) const
{
    const CommInfo* map = LookupMap();
    return map ? map->GetValueByKey(key) : QString();
}

QString CVisitorInfo::GetVisitorViewId() const
{
    return GetValueByKey(QStringLiteral("userId"));
}

// Mind the crossed names: the view id is read from "userId", the user id from "viewUserId".
QString CVisitorInfo::GetVisitorUserId() const
{
    return GetValueByKey(QStringLiteral("viewUserId"));
}

QString CVisitorInfo::GetChatUrl() const
{
    return GetValueByKey(QStringLiteral("chat_url"));
}

QString CVisitorInfo::GetGroupId() const
{
    return GetValueByKey(QStringLiteral("groupId"));
}

QString CVisitorInfo::GetVisitorLocation() const
{
    return RecordText::LocationText(GetValueByKey(QStringLiteral("visitor_location_country")),
                                    GetValueByKey(QStringLiteral("visitor_location_province")),
                                    GetValueByKey(QStringLiteral("visitor_location_city")),
                                    GetValueByKey(QStringLiteral("visitor_ip")));
}

QString CVisitorInfo::GetDisplayName() const
{
    // City goes first and country last, the reverse of the order LocationText takes.
    const QString word = RecordText::LocationWord(GetValueByKey(QStringLiteral("visitor_location_city")),
                                                  GetValueByKey(QStringLiteral("visitor_location_province")),
                                                  GetValueByKey(QStringLiteral("visitor_location_country")));
    return UtilsHelper::GetShortNameById(word, GetVisitorViewId());
}
