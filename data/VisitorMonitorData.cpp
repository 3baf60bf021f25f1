/*
 * Keeps copies of a visitor's data maps and browsing visits, and derives the names, status and
 * tooltip from the maps on each call. The last visit in m_pages is the current one: AddPage adds
 * to it, CurrentPage reads it and EndBrowser stamps it. Older visits therefore have to go in at
 * the front.
 */
#include "VisitorMonitorData.h"

#include "RecordOwnership.h"
#include "RecordText.h"
#include "UtilsHelper.h"

using namespace RecordOwnership;

void VisitorMonitorData::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}

void VisitorMonitorData::SetOtherInfos(const CommInfo& info)
{
    m_otherInfos.Assign(info);
}

void VisitorMonitorData::SetVisitorInfo(const CommInfo& info)
{
    m_visitorInfo.Assign(info);
}

void VisitorMonitorData::AddPage(const CommInfo& page)
{
    auto* copy = new CommInfo(page);
    if (m_pages.Items().isEmpty())
        m_pages.Append(new TrackPage);
    // Items() hands out the stored pointers, so this changes the record's own visit.
    m_pages.Items().last()->PageList.append(copy);
}

void VisitorMonitorData::AddTrackList(const QList<TrackPage*>& visits)
{
    // Copied first: the given visits may be this record's own.
    const QList<TrackPage*> copies = CloneList(visits);
    // With own visit C and given visits A and B the list becomes A, B, C, so C stays current. In
    // an empty record, B becomes current and takes the next page.
    m_pages.Prepend(copies);
}

CommInfo* VisitorMonitorData::CurrentPage() const
{
    // A last visit without pages gives null too; earlier visits aren't searched.
    if (m_pages.Items().isEmpty() || m_pages.Items().last()->PageList.isEmpty())
        return nullptr;
    return m_pages.Items().last()->PageList.last();
}

void VisitorMonitorData::EndBrowser()
{
    if (m_pages.Items().isEmpty())
        return;
    TrackPage* last = m_pages.Items().last();
    last->IsEnd = true;
    // A second call without a new visit overwrites the earlier end time.
    last->EndTime = QDateTime::currentDateTime();
}

QString VisitorMonitorData::AttrValue(const QString& key) const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(key) : QString();
}

bool VisitorMonitorData::isHide() const
{
    return m_attrInfo && AttrValue(QStringLiteral("isDeleted")) == QLatin1String("1");
}

QString VisitorMonitorData::GetUserId() const
{
    return AttrValue(QStringLiteral("userId"));
}

QString VisitorMonitorData::GetViewId() const
{
    return AttrValue(QStringLiteral("visitorId"));
}

QString VisitorMonitorData::GetInviteCustomerId() const
{
    return AttrValue(QStringLiteral("inviteCustomerId"));
}

EVISITORSTATUS VisitorMonitorData::GetStatus() const
{
    return UtilsHelper::GetVisitorStatusByString(AttrValue(QStringLiteral("status")));
}

QString VisitorMonitorData::GetDisplayName() const
{
    const QString visitorName = AttrValue(QStringLiteral("visitorName"));
    if (!visitorName.isEmpty())
        return visitorName;
    if (m_visitorInfo) {
        const QString name = m_visitorInfo->GetValueByKey(QStringLiteral("name"));
        if (!name.isEmpty())
            return name;
    }
    QString word;
    if (m_attrInfo) {
        word = RecordText::LocationWord(AttrValue(QStringLiteral("city")),
                                        AttrValue(QStringLiteral("province")),
                                        AttrValue(QStringLiteral("country")));
        if (word.isEmpty())
            word = RecordText::VisitorWord();
    }
    return UtilsHelper::GetShortNameById(word, GetViewId());
}

QString VisitorMonitorData::GetToolTip() const
{
    // Without attributes the time stays blank instead of being converted from an empty text.
    const QString activeTime = m_attrInfo
        ? UtilsHelper::MSecsToDateTimeString(AttrValue(QStringLiteral("activeTime")))
        : QString();
    // One arg call fills all seven places in a single pass. Chained calls could take the "%2" of a
    // "%2F" inside the page address for a place marker.
    return QStringLiteral("IP:%1\r\nIP定位：%2\r\n来访次数：%3\r\n当前页面：%4\r\n"
                          "搜索引擎：%5\r\n关键字：%6\r\n本次进入网站时间：%7\r\n")
        .arg(AttrValue(QStringLiteral("ip")), AttrValue(QStringLiteral("location")),
             AttrValue(QStringLiteral("visitorCount")), AttrValue(QStringLiteral("lastActiveUrl")),
             AttrValue(QStringLiteral("searchEngineId")), AttrValue(QStringLiteral("keyWord")),
             activeTime);
}
