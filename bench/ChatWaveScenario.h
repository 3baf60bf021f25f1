#pragma once

// The wave of chats benchmark, shared by the benchmark that writes the
// scenario and the probe in the client that times it. All times are
// milliseconds after the login.
//
//  4.0 s  1,000 visitors "v<n>" arrive and open chat "c<n>" with the agent,
//         one every 10 ms; each visitor writes 3 lines 0.4, 0.8 and 1.2 s
//         after his chat opens, and the service ends the chat 2 s after it
//         opened (the rows stay, marked ended)
// 17.0 s  one more visitor arrives: the last event
// 6,001 events in all. Nothing is scheduled from 2.5 s to 4 s.

#include "BenchScenario.h"
#include "CrowdScenario.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace ChatWaveScenario {

constexpr int kChats = 1000;
constexpr int kFirstAtMs = 4000;
constexpr int kEveryMs = 10;
constexpr int kLinesPerChat = 3;
constexpr int kLineEveryMs = 400;
constexpr int kEndAfterMs = 2000;
constexpr int kLastAtMs = kFirstAtMs + (kChats - 1) * kEveryMs + kEndAfterMs + 1000;
// Arrival, opening, lines and end of each chat, and the last visitor.
constexpr int kEvents = kChats * (3 + kLinesPerChat) + 1;

inline int OpenAt(int chat)
{
    return kFirstAtMs + chat * kEveryMs;
}

inline int LineAt(int chat, int line)
{
    return OpenAt(chat) + (line + 1) * kLineEveryMs;
}

inline int EndAt(int chat)
{
    return OpenAt(chat) + kEndAfterMs;
}

// When the n-th arrival is due (the last visitor's is n == kChats).
inline int ArrivalAt(int n)
{
    return n < kChats ? OpenAt(n) : kLastAtMs;
}

// A line's text ends in "<chat>/<line>".
inline QString LineText(int chat, int line)
{
    return QStringLiteral("您好，我想问一下发货时间 %1/%2").arg(chat).arg(line);
}

inline QByteArray Json()
{
    using CrowdScenario::Event;
    QJsonArray events;
    for (int i = 0; i < kChats; ++i) {
        const QString vid = QStringLiteral("v%1").arg(i);
        const QString chatId = QStringLiteral("c%1").arg(i);
        events.append(Event(QStringLiteral("arrive-%1").arg(i), "visitorArrive", OpenAt(i),
                            CrowdScenario::Arrival(vid, i)));
        events.append(Event(QStringLiteral("open-%1").arg(i), "chatOpen", OpenAt(i),
                            {{"chatId", chatId},
                             {"vid", vid},
                             {"staticId", QStringLiteral("s-") + vid},
                             {"customerId", "8001"},
                             {"customerName", QStringLiteral("林晓")},
                             {"siteId", "site1"},
                             {"chat_type", "1"}}));
        for (int k = 0; k < kLinesPerChat; ++k)
            events.append(Event(QStringLiteral("line-%1-%2").arg(i).arg(k), "message", LineAt(i, k),
                                {{"type", "message"},
                                 {"chatId", chatId},
                                 {"fromUserId", vid},
                                 {"toUserId", "8001"},
                                 {"msg", LineText(i, k)},
                                 {"colleagueMessage", "0"}}));
        events.append(Event(QStringLiteral("end-%1").arg(i), "chatClose", EndAt(i),
                            {{"chatId", chatId}, {"vid", vid}, {"closeType", "close"}}));
    }
    events.append(Event(QStringLiteral("arrive-last"), "visitorArrive", kLastAtMs,
                        CrowdScenario::Arrival(QStringLiteral("v%1").arg(kChats), kChats)));
    return BenchScenario::Json(events);
}

} // namespace ChatWaveScenario
