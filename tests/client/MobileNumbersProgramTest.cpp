// The real client in both window styles, off the display, on the demo
// scenario of a company that hides mobile numbers, with a number in a
// visitor's card name (the visitor whose robot chat the agent takes over), in
// the free-phone notice, in the history of the chat a colleague hands over,
// in the keyword a visitor searched with and in the name of a file he sends:
// a hand goes through the pages, tabs and chats and reads every text the
// windows show. None may show a whole mobile number, and each of those places
// must have shown its number masked.
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace ClientProgram;

const QString kHands = QStringLiteral("tv_client_hands_probe");

QByteArray NumbersScenario()
{
    QJsonObject scenario =
        QJsonDocument::fromJson(TestSupport::ReadAll(TestSupport::BinDir() + "/scenario/demo.json")).object();
    QJsonObject cards = scenario.value("cards").toObject();
    QJsonObject card = cards.value("st1008").toObject();
    card["name"] = QStringLiteral("何先生13912345678");
    cards["st1008"] = card;
    scenario["cards"] = cards;
    QJsonArray events = scenario.value("events").toArray();
    for (int i = 0; i < events.size(); ++i) {
        QJsonObject event = events.at(i).toObject();
        QJsonObject data = event.value("data").toObject();
        const QString type = event.value("type").toString();
        if (type == QLatin1String("freePhone"))
            data["phone"] = QStringLiteral("13800001234");
        // Two visitors came searching for a number, one to the agent's chat,
        // one to a colleague's; the service tells it with the visit and the chat.
        const QString name = event.value("name").toString();
        if (name == QLatin1String("v1001-arrives") || name == QLatin1String("v1004-arrives"))
            data["keyword"] = QStringLiteral("手机13500004444");
        if (name == QLatin1String("c5001-opens") || name == QLatin1String("c5004-opens"))
            data["keyWord"] = QStringLiteral("手机13500004444");
        if (type == QLatin1String("chatTransfer")) {
            QJsonArray history =
                QJsonDocument::fromJson(QByteArray::fromHex(data.value("msgData").toString().toLatin1())).array();
            history.append(QJsonObject{{"from", data.value("vid").toString()},
                                       {"type", "message"},
                                       {"time", "2026-12-14 10:00:50"},
                                       {"body", QStringLiteral("我的手机 15800001111")}});
            data["msgData"] = QString::fromLatin1(QJsonDocument(history).toJson(QJsonDocument::Compact).toHex());
        }
        event["data"] = data;
        events[i] = event;
    }
    // He sends a file named by a number.
    events.append(QJsonObject{{"name", "c5001-sends-file"},
                              {"type", "message"},
                              {"at", 56000},
                              {"data", QJsonObject{{"type", "file"},
                                                   {"chatId", "c5001"},
                                                   {"fromUserId", "v1001"},
                                                   {"toUserId", "8001"},
                                                   {"fileName", "http://127.0.0.1:8080/upload/13600003333.pdf"},
                                                   {"colleagueMessage", "0"}}}});
    scenario["events"] = events;
    // The demo's events, ten times as fast.
    return ClientProgram::SpedUp(scenario, 10);
}

struct Style
{
    const char* name;
    bool merchants;
    // Texts the hand must have seen with their numbers masked.
    const char* masked[6];
};

class MobileNumbersProgram : public ::testing::TestWithParam<Style>
{
};

TEST_P(MobileNumbersProgram, NoWindowShowsAWholeMobileNumberWhenTheCompanyHidesThem)
{
    const Style& style = GetParam();
    std::unique_ptr<Edition4ProgramDir> edition4;
    const QString program = ProgramOfStyle(kHands, style.merchants, &edition4);
    ASSERT_FALSE(program.isEmpty());
    QProcessEnvironment extra;
    extra.insert("TV_PROBE_HAND", "mobiles");
    // The demo's first 26 seconds played, then time to go through every chat.
    extra.insert("TV_PROBE_SCAN_MS", QString::number(40000));
    ClientOnDisplay running;
    // The agent's robot answers his chats, so the one it hands over is taken over.
    const QString agentFolder = running.DataPath() + "/TOVIRAIM/8001";
    ASSERT_TRUE(QDir().mkpath(agentFolder));
    ASSERT_TRUE(TestSupport::WriteAll(agentFolder + "/userothersetting.conf", R"({"isautoreply": "1"})"));
    ASSERT_TRUE(running.Start(QByteArray(), NumbersScenario(), program, extra));
    RunningClient& client = running.Client();
    const bool done = TvTestTime::WaitFor([&] { return client.Errors().contains("hands probe: done"); },
                                          TvTestTime::Scaled(40000) + 60000);
    const QString told = QString::fromUtf8(client.Errors());
    ASSERT_TRUE(done) << told.toStdString();
    QStringList whole;
    QStringList masked;
    for (const QString& line : told.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("hands probe: whole ")))
            whole << line;
        else if (line.startsWith(QStringLiteral("hands probe: masked ")))
            masked << line;
    }
    EXPECT_TRUE(whole.isEmpty()) << whole.join('\n').toStdString();
    const auto seen = [&](const QString& text) {
        return std::any_of(masked.cbegin(), masked.cend(), [&](const QString& line) { return line.contains(text); });
    };
    const QString all = masked.join('\n');
    for (const char* place : style.masked) {
        if (place) {
            EXPECT_TRUE(seen(QString::fromUtf8(place))) << place << "\n" << all.toStdString();
        }
    }
    EXPECT_EQ(client.Process().state(), QProcess::Running);
}

// The corner notice in both; the taken-over row, the handed-over history,
// the search line, the visitor details' keyword and the file's name in the
// standard window's list and chat page; the card's name in the rows of
// edition 4 and the search keyword in its two supervisor tables.
const Style kStyles[] = {
    {"standard",
     false,
     {"您有一条留电(138****1234)未回复！", "何先生139****5678(已接管)", "我的手机 158****1111",
      "搜索: 手机135****4444", "关键词：手机135****4444", "136****3333.pdf"}},
    {"merchants",
     true,
     {"您有一条留电(138****1234)未回复！", "UIWSChatTreeItemData: 何先生139****5678",
      "m_mv_tableView: 手机135****4444", "m_monitorChatTableView: 手机135****4444", nullptr, nullptr}},
};

INSTANTIATE_TEST_SUITE_P(Styles, MobileNumbersProgram, ::testing::ValuesIn(kStyles),
                         [](const ::testing::TestParamInfo<Style>& info) { return std::string(info.param.name); });

} // namespace
