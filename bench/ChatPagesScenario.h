#pragma once

// The chats of the chat pages benchmark, shared by the benchmark that writes
// the scenario and the probe in the client that times the appends. All times
// are milliseconds after the login.
//
//  1.5 s  two visitors open a chat with the agent: "c0" (short) and "c1" (long)
//  2.0 s  "c0" gets 9 lines, "c1" 4,999, one a millisecond
// 10.0 s  1,500 more lines, one every 20 ms, in turn to "c0" and "c1": the
//         appends timed, from line 10 and from line 5,000 on

#include "BenchScenario.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace ChatPagesScenario {

constexpr int kShortLines = 9;
constexpr int kLongLines = 4999;
constexpr int kTimed = 1500;
constexpr int kTimedAtMs = 10000;
constexpr int kTimedEveryMs = 20;

inline int LastAt()
{
    return kTimedAtMs + kTimed * kTimedEveryMs;
}

inline QJsonObject Line(const QString& name, int chat, int at, int number)
{
    return QJsonObject{{"name", name},
                       {"type", "message"},
                       {"at", at},
                       {"data", QJsonObject{{"type", "message"},
                                            {"chatId", QStringLiteral("c%1").arg(chat)},
                                            {"fromUserId", QStringLiteral("v%1").arg(chat)},
                                            {"toUserId", "8001"},
                                            {"msg", QStringLiteral("您好，我想咨询一下这个产品的价格和发货时间 %1").arg(number)},
                                            {"colleagueMessage", "0"}}}};
}

inline QByteArray Json()
{
    QJsonArray events;
    for (int chat = 0; chat < 2; ++chat)
        events.append(QJsonObject{{"name", QStringLiteral("open-%1").arg(chat)},
                                  {"type", "chatOpen"},
                                  {"at", 1500},
                                  {"data", QJsonObject{{"chatId", QStringLiteral("c%1").arg(chat)},
                                                       {"vid", QStringLiteral("v%1").arg(chat)},
                                                       {"staticId", QStringLiteral("st%1").arg(chat)},
                                                       {"customerId", "8001"},
                                                       {"customerName", QStringLiteral("林晓")},
                                                       {"siteId", "site1"},
                                                       {"chat_type", "1"}}}});
    for (int i = 0; i < kShortLines; ++i)
        events.append(Line(QStringLiteral("short-%1").arg(i), 0, 2000 + i, i + 1));
    for (int i = 0; i < kLongLines; ++i)
        events.append(Line(QStringLiteral("long-%1").arg(i), 1, 2000 + i, i + 1));
    for (int i = 0; i < kTimed; ++i)
        events.append(Line(QStringLiteral("timed-%1").arg(i), i % 2, kTimedAtMs + i * kTimedEveryMs, 10000 + i));
    return BenchScenario::Json(events);
}

} // namespace ChatPagesScenario
