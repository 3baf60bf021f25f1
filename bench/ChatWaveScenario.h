#pragma once

// The waves of chats benchmark, shared by the benchmark that writes the
// scenario and the probe in the client that times it. All times are
// milliseconds after the login. Three shapes:
//
// wave   4.0 s  chats "c<n>" (3,000 unless TV_BENCH_CHATS says) open with the
//               agent one every 10 ms, each after its visitor "v<n>" arrives;
//               each visitor writes 3 lines 0.4, 0.8 and 1.2 s after his chat
//               opens, and the service ends the chat 2 s after it opened (the
//               rows stay, marked ended); one more visitor arrives 1 s after
//               the last end: the last event
// burst  the same with 1,000 chats, each: the visitor arriving, the opening,
//               a visitor status 0.2 s after it, one line at 0.4 s, the end at
//               2 s and the visitor leaving at 2.5 s: 6,001 events in 13 s
// lines  5 chats open at 4.0 s; 300 lines into them from 5.0 s, one every
//               20 ms; 195 more chats open from 12.0 s; 300 lines into the 5
//               first from 16.0 s: a line's cost with 5 and with 200 chats open
// Nothing is scheduled from 2.5 s to 4 s.

#include "BenchScenario.h"
#include "CrowdScenario.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace ChatWaveScenario {

struct Shape
{
    const char* name;
    int chats;
    int linesPerChat;
    bool status;
    bool leave;

    int Events() const { return chats * (3 + linesPerChat + (status ? 1 : 0) + (leave ? 1 : 0)) + 1; }
};

constexpr int kFirstAtMs = 4000;
constexpr int kEveryMs = 10;
constexpr int kLineEveryMs = 400;
constexpr int kStatusAfterMs = 200;
constexpr int kEndAfterMs = 2000;
constexpr int kLeaveAfterMs = 2500;

inline Shape WaveShape(int chats)
{
    return {"wave", chats > 0 ? chats : 3000, 3, false, false};
}

inline Shape BurstShape()
{
    return {"burst", 1000, 1, true, true};
}

inline int OpenAt(int chat)
{
    return kFirstAtMs + chat * kEveryMs;
}

inline int StatusAt(int chat)
{
    return OpenAt(chat) + kStatusAfterMs;
}

inline int LineAt(int chat, int line)
{
    return OpenAt(chat) + (line + 1) * kLineEveryMs;
}

inline int EndAt(int chat)
{
    return OpenAt(chat) + kEndAfterMs;
}

inline int LeaveAt(int chat)
{
    return OpenAt(chat) + kLeaveAfterMs;
}

inline int LastAt(const Shape& shape)
{
    return OpenAt(shape.chats - 1) + kEndAfterMs + 1000;
}

// When the n-th arrival is due (the last visitor's is n == chats).
inline int ArrivalAt(const Shape& shape, int n)
{
    return n < shape.chats ? OpenAt(n) : LastAt(shape);
}

// The thirds of the wave by the chats opening in them: [ThirdAt(k), ThirdAt(k + 1)).
inline int ThirdAt(const Shape& shape, int k)
{
    return k < 3 ? OpenAt(shape.chats * k / 3) : OpenAt(shape.chats - 1) + kEveryMs;
}

// A line's text ends in "<chat>/<line>".
inline QString LineText(int chat, int line)
{
    return QStringLiteral("您好，我想问一下发货时间 %1/%2").arg(chat).arg(line);
}

inline QJsonObject Opening(int chat)
{
    const QString vid = QStringLiteral("v%1").arg(chat);
    return {{"chatId", QStringLiteral("c%1").arg(chat)},
            {"vid", vid},
            {"staticId", QStringLiteral("s-") + vid},
            {"customerId", "8001"},
            {"customerName", QStringLiteral("林晓")},
            {"siteId", "site1"},
            {"chat_type", "1"}};
}

inline QJsonObject Line(int chat, int line)
{
    return {{"type", "message"},
            {"chatId", QStringLiteral("c%1").arg(chat)},
            {"fromUserId", QStringLiteral("v%1").arg(chat)},
            {"toUserId", "8001"},
            {"msg", LineText(chat, line)},
            {"colleagueMessage", "0"}};
}

inline QByteArray Json(const Shape& shape)
{
    using CrowdScenario::Event;
    QJsonArray events;
    for (int i = 0; i < shape.chats; ++i) {
        const QString vid = QStringLiteral("v%1").arg(i);
        const QString chatId = QStringLiteral("c%1").arg(i);
        events.append(Event(QStringLiteral("arrive-%1").arg(i), "visitorArrive", OpenAt(i),
                            CrowdScenario::Arrival(vid, i)));
        events.append(Event(QStringLiteral("open-%1").arg(i), "chatOpen", OpenAt(i), Opening(i)));
        if (shape.status)
            events.append(Event(QStringLiteral("status-%1").arg(i), "visitorStatus", StatusAt(i),
                                {{"vid", vid}, {"newStatus", "2"}, {"oldStatus", "1"}}));
        for (int k = 0; k < shape.linesPerChat; ++k)
            events.append(Event(QStringLiteral("line-%1-%2").arg(i).arg(k), "message", LineAt(i, k), Line(i, k)));
        events.append(Event(QStringLiteral("end-%1").arg(i), "chatClose", EndAt(i),
                            {{"chatId", chatId}, {"vid", vid}, {"closeType", "close"}}));
        if (shape.leave)
            events.append(Event(QStringLiteral("leave-%1").arg(i), "visitorLeave", LeaveAt(i), {{"vid", vid}}));
    }
    events.append(Event(QStringLiteral("arrive-last"), "visitorArrive", LastAt(shape),
                        CrowdScenario::Arrival(QStringLiteral("v%1").arg(shape.chats), shape.chats)));
    return BenchScenario::Json(events);
}

// The lines shape.
namespace Lines {

constexpr int kFew = 5;
constexpr int kMany = 200;
constexpr int kLines = 300;
constexpr int kLineEveryMs = 20;
constexpr int kFewAtMs = 5000;
constexpr int kMoreChatsAtMs = 12000;
constexpr int kManyAtMs = 16000;
constexpr int kLastAtMs = kManyAtMs + kLines * kLineEveryMs + 1000;

// The k-th line of a phase (few: 0, many: 1), its chat among the first five.
inline int LineAt(int phase, int k)
{
    return (phase == 0 ? kFewAtMs : kManyAtMs) + k * kLineEveryMs;
}

inline QByteArray Json()
{
    using CrowdScenario::Event;
    QJsonArray events;
    for (int i = 0; i < kMany; ++i) {
        const int at = i < kFew ? kFirstAtMs + i * kEveryMs : kMoreChatsAtMs + (i - kFew) * kEveryMs;
        events.append(Event(QStringLiteral("arrive-%1").arg(i), "visitorArrive", at,
                            CrowdScenario::Arrival(QStringLiteral("v%1").arg(i), i)));
        events.append(Event(QStringLiteral("open-%1").arg(i), "chatOpen", at, Opening(i)));
    }
    for (int phase = 0; phase < 2; ++phase) {
        for (int k = 0; k < kLines; ++k)
            events.append(Event(QStringLiteral("line-%1-%2").arg(phase).arg(k), "message", LineAt(phase, k),
                                Line(k % kFew, phase * kLines + k)));
    }
    return BenchScenario::Json(events);
}

} // namespace Lines

} // namespace ChatWaveScenario
