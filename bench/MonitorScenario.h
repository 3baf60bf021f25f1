#pragma once

// The visitors of the supervisor's visitor table benchmark, shared by the
// benchmark that writes the scenario and the probe in the client that watches
// it. All times are milliseconds after the login.
//
//  2.0 s  10,000 visitors arrive, one a millisecond
// 14.0 s  the probe opens the visitor monitor page (unless told not to)
// 18.0 s  1,000 of them come again with another page: 1,000 updates, one a
//         millisecond, which the stores pass to the table as changes
// Nothing is scheduled from 16.5 s to 17.9 s: the GUI thread's idle cost.

#include "BenchScenario.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace MonitorScenario {

constexpr int kRows = 10000;
constexpr int kArriveAtMs = 2000;
constexpr int kOpenAtMs = 14000;
constexpr int kIdleFromMs = 16500;
constexpr int kUpdates = 1000;
constexpr int kUpdatesAtMs = 18000;
constexpr int kSettleMs = 1000;

inline QJsonObject Visitor(int n, int page)
{
    const QString vid = QStringLiteral("v%1").arg(n);
    return QJsonObject{{"vid", vid},
                       {"staticId", QStringLiteral("s-") + vid},
                       {"siteId", "site1"},
                       {"chatUrl", QStringLiteral("https://www.example.com/p/%1/%2.html").arg(n % 300).arg(page)},
                       {"visitor_location_city", QStringLiteral("杭州")},
                       {"status", "1"}};
}

inline QByteArray Json()
{
    QJsonArray events;
    for (int n = 0; n < kRows; ++n)
        events.append(QJsonObject{{"name", QStringLiteral("arrive-%1").arg(n)},
                                  {"type", "visitorArrive"},
                                  {"at", kArriveAtMs + n},
                                  {"data", Visitor(n, 0)}});
    for (int i = 0; i < kUpdates; ++i)
        events.append(QJsonObject{{"name", QStringLiteral("again-%1").arg(i)},
                                  {"type", "visitorArrive"},
                                  {"at", kUpdatesAtMs + i},
                                  {"data", Visitor(i * (kRows / kUpdates), 1)}});
    return BenchScenario::Json(events);
}

} // namespace MonitorScenario
