#pragma once

// The crowd of the GUI-thread benchmark, shared by the benchmark that writes
// the scenario and the probe in the client that times it. All times are
// milliseconds after the login, when the protocol stand-in starts its clock.
//
//  4.0 s  10,000 visitors "v<n>" arrive, one every 2 ms (the crowd);
//         the contact tree shows them at the deferred road's pace (6 ms each)
// 72.0 s  1,000 of them change status (one a millisecond)
// 82.0 s  1,000 leave: the departures timed at 10,000 rows
// 85.0 s  8,000 leave: the tree goes down to 1,000 rows
// 95.0 s  500 leave: the departures timed at 1,000 rows
// 97.0 s  1,500 more visitors "w<n>" arrive at the crowd's pace; the tree
//         goes from 500 to 2,000 rows, the insertions timed at 1,000 rows
//         (at one pace, a row's cost in the two bands differs only by the
//         rows already in the tree: a faster pace would merge repaints)
// Nothing is scheduled from 2.5 s to 4 s: the GUI thread's idle cost.

#include "BenchScenario.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace CrowdScenario {

constexpr int kCrowd = 10000;
constexpr int kCrowdAtMs = 4000;
constexpr int kCrowdEveryMs = 2;
constexpr int kIdleFromMs = 2500;
constexpr int kChanges = 1000;
constexpr int kChangesAtMs = 72000;
constexpr int kLeaveFullAtMs = 82000;
constexpr int kLeaveFull = 1000;
constexpr int kLeaveMassAtMs = 85000;
constexpr int kLeaveMass = 8000;
constexpr int kLeaveSmallAtMs = 95000;
constexpr int kLeaveSmall = 500;
constexpr int kWave = 1500;
constexpr int kWaveAtMs = 97000;
constexpr int kArrivals = kCrowd + kWave;
constexpr int kDepartures = kLeaveFull + kLeaveMass + kLeaveSmall;
// Rows of the contact tree's visiting visitors once all is played.
constexpr int kRowsAtEnd = kCrowd - kDepartures + kWave;
constexpr int kLastEventAtMs = kWaveAtMs + kWave * kCrowdEveryMs;

// When the n-th arrival is due.
inline int ArrivalAt(int n)
{
    return n < kCrowd ? kCrowdAtMs + n * kCrowdEveryMs : kWaveAtMs + (n - kCrowd) * kCrowdEveryMs;
}

inline QJsonObject Event(const QString& name, const char* type, int at, const QJsonObject& data)
{
    return QJsonObject{{"name", name}, {"type", type}, {"at", at}, {"data", data}};
}

inline QJsonObject Arrival(const QString& vid, int n)
{
    return QJsonObject{{"vid", vid},
                       {"staticId", QStringLiteral("s-") + vid},
                       {"siteId", "site1"},
                       {"chatUrl", QStringLiteral("https://www.example.com/p/%1.html").arg(n % 300)},
                       {"visitor_location_city", QStringLiteral("杭州")},
                       {"device", n % 3 ? "pc" : "phone"},
                       {"status", "1"}};
}

inline QByteArray Json()
{
    QJsonArray events;
    for (int n = 0; n < kCrowd; ++n)
        events.append(Event(QStringLiteral("arrive-%1").arg(n), "visitorArrive", ArrivalAt(n),
                            Arrival(QStringLiteral("v%1").arg(n), n)));
    for (int i = 0; i < kChanges; ++i)
        events.append(Event(QStringLiteral("status-%1").arg(i), "visitorStatus", kChangesAtMs + i,
                            {{"vid", QStringLiteral("v%1").arg(i * (kCrowd / kChanges))},
                             {"newStatus", "2"},
                             {"oldStatus", "1"}}));
    // The first departures take every tenth visitor from the top of the
    // tree to its bottom; the others take the rest in arrival order.
    int leaving = 0;
    auto leave = [&](const QString& vid, int at) {
        events.append(Event(QStringLiteral("leave-%1").arg(leaving++), "visitorLeave", at, {{"vid", vid}}));
    };
    for (int i = 0; i < kLeaveFull; ++i)
        leave(QStringLiteral("v%1").arg(kCrowd - 1 - i * (kCrowd / kLeaveFull)), kLeaveFullAtMs + i);
    int next = 0;
    auto nextRemaining = [&] {
        while ((kCrowd - 1 - next) % (kCrowd / kLeaveFull) == 0)
            ++next;
        return QStringLiteral("v%1").arg(next++);
    };
    for (int i = 0; i < kLeaveMass; ++i)
        leave(nextRemaining(), kLeaveMassAtMs + i);
    for (int i = 0; i < kLeaveSmall; ++i)
        leave(nextRemaining(), kLeaveSmallAtMs + i);
    for (int n = 0; n < kWave; ++n)
        events.append(Event(QStringLiteral("wave-%1").arg(n), "visitorArrive", ArrivalAt(kCrowd + n),
                            Arrival(QStringLiteral("w%1").arg(n), n)));

    return BenchScenario::Json(events);
}

} // namespace CrowdScenario
