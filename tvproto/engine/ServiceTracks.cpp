#include "ServiceTracks.h"
#include "FieldValue.h"

#include "ServiceData.h"
#include "StoryClock.h"

#include "DbUiService.h"
#include "DbUiTrackInfoService.h"
#include "UITrackInfo.h"

#include "LocalClock.h"

#include <QDateTime>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// The first of the keys that holds a value: visitors and chats name the same
// thing differently.
QString FirstValue(const CommInfo& data, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QString value = FieldValue(data, key);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

QString EpochMs(const QString& time)
{
    const QDateTime parsed = QDateTime::fromString(time, kTimeFormat);
    return QString::number(parsed.isValid() ? parsed.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch());
}

CommInfo Page(const QString& time, const QString& title, const QString& url, const QString& keyword,
              const QString& searching)
{
    CommInfo page;
    page.SetValueByKey(QStringLiteral("time"), time);
    page.SetValueByKey(QStringLiteral("title"), title);
    page.SetValueByKey(QStringLiteral("url"), url);
    page.SetValueByKey(QStringLiteral("keyword"), keyword);
    page.SetValueByKey(QStringLiteral("searching"), searching);
    return page;
}

} // namespace

ServiceTracks* ServiceTracks::GetInstance()
{
    static ServiceTracks* instance = new ServiceTracks();
    return instance;
}

void ServiceTracks::VisitorOnPage(const CommInfo& data, const ServiceData& service)
{
    const QString vid = FieldValue(data, "vid");
    if (vid.isEmpty())
        return;
    const QString staticId = FieldValue(data, "staticId");
    m_departed.at.remove(vid);
    m_chatDeparted.at.remove(vid);
    if (!FieldValue(data, "chatId").isEmpty())
        m_chatted.insert(vid);
    if (!m_pages.contains(vid)) {
        m_pages.insert(vid, QList<CommInfo>());
        for (const CommInfo& written : service.tracks.value(staticId)) {
            const CommInfo earlier = StoryClock::GetInstance()->Moved(written);
            Add(vid, staticId,
                Page(FieldValue(earlier, "time"), FieldValue(earlier, "title"), FieldValue(earlier, "url"),
                     FirstValue(earlier, {"keyword", "keyWord"}), FirstValue(earlier, {"searching", "searchEngineName"})));
        }
    }
    const QString url = FirstValue(data, {"lastUrl", "chatUrl"});
    const QList<CommInfo>& pages = m_pages[vid];
    if (url.isEmpty() || (!pages.isEmpty() && FieldValue(pages.last(), "url") == url))
        return;
    // A chat or visit that began before (held at login) was on its page since
    // then: its search is as old as its lines, not stamped with the login.
    const QString began = FieldValue(data, "createTime");
    const QDateTime since = began.isEmpty() ? QDateTime() : QDateTime::fromString(began, kTimeFormat);
    const qint64 at = since.isValid() ? since.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
    Add(vid, staticId,
        Page(since.isValid() ? began : LocalClock::Text(at, kTimeFormat), FieldValue(data, "urlTitle"), url,
             FirstValue(data, {"keyword", "keyWord"}), FirstValue(data, {"searchEngineName", "searching"})),
        QString::number(at));
}

void ServiceTracks::VisitEnded(const QString& vid)
{
    if (m_pages.value(vid).isEmpty())
        return;
    DbUiService::GetInstance()->TrackInfoService()->SetTrackInfoEndBrowser(vid);
    if (m_departed.at.contains(vid) || m_chatDeparted.at.contains(vid))
        return;
    if (m_chatted.contains(vid))
        Departed(&m_chatDeparted, kKeptChatDepartures, vid);
    else
        Departed(&m_departed, kKeptDepartures, vid);
}

void ServiceTracks::Departed(Departures* kind, int kept, const QString& vid)
{
    kind->at.insert(vid, ++m_departures);
    kind->queue.enqueue({vid, m_departures});
    while (kind->at.size() > kept) {
        const QPair<QString, quint64> oldest = kind->queue.dequeue();
        if (IsCurrent(*kind, oldest))
            Forget(oldest.first);
    }
    // Visitors who come and go again leave stale entries behind.
    if (kind->queue.size() > 2 * kept) {
        QQueue<QPair<QString, quint64>> current;
        for (const QPair<QString, quint64>& departure : qAsConst(kind->queue)) {
            if (IsCurrent(*kind, departure))
                current.enqueue(departure);
        }
        kind->queue.swap(current);
    }
}

bool ServiceTracks::IsCurrent(const Departures& kind, const QPair<QString, quint64>& departure)
{
    // Back on the sites since, or gone again later: not this departure's.
    return kind.at.value(departure.first) == departure.second;
}

void ServiceTracks::Forget(const QString& vid)
{
    m_departed.at.remove(vid);
    m_chatDeparted.at.remove(vid);
    m_chatted.remove(vid);
    m_pages.remove(vid);
    DbUiService::GetInstance()->TrackInfoService()->RemoveTrackInfoByVid(vid);
}

QList<CommInfo> ServiceTracks::PagesOf(const QString& vid) const
{
    return m_pages.value(vid);
}

void ServiceTracks::Reset()
{
    m_pages.clear();
    m_chatted.clear();
    m_departed = Departures();
    m_chatDeparted = Departures();
}

void ServiceTracks::Add(const QString& vid, const QString& staticId, const CommInfo& page, const QString& epochMs)
{
    QList<CommInfo>& pages = m_pages[vid];
    pages.append(page);
    UITrackInfo track;
    // The same page at the same place of a visit is the same track: a new
    // session that tells the visit again adds nothing twice.
    track.Id(QStringLiteral("%1#%2#%3").arg(vid).arg(pages.size()).arg(FieldValue(page, "url")));
    track.ViewerId(vid);
    track.StaticId(staticId);
    track.Url(FieldValue(page, "url"));
    track.HtmlName(FieldValue(page, "title"));
    track.KeyWord(FieldValue(page, "keyword"));
    track.Searching(FieldValue(page, "searching"));
    // A page seen now comes with its instant; only the scenario's earlier pages are read back from their text.
    track.CreateTime(epochMs.isEmpty() ? EpochMs(FieldValue(page, "time")) : epochMs);
    DbUiService::GetInstance()->TrackInfoService()->AddTrackInfo(track);
}
