#pragma once

// The shift of the soak benchmark, shared by the benchmark that writes the
// scenario and the probe in the client that reads the memory. A minute of
// the shift is played in kRoundMs; all times are milliseconds after the
// login.
//
// A round: 300 visitors "p<round>-<n>" come, one every 20 ms, and each
//          leaves half a round later; 20 visitors "q<round>-<n>" come, one
//          every 300 ms, open a chat "k<round>-<n>" with the agent and write
//          5 lines; the service ends each chat half a round after it
//          opened and its visitor leaves soon after; the agent closes the
//          ended chat's row a round after its end (the probe does).
//
// Warm-up: kWarmRounds rounds of both, then SettleMs for the last closes;
//          the probe reads the heap (A).
// Visitors: kRounds rounds of visitors only, then SettleMs; heap (B).
// Chats:    kRounds rounds of chats only (their visitors come and go
//          too), then SettleMs; heap (C).
// What a departed visitor leaves is (B - A) / visitors; what a closed chat
// leaves is (C - B) / chats, less what its visitor leaves.

#include "BenchScenario.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace SoakScenario {

constexpr int kRoundMs = 6000;
constexpr int kVisitors = 300;
constexpr int kVisitorEveryMs = kRoundMs / kVisitors;
constexpr int kVisitorStayMs = kRoundMs / 2;
constexpr int kChats = 20;
constexpr int kChatEveryMs = kRoundMs / kChats;
constexpr int kLines = 5;
constexpr int kLineEveryMs = 100;
constexpr int kChatOpenAfterMs = 100;
constexpr int kChatLastsMs = kRoundMs / 2;
constexpr int kChatVisitorLeavesAfterMs = 500;
constexpr int kCloseAfterEndMs = kRoundMs;
constexpr int kWarmRounds = 4;
constexpr int kRounds = 8;
constexpr int kSettleMs = 12000;
// The chat store hands a record it dropped to its deferred release, which
// frees it 30 to 60 s later: after a phase with chats the reading waits for
// that, so what is still on its way out is not counted as left behind.
constexpr int kChatsSettleMs = 65000;
constexpr int kFirstRoundAtMs = 2000;

enum class Phase { Warm, Visitors, Chats };

inline int SettleMs(Phase phase)
{
    return phase == Phase::Visitors ? kSettleMs : kChatsSettleMs;
}

inline int PhaseAt(Phase phase)
{
    const int warm = kFirstRoundAtMs;
    const int visitors = warm + kWarmRounds * kRoundMs + SettleMs(Phase::Warm);
    const int chats = visitors + kRounds * kRoundMs + SettleMs(Phase::Visitors);
    return phase == Phase::Warm ? warm : phase == Phase::Visitors ? visitors : chats;
}

inline int Rounds(Phase phase)
{
    return phase == Phase::Warm ? kWarmRounds : kRounds;
}

// When the heap is read after a phase: a second before the next one.
inline int ReadAt(Phase phase)
{
    return PhaseAt(phase) + Rounds(phase) * kRoundMs + SettleMs(phase) - 1000;
}

// The round numbers of a phase, counted over the whole shift.
inline int FirstRound(Phase phase)
{
    return phase == Phase::Warm ? 0 : phase == Phase::Visitors ? kWarmRounds : kWarmRounds + kRounds;
}

inline int RoundAt(int round)
{
    if (round < kWarmRounds)
        return PhaseAt(Phase::Warm) + round * kRoundMs;
    if (round < kWarmRounds + kRounds)
        return PhaseAt(Phase::Visitors) + (round - kWarmRounds) * kRoundMs;
    return PhaseAt(Phase::Chats) + (round - kWarmRounds - kRounds) * kRoundMs;
}

inline bool HasVisitors(int round)
{
    return round < kWarmRounds + kRounds;
}

inline bool HasChats(int round)
{
    return round < kWarmRounds || round >= kWarmRounds + kRounds;
}

inline int TotalRounds()
{
    return kWarmRounds + 2 * kRounds;
}

