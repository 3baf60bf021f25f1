#pragma once

// The chats of the supervision benchmark, shared by the benchmark that writes
// the scenario and the probe in the client that watches them. All times are
// milliseconds after the login.
//
//  1.0 s  colleague 8002 holds kChats chats; each visitor came from and is
//         on addresses of 5,000 characters, and has earlier chats and pages
//         viewed of such lines (the service's history and track pages)
//  2.0 s  each chat gets kLines lines of 5,000 characters, one a millisecond,
//         in turn from the visitor and from the colleague
// A line of two in turn is one unbroken run, the other words with blanks.
// kOpenAtMs  the probe opens the watching page as the agent does, and once
//         it shows, watches the first chat
// With TV_BENCH_HUGE_NAMES=1 in the environment (of the benchmark and so of
// the probe) kHugeNameChats chats are played instead, their visitors named
// by names of 128 to 1 Mi characters and the colleague by one of 1 Mi.

#include "BenchScenario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace SupervisionScenario {

constexpr int kChats = 20;
constexpr int kLines = 60;
constexpr int kLineLength = 5000;
constexpr int kOpenAtMs = 2000 + kChats * kLines + 3000;
constexpr int kHugeNameChats = 15;
constexpr int kHugeNameLength = 1 << 20;

inline bool HugeNames()
{
    return qEnvironmentVariableIntValue("TV_BENCH_HUGE_NAMES") == 1;
}

inline int Chats()
{
    return HugeNames() ? kHugeNameChats : kChats;
}

// Names of letters and blanks, some with a mobile number in them.
inline QString HugeName(const QString& head, int length)
{
    QString name = head;
    name.reserve(length + 16);
    const QString unit = QStringLiteral("王先生 13912345678 ");
    while (name.size() < length)
        name += unit;
    name.truncate(length);
    return name;
}

inline QString VisitorName(int chat)
{
    return HugeNames() ? HugeName(QStringLiteral("v%1 ").arg(chat), qMin(kHugeNameLength, 64 << chat)) : QString();
}

inline QString ColleagueName()
{
    return HugeNames() ? HugeName(QStringLiteral("陈梅 "), kHugeNameLength) : QStringLiteral("陈梅");
}

inline QString ChatId(int chat)
{
    return QStringLiteral("c%1").arg(chat);
}

inline QString LongLine(int chat, int number)
{
    const QString head = QStringLiteral("%1-%2 ").arg(chat).arg(number);
    const QString unit = number % 2 ? QStringLiteral("商品参数 size=XL color=blue ") : QStringLiteral("x");
    QString text = head;
    text.reserve(kLineLength + unit.size());
    while (text.size() < kLineLength)
        text += unit;
    text.truncate(kLineLength);
    return text;
}

// An address of kLineLength characters.
inline QString LongAddress(int chat, int number)
{
    QString address = QStringLiteral("https://shop.example/item/%1/%2?q=").arg(chat).arg(number);
    address += LongLine(chat, number * 2).remove(QLatin1Char(' '));
    address.truncate(kLineLength);
    return address;
}

inline QJsonObject Earlier(int chat)
{
    QJsonArray lines;
    QJsonArray pages;
    for (int i = 0; i < kLines; ++i) {
        lines.append(QJsonObject{{"chatId", QStringLiteral("old%1").arg(chat)},
                                 {"from", i % 2 ? "customer" : "visitor"},
                                 {"name", i % 2 ? QStringLiteral("陈梅") : QStringLiteral("访客")},
                                 {"time", QStringLiteral("2026-12-01 10:%1:00").arg(i, 2, 10, QLatin1Char('0'))},
                                 {"msg", LongLine(chat, i)}});
        pages.append(QJsonObject{{"time", QStringLiteral("2026-12-01 09:%1:00").arg(i, 2, 10, QLatin1Char('0'))},
                                 {"title", LongLine(chat, i)},
                                 {"url", LongAddress(chat, i)}});
    }
    return QJsonObject{{"lines", lines}, {"pages", pages}};
}

// The service's web side on a free port of the loopback interface.
inline QByteArray WithWebSide(const QByteArray& json)
{
    QJsonObject scenario = QJsonDocument::fromJson(json).object();
    QJsonArray accounts = scenario.value("accounts").toArray();
    QJsonObject account = accounts.at(0).toObject();
    account.insert("permissions", QJsonArray{"MonitorVisitorChat", "chatMonitor"});
    account.insert("companyConfig", QJsonObject{{"clientApiURL", "http://127.0.0.1:0/api/client"}});
    accounts.replace(0, account);
    scenario.insert("accounts", accounts);
    scenario.insert("webService", QJsonObject{{"listen", "127.0.0.1:0"},
                                              {"clientApi", "/api/client"},
                                              {"clientPages", "/api/html/Investment/"}});
    QJsonObject history;
    QJsonObject tracks;
    for (int chat = 0; chat < Chats(); ++chat) {
        const QJsonObject earlier = Earlier(chat);
        history.insert(QStringLiteral("st%1").arg(chat), earlier.value("lines"));
        tracks.insert(QStringLiteral("st%1").arg(chat), earlier.value("pages"));
    }
    if (HugeNames()) {
        scenario.insert("colleagues", QJsonArray{QJsonObject{{"userId", "8002"},
                                                             {"realName", ColleagueName()},
                                                             {"nickName", ColleagueName()},
                                                             {"departmentId", "g1"},
                                                             {"departmentName", ColleagueName()},
                                                             {"status", "1"}}});
    }
    scenario.insert("visitorHistory", history);
    scenario.insert("visitorTracks", tracks);
    return QJsonDocument(scenario).toJson(QJsonDocument::Compact);
}

inline QByteArray Json()
{
    QJsonArray events;
    const QString colleague = ColleagueName();
    for (int chat = 0; chat < Chats(); ++chat) {
        const QString vid = QStringLiteral("v%1").arg(chat);
        QJsonObject open{{"chatId", ChatId(chat)},
                         {"vid", vid},
                         {"staticId", QStringLiteral("st%1").arg(chat)},
                         {"customerId", "8002"},
                         {"customerName", colleague},
                         {"siteId", "site1"},
                         {"chatUrl", LongAddress(chat, 100)},
                         {"refer", LongAddress(chat, 101)},
                         {"chat_type", "1"}};
        if (HugeNames())
            open.insert("visitorName", VisitorName(chat));
        events.append(QJsonObject{{"name", QStringLiteral("open-%1").arg(chat)},
                                  {"type", "chatOpen"},
                                  {"at", 1000 + chat},
                                  {"data", open}});
        for (int i = 0; i < kLines; ++i) {
            const bool visitor = i % 2 == 0;
            events.append(QJsonObject{{"name", QStringLiteral("line-%1-%2").arg(chat).arg(i)},
                                      {"type", "message"},
                                      {"at", 2000 + chat * kLines + i},
                                      {"data", QJsonObject{{"type", "message"},
                                                           {"chatId", ChatId(chat)},
                                                           {"fromUserId", visitor ? vid : QStringLiteral("8002")},
                                                           {"toUserId", visitor ? QStringLiteral("8002") : vid},
                                                           {"msg", LongLine(chat, i)},
                                                           {"colleagueMessage", "0"}}}});
        }
    }
    return WithWebSide(BenchScenario::Json(events));
}

} // namespace SupervisionScenario
