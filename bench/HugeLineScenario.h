#pragma once

// The chats of the huge-line benchmark, shared by the benchmark that writes
// the scenario and the probe in the client that reads the memory. All times
// are milliseconds after the login.
//
//  2.0 s  two visitors open a chat each with the agent ("c0", "c1") and
//         write 20 lines each
//  3.0 s  the probe shows "c0", as the agent picks it
//  4.0 s  each visitor writes one line more (c1 200 ms after c0): kHugeLength
//         characters, or a short one
//  6.0 s  the agent saves the card of the chat on show: the card's post
//         (the company's template carries the chat's record) goes out
// kReadAtMs  the probe reads the resident memory, now and at its peak since
//         kWatchFromMs, and the GUI thread's longest stall since then
//
// Three kinds of run: the short line; the huge line in the scenario but due
// only after the reading (the demo service's own copies of it, counted
// apart); the huge line delivered.

#include "BenchScenario.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace HugeLineScenario {

constexpr int kMessages = 20;
constexpr int kOpenAtMs = 2000;
constexpr int kShowAtMs = 3000;
constexpr int kWatchFromMs = 3500;
constexpr int kLineAtMs = 4000;
constexpr int kSecondLineAfterMs = 200;
constexpr int kSaveAtMs = 6000;
constexpr int kReadAtMs = 14000;
constexpr int kNeverMs = 10 * 60 * 1000;
constexpr int kHugeLength = 1 << 20;

enum class Line { Short, HugeNotDelivered, Huge };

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

inline QString ChatId(int chat)
{
    return QStringLiteral("c%1").arg(chat);
}

inline QJsonObject Message(const QString& name, int chat, int at, const QString& text)
{
    return QJsonObject{{"name", name},
                       {"type", "message"},
                       {"at", at},
                       {"data", QJsonObject{{"type", "message"},
                                            {"chatId", ChatId(chat)},
                                            {"fromUserId", QStringLiteral("v%1").arg(chat)},
                                            {"toUserId", "8001"},
                                            {"msg", text},
                                            {"colleagueMessage", "0"}}}};
}

inline QJsonObject Open(int chat)
{
    return QJsonObject{{"name", QStringLiteral("open-%1").arg(chat)},
                       {"type", "chatOpen"},
                       {"at", kOpenAtMs + chat * 100},
                       {"data", QJsonObject{{"chatId", ChatId(chat)},
                                            {"vid", QStringLiteral("v%1").arg(chat)},
                                            {"staticId", QStringLiteral("st%1").arg(chat)},
                                            {"customerId", "8001"},
                                            {"customerName", QStringLiteral("林晓")},
                                            {"siteId", "site1"},
                                            {"chat_type", "1"}}}};
}

inline QByteArray Json(Line line)
{
    QJsonArray events;
    const QString huge = line == Line::Short ? QString() : HugeLine();
    for (int chat = 0; chat < 2; ++chat) {
        events.append(Open(chat));
        for (int m = 0; m < kMessages; ++m)
            events.append(Message(QStringLiteral("line-%1-%2").arg(chat).arg(m), chat,
                                  kOpenAtMs + 300 + m * 10,
                                  QStringLiteral("您好，我想咨询一下这个产品的价格和发货时间 %1").arg(m)));
        const int at = line == Line::HugeNotDelivered ? kNeverMs : kLineAtMs + chat * kSecondLineAfterMs;
        events.append(Message(QStringLiteral("last-%1").arg(chat), chat, at,
                              line == Line::Short ? QStringLiteral("还有别的颜色吗") : huge));
    }
    return BenchScenario::Json(events);
}

// The card's extension, switched on, its template carrying the chat's
// record in both forms (as a company's CRM takes it).
inline QMap<QString, QByteArray> ExtensionFiles()
{
    return {{"extend/ext.conf",
             R"({"enable": "1", "isHttps": "0", "submit_url": "http://127.0.0.1:8080/crm/card", "tpl": "ext_tpl.txt",
                 "extDefaultValue": "-", "ext": {"name": "$CARD_NAME"}, "data": {}})"},
            {"extend/ext_tpl.txt", "staticId=$VISITOR_STATIC_ID&name=$CARD_NAME&chatId=$CHATID&agent=$USERNAME"
                                   "&time=$CURRENT_DATETIME&record=$CHAT_RECORD_RESULT"
                                   "&jsrecord=$CHAT_JSRECORD_RESULT_BASE64&info=$CHAT_EXTENDINFO_BASE64"}};
}

} // namespace HugeLineScenario