inline QString ChatId(int round, int n)
{
    return QStringLiteral("k%1-%2").arg(round).arg(n);
}

inline int ChatOpenAt(int round, int n)
{
    return RoundAt(round) + n * kChatEveryMs + kChatOpenAfterMs;
}

inline int ChatEndAt(int round, int n)
{
    return ChatOpenAt(round, n) + kChatLastsMs;
}

// When the agent closes the ended chat's row.
inline int ChatCloseAt(int round, int n)
{
    return ChatEndAt(round, n) + kCloseAfterEndMs;
}

inline QJsonObject Event(const QString& name, const char* type, int at, const QJsonObject& data)
{
    return QJsonObject{{"name", name}, {"type", type}, {"at", at}, {"data", data}};
}

inline QJsonObject Visitor(const QString& vid, int n)
{
    return QJsonObject{{"vid", vid},
                       {"staticId", QStringLiteral("s-") + vid},
                       {"siteId", "site1"},
                       {"chatUrl", QStringLiteral("https://www.example.com/p/%1.html").arg(n % 300)},
                       {"urlTitle", QStringLiteral("产品 %1").arg(n % 300)},
                       {"visitor_location_city", QStringLiteral("杭州")},
                       {"device", n % 3 ? "pc" : "phone"},
                       {"status", "1"}};
}

inline void AddVisitors(QJsonArray* events, int round)
{
    for (int n = 0; n < kVisitors; ++n) {
        const QString vid = QStringLiteral("p%1-%2").arg(round).arg(n);
        const int at = RoundAt(round) + n * kVisitorEveryMs;
        events->append(Event(QStringLiteral("arrive-") + vid, "visitorArrive", at, Visitor(vid, n)));
        events->append(Event(QStringLiteral("leave-") + vid, "visitorLeave", at + kVisitorStayMs, {{"vid", vid}}));
    }
}

inline void AddChats(QJsonArray* events, int round)
{
    for (int n = 0; n < kChats; ++n) {
        const QString vid = QStringLiteral("q%1-%2").arg(round).arg(n);
        const QString chat = ChatId(round, n);
        const int open = ChatOpenAt(round, n);
        events->append(Event(QStringLiteral("arrive-") + vid, "visitorArrive", open - kChatOpenAfterMs,
                             Visitor(vid, n)));
        events->append(Event(QStringLiteral("open-") + chat, "chatOpen", open,
                             {{"chatId", chat},
                              {"vid", vid},
                              {"staticId", QStringLiteral("s-") + vid},
                              {"customerId", "8001"},
                              {"customerName", QStringLiteral("林晓")},
                              {"siteId", "site1"},
                              {"chat_type", "1"}}));
        events->append(Event(QStringLiteral("chatting-") + chat, "visitorStatus", open,
                             {{"vid", vid}, {"newStatus", "2"}, {"oldStatus", "1"}}));
        for (int m = 0; m < kLines; ++m)
            events->append(Event(QStringLiteral("line-%1-%2").arg(chat).arg(m), "message",
                                 open + kLineEveryMs * (m + 1),
                                 {{"type", "message"},
                                  {"chatId", chat},
                                  {"fromUserId", vid},
                                  {"toUserId", "8001"},
                                  {"msg", QStringLiteral("您好，我想咨询一下这个产品的价格和发货时间 %1").arg(m)},
                                  {"colleagueMessage", "0"}}));
        const int end = ChatEndAt(round, n);
        events->append(Event(QStringLiteral("end-") + chat, "chatClose", end, {{"chatId", chat}, {"vid", vid}}));
        events->append(Event(QStringLiteral("leave-") + vid, "visitorLeave", end + kChatVisitorLeavesAfterMs,
                             {{"vid", vid}}));
    }
}

inline QByteArray Json()
{
    QJsonArray events;
    for (int round = 0; round < TotalRounds(); ++round) {
        if (HasVisitors(round))
            AddVisitors(&events, round);
        if (HasChats(round))
            AddChats(&events, round);
    }
    return BenchScenario::Json(events);
}

} // namespace SoakScenario
