#pragma once

// The burst of chats benchmark, shared by the benchmark that writes the
// scenario and the probe in the client that times the lines. All times are
// milliseconds after the login.
//
//  4.0 s  10,000 visitors "v<n>" arrive, one every 2 ms (the crowd)
// 26.0 s  200 of them open a chat with the agent, one every 20 ms (4 s)
// 27.0 s  their visitors write 1,000 lines, one every 5 ms (5 s), each to a
//         chat open by then; a line's text ends in its number
// Nothing is scheduled from 2.5 s to 4 s.

#include "BenchScenario.h"
#include "CrowdScenario.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace BurstScenario {

constexpr int kCrowd = 10000;
constexpr int kCrowdAtMs = 4000;
constexpr int kCrowdEveryMs = 2;
constexpr int kChats = 200;
constexpr int kChatsAtMs = 26000;
constexpr int kChatEveryMs = 20;
constexpr int kLines = 1000;
constexpr int kLinesAtMs = 27000;
constexpr int kLineEveryMs = 5;
constexpr int kLastLineAtMs = kLinesAtMs + (kLines - 1) * kLineEveryMs;

inline int LineAt(int line)
{
    return kLinesAtMs + line * kLineEveryMs;
}

inline int OpenAt(int chat)
{
    return kChatsAtMs + chat * kChatEveryMs;
}

// The chat a line goes to: in turn among those open by its time.
inline int ChatOfLine(int line)
{
    const int open = qMin(kChats, (LineAt(line) - kChatsAtMs) / kChatEveryMs + 1);
    return line % open;
}

inline QByteArray Json()
{
    using CrowdScenario::Event;
    QJsonArray events;
    for (int n = 0; n < kCrowd; ++n)
        events.append(Event(QStringLiteral("arrive-%1").arg(n), "visitorArrive", kCrowdAtMs + n * kCrowdEveryMs,
                            CrowdScenario::Arrival(QStringLiteral("v%1").arg(n), n)));
    for (int i = 0; i < kChats; ++i)
        events.append(Event(QStringLiteral("open-%1").arg(i), "chatOpen", OpenAt(i),
                            {{"chatId", QStringLiteral("c%1").arg(i)},
                             {"vid", QStringLiteral("v%1").arg(i)},
                             {"staticId", QStringLiteral("s-v%1").arg(i)},
                             {"customerId", "8001"},
                             {"customerName", QStringLiteral("林晓")},
                             {"siteId", "site1"},
                             {"chat_type", "1"}}));
    for (int k = 0; k < kLines; ++k) {
        const int chat = ChatOfLine(k);
        events.append(Event(QStringLiteral("line-%1").arg(k), "message", LineAt(k),
                            {{"type", "message"},
                             {"chatId", QStringLiteral("c%1").arg(chat)},
                             {"fromUserId", QStringLiteral("v%1").arg(chat)},
                             {"toUserId", "8001"},
                             {"msg", QStringLiteral("您好，我想咨询一下这个产品的价格和发货时间 %1").arg(k)},
                             {"colleagueMessage", "0"}}));
    }
    return BenchScenario::Json(events);
}

} // namespace BurstScenario
