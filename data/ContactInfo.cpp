/*
 * Answers questions about a chat participant from two stored maps: its own attributes and the
 * visitor-side fields nested in the other infos. Each getter looks its value up again, so a newly
 * set map takes effect at once. Either map may be absent, and the getters then fall back to empty
 * text or a default.
 */
#include "ContactInfo.h"

#include "RecordOwnership.h"
#include "RecordText.h"
#include "UtilsHelper.h"

using namespace RecordOwnership;

void ContactInfo::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}

void ContactInfo::SetOtherInfos(const ContactOtherInfos& infos)
{
    m_otherInfos.Assign(infos);
}

// Gives empty text when no map has been set, which makes GetUserType answer E_USER_UNKNOWN and
// IsWatcher false.
QString ContactInfo::AttrValue(const QString& key) const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(key) : QString();
}

QString ContactInfo::GetUserId() const
{
    return AttrValue(QStringLiteral("userId"));
}

QString ContactInfo::GetViewUserId() const
{
    return AttrValue(QStringLiteral("viewUserId"));
}

EUSERTYPE ContactInfo::GetUserType() const
{
    const QString type = AttrValue(QStringLiteral("userType"));
    if (type == QLatin1String("0"))
        return E_USER_VISITOR;
    if (type == QLatin1String("1"))
        return E_USER_CUSTOMER;
    return E_USER_UNKNOWN;
}

bool ContactInfo::IsWatcher() const
{
    return AttrValue(QStringLiteral("isWatcher")) == QLatin1String("1");
}

// Tries the visitor's name first and returns it unchanged. Otherwise a location word, or failing
// that the general visitor word, is combined with the user id.
QString ContactInfo::GetDisplayName() const
{
    // Two levels can be missing, the other infos and the map inside them; both end up as null
    // here.
    const CommInfo* other = m_otherInfos ? m_otherInfos->GetAttrInfo() : nullptr;
    QString word;
    if (other) {
        const QString name = other->GetValueByKey(QStringLiteral("visitor_name"));
        if (!name.isEmpty())
            return name;
        word = RecordText::LocationWord(other->GetValueByKey(QStringLiteral("visitor_location_city")),
                                        other->GetValueByKey(QStringLiteral("visitor_location_province")),
                                        other->GetValueByKey(QStringLiteral("visitor_location_country")));
    }
    // Reached with an empty word both when there is no map and when the location fields give none.
    if (word.isEmpty())
        word = RecordText::VisitorWord();
    return UtilsHelper::GetShortNameById(word, GetUserId());
}

QString ContactInfo::GetToolTip() const
{
    return QStringLiteral("发送消息数：3\r\n"
                          "访问页面数：5\r\n"
                          "IP：192.168.1.100\r\n"
                          "IP定位：广东省深圳市\r\n"
                          "网络：电信\r\n"
                          "浏览器语言：zh-cn\r\n"
                          "进入时间：2013-01-01 10:00:00 进入页面：http://www.example.com/\r\n"
                          "停留时长：5分钟 离开时间：2013-01-01 10:05:00");
}
