#pragma once

// The visitors of the contact tree benchmark, shared by the benchmark that
// writes the scenario and the probe in the client that watches the tree.
// All times are milliseconds after the login.
//
//  4.0 s  the visitors "v<n>" arrive, one every 7 ms (the deferred road of
//         the models takes one every 6 ms), 100,000 of them unless the
//         benchmark asks for fewer
// Nothing is scheduled from 2.5 s to 4 s: the GUI thread's idle cost.

#include "BenchScenario.h"
#include "CrowdScenario.h"

#include <QJsonArray>
#include <QString>

namespace ContactTreeScenario {

constexpr int kVisitors = 100000;
constexpr int kArrivalsAtMs = 4000;
constexpr int kEveryMs = 7;
constexpr int kIdleFromMs = 2500;
// Rows of each band timed: the band ending at 10,000 rows and the one
// ending at the last.
constexpr int kBandRows = 10000;
constexpr int kSmallRows = 20000;

inline int ArrivalAt(int n)
{
    return kArrivalsAtMs + n * kEveryMs;
}

inline QByteArray Json(int visitors)
{
    QJsonArray events;
    for (int n = 0; n < visitors; ++n)
        events.append(CrowdScenario::Event(QStringLiteral("arrive-%1").arg(n), "visitorArrive", ArrivalAt(n),
                                           CrowdScenario::Arrival(QStringLiteral("v%1").arg(n), n)));
    return BenchScenario::Json(events);
}

} // namespace ContactTreeScenario
