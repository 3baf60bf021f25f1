#pragma once

// The shift of the soak benchmark, shared by the benchmark that writes the
// scenario and the probe in the client that reads the memory. All times are
// milliseconds after the login.
//
// A minute of the shift (played in MinuteMs, a minute unless shortened):
//   300 visitors "p<minute>-<n>" come, evenly spread, and each leaves half a
//   minute later; 20 visitors "q<minute>-<n>" come, evenly spread, each opens
//   a chat "k<minute>-<n>" with the agent and writes 5 lines; the service
//   ends each chat half a minute after it opened and its visitor leaves soon
//   after; the agent closes the ended chat's row a minute after its end (the
//   probe does).
// At the end of every minute the probe reads the heap in use and the
// resident memory. The growth is judged on the minutes after the first
// ones (SettledMinute): the first five of the shift, and at least the time
// the chat store's deferred release takes to reach its steady state.
//
// TV_BENCH_SOAK_MINUTES (35) and TV_BENCH_SOAK_MINUTE_MS (60000) set the
// shift's length and how long a minute of it lasts; the benchmark's --short
// plays 20 minutes of 6 s each.

#include "BenchScenario.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

namespace SoakScenario {

constexpr int kVisitors = 300;
constexpr int kChats = 20;
constexpr int kLines = 5;
constexpr int kLineEveryMs = 100;
constexpr int kChatOpenAfterMs = 100;
constexpr int kChatVisitorLeavesAfterMs = 500;
constexpr int kFirstMinuteAtMs = 2000;
constexpr int kFirstMinutesNotJudged = 5;
// The chat store hands a record it dropped to its deferred release, which
// frees it 30 to 60 s later.
constexpr int kDeferredReleaseMs = 65000;
constexpr int kDefaultMinutes = 35;
constexpr int kDefaultMinuteMs = 60000;
constexpr int kShortMinutes = 20;
constexpr int kShortMinuteMs = 6000;

inline int Minutes()
{
    const int minutes = qEnvironmentVariableIntValue("TV_BENCH_SOAK_MINUTES");
    return minutes > 0 ? minutes : kDefaultMinutes;
}

inline int MinuteMs()
{
    const int ms = qEnvironmentVariableIntValue("TV_BENCH_SOAK_MINUTE_MS");
    return ms >= 1000 ? ms : kDefaultMinuteMs;
}

// The first minute whose reading counts.
inline int SettledMinute()
{
    return qMax(kFirstMinutesNotJudged, (kDeferredReleaseMs + MinuteMs() - 1) / MinuteMs());
}

inline int MinuteAt(int minute)
{
    return kFirstMinuteAtMs + minute * MinuteMs();
}

// When the heap is read after a minute: just before the next one.
inline int ReadAt(int minute)
{
    return MinuteAt(minute + 1) - 50;
}

inline QString ChatId(int minute, int n)
{
    return QStringLiteral("k%1-%2").arg(minute).arg(n);
}

inline int ChatOpenAt(int minute, int n)
{
    return MinuteAt(minute) + n * (MinuteMs() / kChats) + kChatOpenAfterMs;
}

inline int ChatEndAt(int minute, int n)
{
    return ChatOpenAt(minute, n) + MinuteMs() / 2;
}

// When the agent closes the ended chat's row.
inline int ChatCloseAt(int minute, int n)
{
    return ChatEndAt(minute, n) + MinuteMs();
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

inline void AddVisitors(QJsonArray* events, int minute)
{
    for (int n = 0; n < kVisitors; ++n) {
        const QString vid = QStringLiteral("p%1-%2").arg(minute).arg(n);
        const int at = MinuteAt(minute) + n * (MinuteMs() / kVisitors);
        events->append(Event(QStringLiteral("arrive-") + vid, "visitorArrive", at, Visitor(vid, n)));
        events->append(Event(QStringLiteral("leave-") + vid, "visitorLeave", at + MinuteMs() / 2, {{"vid", vid}}));
    }
}

inline void AddChats(QJsonArray* events, int minute)
{
    for (int n = 0; n < kChats; ++n) {
        const QString vid = QStringLiteral("q%1-%2").arg(minute).arg(n);
        const QString chat = ChatId(minute, n);
        const int open = ChatOpenAt(minute, n);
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
        const int end = ChatEndAt(minute, n);
        events->append(Event(QStringLiteral("end-") + chat, "chatClose", end, {{"chatId", chat}, {"vid", vid}}));
        events->append(Event(QStringLiteral("leave-") + vid, "visitorLeave", end + kChatVisitorLeavesAfterMs,
                             {{"vid", vid}}));
    }
}

inline QByteArray Json()
{
    QJsonArray events;
    for (int minute = 0; minute < Minutes(); ++minute) {
        AddVisitors(&events, minute);
        AddChats(&events, minute);
    }
    return BenchScenario::Json(events);
}

} // namespace SoakScenario
