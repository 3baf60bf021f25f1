#pragma once

// The chat of the huge-line benchmark, shared by the benchmark that writes
// the scenario and the probe in the client that reads the memory. All times
// are milliseconds after the login.
//
//  2.0 s  a visitor opens a chat with the agent and writes 20 lines
//  3.0 s  the probe shows the chat, as the agent picks it
//  4.0 s  the visitor writes one line more: kHugeLength characters, or
//         (the run it is measured against) a short one
// kReadAtMs  the probe reads the resident memory, now and at its peak

#include "BenchScenario.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace HugeLineScenario {

constexpr int kMessages = 20;
constexpr int kOpenAtMs = 2000;
constexpr int kShowAtMs = 3000;
constexpr int kLineAtMs = 4000;
constexpr int kReadAtMs = 12000;
constexpr int kHugeLength = 1 << 20;

// Words with blanks, as a pasted document.
inline QString HugeLine()
{
    QString unit = QStringLiteral("商品参数 size=XL color=blue 发货时间 ");
    if (qEnvironmentVariableIsSet("TV_BENCH_HUGE_UNIT"))
        unit = qEnvironmentVariable("TV_BENCH_HUGE_UNIT");
    QString text;
    text.reserve(kHugeLength + unit.size());
    while (text.size() < kHugeLength)
        text += unit;
    text.truncate(kHugeLength);
    return text;
}

inline QJsonObject Line(const QString& name, int at, const QString& text)
{
    return QJsonObject{{"name", name},
                       {"type", "message"},
                       {"at", at},
                       {"data", QJsonObject{{"type", "message"},
                                            {"chatId", "c0"},
                                            {"fromUserId", "v0"},
                                            {"toUserId", "8001"},
                                            {"msg", text},
                                            {"colleagueMessage", "0"}}}};
}

inline QByteArray Json(bool huge)
{
    QJsonArray events;
    events.append(QJsonObject{{"name", "open"},
                              {"type", "chatOpen"},
                              {"at", kOpenAtMs},
                              {"data", QJsonObject{{"chatId", "c0"},
                                                   {"vid", "v0"},
                                                   {"staticId", "st0"},
                                                   {"customerId", "8001"},
                                                   {"customerName", QStringLiteral("林晓")},
                                                   {"siteId", "site1"},
                                                   {"chat_type", "1"}}}});
    for (int m = 0; m < kMessages; ++m)
        events.append(Line(QStringLiteral("line-%1").arg(m), kOpenAtMs + 100 + m * 10,
                           QStringLiteral("您好，我想咨询一下这个产品的价格和发货时间 %1").arg(m)));
    events.append(Line(QStringLiteral("last"), kLineAtMs, huge ? HugeLine() : QStringLiteral("还有别的颜色吗")));
    return BenchScenario::Json(events);
}

} // namespace HugeLineScenario
