#pragma once

// The after-login benchmark, shared by the benchmark that writes the scenario
// and the probe in the client that watches it. All times are milliseconds
// after the login.
//
//  0.0 s  20 visitors "v<n>" arrive, one every 20 ms, while the window builds
//  0.1 s  3 of them open a chat with the agent and write a line each
//  4.0 s  edition 4: the probe opens the visitor, colleague and chat monitor
//         pages from their buttons, one every 500 ms, then the chats again
//  6.5 s  the probe reports

#include "BenchScenario.h"
#include "CrowdScenario.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace AfterLoginScenario {

constexpr int kVisitors = 20;
constexpr int kVisitorEveryMs = 20;
constexpr int kChats = 3;
constexpr int kChatsAtMs = 100;
constexpr int kWatchMs = 4000;
constexpr int kClickEveryMs = 500;
// The pages opened: visitors, colleagues, chat monitor, then the chats again.
constexpr int kPages = 4;
constexpr int kReportAtMs = 6500;

inline QByteArray Json()
{
    using CrowdScenario::Event;
    QJsonArray events;
    for (int n = 0; n < kVisitors; ++n)
        events.append(Event(QStringLiteral("arrive-%1").arg(n), "visitorArrive", n * kVisitorEveryMs,
                            CrowdScenario::Arrival(QStringLiteral("v%1").arg(n), n)));
    for (int i = 0; i < kChats; ++i) {
        events.append(Event(QStringLiteral("open-%1").arg(i), "chatOpen", kChatsAtMs + i * 50,
                            {{"chatId", QStringLiteral("c%1").arg(i)},
                             {"vid", QStringLiteral("v%1").arg(i)},
                             {"staticId", QStringLiteral("s-v%1").arg(i)},
                             {"customerId", "8001"},
                             {"customerName", QStringLiteral("林晓")},
                             {"siteId", "site1"},
                             {"chat_type", "1"}}));
        events.append(Event(QStringLiteral("line-%1").arg(i), "message", kChatsAtMs + 300 + i * 50,
                            {{"type", "message"},
                             {"chatId", QStringLiteral("c%1").arg(i)},
                             {"fromUserId", QStringLiteral("v%1").arg(i)},
                             {"toUserId", "8001"},
                             {"msg", QStringLiteral("您好，请问今天能发货吗 %1").arg(i)},
                             {"colleagueMessage", "0"}}));
    }
    return BenchScenario::Json(events);
}

} // namespace AfterLoginScenario
