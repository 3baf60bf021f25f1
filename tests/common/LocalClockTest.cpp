#include "LocalClock.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Instants in milliseconds since the epoch around changes of offset, and in
// quarter hours never met before, so each zone starts without a kept offset.
struct ZoneCase
{
    const char* zone;
    qint64 change; // an instant at which the zone changes its offset
};

TEST(LocalClock, WritesTheTimesALocalDateTimeWritesAcrossChangesOfOffset)
{
    const QByteArray before = qgetenv("TZ");
    const ZoneCase cases[] = {
        { "Europe/Berlin", 1616893200000 },     // 2021-03-28 01:00 UTC, to summer time
        { "Europe/Berlin", 1635642000000 },     // 2021-10-31 01:00 UTC, back
        { "Australia/Lord_Howe", 1664638200000 }, // 2022-10-01 15:30 UTC, a half-hour step
        { "Asia/Kathmandu", 1700000000000 },    // no change, a quarter-hour offset
        { "America/New_York", 1710054000000 },  // 2024-03-10 07:00 UTC
        { "UTC", 1720000000000 },
    };
    const qint64 steps[] = { -3600000, -900000, -1000, -1, 0, 1, 999, 60000, 899999, 900000, 3600000, 86400000 };
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz");
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.zone);
        qputenv("TZ", c.zone);
        tzset();
        for (const qint64 step : steps) {
            const qint64 at = c.change + step;
            EXPECT_EQ(LocalClock::Text(at, format), QDateTime::fromMSecsSinceEpoch(at, Qt::LocalTime).toString(format))
                << at;
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString nowText = LocalClock::NowText(QStringLiteral("yyyy-MM-dd hh:mm"));
    EXPECT_TRUE(nowText == now.toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                || nowText == now.addSecs(60).toString(QStringLiteral("yyyy-MM-dd hh:mm")))
        << nowText.toStdString();
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}

} // namespace
