#pragma once

// The chats of the chat views benchmark, shared by the benchmark that writes
// the scenario and the probe in the client that reads the memory. All times
// are milliseconds after the login.
//
//  2.0 s  the first visitor opens a chat with the agent and writes 20 lines
//  5.0 s  the probe reads the memory with one chat view open
//  6.0 s  the other visitors open theirs, one every 250 ms, 20 lines each
//         the probe reads the memory 4 s after the last line

#include "BenchScenario.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace ChatViewsScenario {

constexpr int kMessages = 20;
constexpr int kFirstAtMs = 2000;
constexpr int kFirstReadAtMs = 5000;
constexpr int kOthersAtMs = 6000;
constexpr int kEveryMs = 250;
constexpr int kSettleMs = 4000;

inline int OpenAt(int chat)
{
    return chat == 0 ? kFirstAtMs : kOthersAtMs + (chat - 1) * kEveryMs;
}

inline int LastReadAt(int chats)
{
    return OpenAt(chats - 1) + 100 + kMessages * 10 + kSettleMs;
}

inline QByteArray Json(int chats)
{
    QJsonArray events;
    for (int i = 0; i < chats; ++i) {
        const QString chat = QStringLiteral("c%1").arg(i);
        const QString vid = QStringLiteral("v%1").arg(i);
        events.append(QJsonObject{{"name", QStringLiteral("open-%1").arg(i)},
                                  {"type", "chatOpen"},
                                  {"at", OpenAt(i)},
                                  {"data", QJsonObject{{"chatId", chat},
                                                       {"vid", vid},
                                                       {"staticId", QStringLiteral("st%1").arg(i)},
                                                       {"customerId", "8001"},
                                                       {"customerName", QStringLiteral("林晓")},
                                                       {"siteId", "site1"},
                                                       {"chat_type", "1"}}}});
        for (int m = 0; m < kMessages; ++m) {
            events.append(QJsonObject{
                {"name", QStringLiteral("line-%1-%2").arg(i).arg(m)},
                {"type", "message"},
                {"at", OpenAt(i) + 100 + m * 10},
                {"data", QJsonObject{{"type", "message"},
                                     {"chatId", chat},
                                     {"fromUserId", vid},
                                     {"toUserId", "8001"},
                                     {"msg", QStringLiteral("您好，我想咨询一下这个产品的价格和发货时间 %1").arg(m)},
                                     {"colleagueMessage", "0"}}}});
        }
    }
    return BenchScenario::Json(events);
}

} // namespace ChatViewsScenario
