#include "ServiceNotices.h"

#include "DataSink.h"
#include "HeldRecords.h"
#include "ServiceSite.h"

#include "IProtocolAgent.h"

namespace {

// The notices last announced, for the client until the next ones.
HeldRecords<CommInfo>& Announced()
{
    static HeldRecords<CommInfo> notices;
    return notices;
}

} // namespace

void ServiceNotices::Announce(const QList<CommInfo>& notices)
{
    QList<CommInfo*> fresh;
    for (const CommInfo& notice : notices) {
        // The client keeps one row per notice id: a notice without one has no row of its own.
        if (notice.GetValueByKey(QStringLiteral("noticeId")).isEmpty()) {
            DataSink::ReportLeftOut(QStringLiteral("a notice without noticeId"));
            continue;
        }
        auto* record = new CommInfo(notice);
        const QString url = notice.GetValueByKey(QStringLiteral("url"));
        if (!url.isEmpty())
            record->SetValueByKey(QStringLiteral("url"), ServiceSite::GetInstance()->Served(url));
        fresh.append(record);
    }
    if (fresh.isEmpty()) {
        DataSink::GetInstance()->WriteProtocolLog(QStringLiteral("notices: none"));
        return;
    }
    DataSink::GetInstance()->WriteProtocolLog(QStringLiteral("notices: %1").arg(fresh.size()));
    emit IProtocolAgent::GetInstance()->S_GetNoticeEnd(Announced().Replace(fresh));
}
