// The rules of rows under the agent's hand, one whole-program case each: the
// real client on the test X display with the rule probe's hand
// (tv_client_rule_probe), judged by the pixels the X server shows under the
// pointer where the rule is about the screen, and on the program's clock.
//
// - 实时访客: a visitor leaving above the resting hand moves no row under it,
//   and 邀请 then invites the visitor the hand rested on.
// - 实时访客 on a loaded machine: a press made as the next row showed under
//   the hand, taken by a program busy for 650 ms, invites no one.
// - The open chats of both styles: a chat arriving above a hand resting at the
//   list's top shows within 1.5 s, resting or moving, and when the hand
//   leaves, the list stands at its top.
// - Edition 4's open chat that ends stays under the resting hand for 3 s,
//   and a press on it opens that chat.
// - A press on the blank place below 实时访客's rows selects no other row and
//   reports none.
// - Edition 4's open chat that ends while other chats come and end: its row
//   stays under the resting hand for 3 s, and every row shows once, at its
//   own place, all along and whenever held rows are let go.
// - A hand that trembles a few pixels every 50 ms on a chat's row that has
//   stood still: each press, single or double, opens that chat, in both styles.
// - A press on the blank place a colleague's ended chat leaves in the standard
//   contact tree chooses no row, then or when the tree lets its rows go.
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

using namespace ClientProgram;

// The agent's chats "c<k>" of visitors "v<k>", the site visitors "w<k>",
// browsing, so their rows hold 邀请 and 直接, and colleagues' chats "mc<k>"
// of visitors "m<k>".
QByteArray RuleScenario()
{
    // Enough chats for a probe that runs many rounds or presses.
    QByteArray events;
    for (int n = 1; n <= 60; ++n) {
        if (n > 1)
            events += ",\n";
        events += QStringLiteral(R"({"name": "c%1-opens", "type": "chatOpen",
  "data": {"chatId": "c%1", "vid": "v%1", "staticId": "st%1", "customerId": "8001", "customerName": "林晓",
           "siteId": "s1", "chat_type": "1", "visitorName": "访客%1"}},
 {"name": "c%1-writes", "type": "message",
  "data": {"chatId": "c%1", "fromUserId": "v%1", "toUserId": "8001", "msg": "你好%1", "colleagueMessage": "0"}},
 {"name": "c%1-ends", "type": "chatClose", "data": {"chatId": "c%1", "vid": "v%1", "closeType": "close"}},
 {"name": "arrive-%1", "type": "visitorArrive",
  "data": {"vid": "w%1", "staticId": "s%1", "siteId": "s1", "status": "1", "visitorName": "来客%1"}},
 {"name": "leave-%1", "type": "visitorLeave", "data": {"vid": "w%1", "siteId": "s1"}},
 {"name": "mc%1-opens", "type": "chatOpen",
  "data": {"chatId": "mc%1", "vid": "m%1", "staticId": "sm%1", "customerId": "%2", "customerName": "同事%2",
           "siteId": "s1", "chat_type": "1"}},
 {"name": "mc%1-ends", "type": "chatClose", "data": {"chatId": "mc%1", "vid": "m%1", "closeType": "close"}})")
                      .arg(n)
                      .arg(8002 + n % 2)
                      .toUtf8();
    }
    return R"({"loginDelayMs": 20, "answerDelayMs": 20,
  "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
                "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
                "permissions": ["AcceptChat", "TransChat", "InviteChat", "MonitorVisitorChat", "chatMonitor"]}],
  "sites": [{"siteId": "s1", "siteName": "官网"}],
  "events": [
)" + events
           + R"(],
  "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}
})";
}

struct RuleCase
{
    const char* name;
    const char* probeCase;
    bool merchants;
};

void PrintTo(const RuleCase& one, std::ostream* os)
{
    *os << one.name;
}

class HandRuleProgram : public ::testing::TestWithParam<RuleCase>
{
protected:
    // Runs the probe's case to its end; what it told, or empty on failure.
    QString Run()
    {
        const QByteArray display = qgetenv("TV_XVFB_DISPLAY");
        if (display.isEmpty())
            return QString();
        const QString program
            = ProgramOfStyle(QStringLiteral("tv_client_rule_probe"), GetParam().merchants, &m_edition4);
        if (program.isEmpty()) {
            ADD_FAILURE() << "no probe program";
            return QString();
        }
        QProcessEnvironment extra;
        const quint32 seed = qEnvironmentVariableIsSet("TV_TEST_SEED")
                                 ? quint32(qEnvironmentVariable("TV_TEST_SEED").toUInt())
                                 : quint32(QDateTime::currentMSecsSinceEpoch());
        std::cout << "seed " << seed << std::endl;
        extra.insert(QStringLiteral("TV_RULE_SEED"), QString::number(seed));
        extra.insert(QStringLiteral("TV_RULE_CASE"), QString::fromLatin1(GetParam().probeCase));
        extra.insert(QStringLiteral("TV_RULE_MERCHANTS"), GetParam().merchants ? "1" : "0");
        ClientOnDisplay running;
        const ::testing::AssertionResult started = running.Start(display, RuleScenario(), program, extra);
        if (!started) {
            ADD_FAILURE() << started.message();
            return QString();
        }
        RunningClient& client = running.Client();
        // More presses of the trembling hand, or rounds of a chat ending,
        // than the test command's take longer.
        const int more = qMax(0, qEnvironmentVariableIntValue("TV_RULE_PRESSES") - 12) * 3000
                         + qMax(0, qEnvironmentVariableIntValue("TV_RULE_ROUNDS") - 3) * 12000;
        const bool done = TvTestTime::WaitFor([&] { return client.Errors().contains("rule probe: all done"); },
                                              TvTestTime::Scaled(90000 + more));
        const QString told = QString::fromUtf8(client.Errors());
        if (!done)
            ADD_FAILURE() << "the probe did not finish\n" << told.toStdString();
        return told;
    }

    // The value of key in the probe's line that starts with head.
    static std::string Value(const QString& told, const QString& head, const QString& key)
    {
        return Told(told, head, key).toStdString();
    }
    // The probe's lines that start with head, whole.
    static QStringList Lines(const QString& told, const QString& head)
    {
        const QRegularExpression line(QStringLiteral("rule probe: (%1[^\\n]*)").arg(head));
        QStringList lines;
        for (auto it = line.globalMatch(told); it.hasNext();)
            lines << QStringLiteral("rule probe: ") + it.next().captured(1);
        return lines;
    }
    static QString Told(const QString& told, const QString& head, const QString& key)
    {
        const QRegularExpression line(QStringLiteral("rule probe: %1 [^\\n]*\\b%2=(\\S+)")
                                          .arg(QRegularExpression::escape(head), QRegularExpression::escape(key)));
        const QRegularExpressionMatch match = line.match(told);
        return match.hasMatch() ? match.captured(1) : QStringLiteral("(not told)");
    }

private:
    std::unique_ptr<Edition4ProgramDir> m_edition4;
};

TEST_P(HandRuleProgram, HoldsUnderTheHand)
{
    if (qgetenv("TV_XVFB_DISPLAY").isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const QString told = Run();
    ASSERT_FALSE(told.isEmpty());
    const QString probeCase = QString::fromLatin1(GetParam().probeCase);
    if (probeCase == QLatin1String("still")) {
        EXPECT_EQ(Value(told, "still", "moved"), "0") << "a row moved under the resting hand";
        const std::string rested = Value(told, "still", "rested");
        EXPECT_EQ(rested.substr(0, 1), "w") << rested;
        EXPECT_EQ(Value(told, "still", "invited"), rested) << "邀请 reached another visitor, or none";
        EXPECT_FALSE(told.contains(QStringLiteral("still no 邀请")));
    } else if (probeCase == QLatin1String("queued")) {
        // The press went to the server at once, within the settling time as
        // the program's guard judged it: it does nothing. A hand slowed past
        // that time by a loaded machine presses a row that stood: it acts.
        const std::string premise = Value(told, "queued", "premise");
        if (premise == "refuse") {
            EXPECT_EQ(Value(told, "queued", "invited"), "none") << "a press aimed at the row before was taken";
        } else if (premise == "act") {
            EXPECT_EQ(Value(told, "queued", "invited"), Value(told, "queued", "pressedon"))
                << "a press on a row that stood did not reach it";
        } else {
            EXPECT_EQ(premise, "either") << told.toStdString();
        }
        const std::string under = Value(told, "queued later", "under");
        EXPECT_EQ(under.substr(0, 1), "w") << under;
        EXPECT_EQ(Value(told, "queued later", "invited"), under) << "a press on a row that stood did nothing";
    } else if (probeCase == QLatin1String("arrivals")) {
        // The hand rests on the list: the new row waits, and the hold lets it
        // in when it first lets go (its pause, not the hand leaving), however
        // late a loaded machine shows it.
        for (const char* who : {"v7", "v8"}) {
            const QString head = QStringLiteral("arrival %1").arg(QLatin1String(who));
            EXPECT_NE(Value(told, head, "shown"), "never") << who << " never showed";
            EXPECT_EQ(Value(told, head, "held"), "1") << who << " came while the list did not hold";
            EXPECT_EQ(Value(told, head, "letin"), "1") << who << " was not let in by the hold's first release";
        }
        EXPECT_EQ(Value(told, "left", "top"), "1") << "the list stayed away from its top after the hand left";
        // Edition 4 puts the newest chat first.
        if (GetParam().merchants) {
            EXPECT_EQ(Value(told, "left", "first"), "v8");
        }
    } else if (probeCase == QLatin1String("ended")) {
        const std::string rested = Value(told, "ended", "rested");
        EXPECT_EQ(rested.substr(0, 1), "v") << rested;
        // Up to the probe's look 200 ms before the 3 s.
        EXPECT_EQ(Value(told, "ended", "stayed"), "all") << "the ended chat's row left under the hand";
        const std::string opened = Value(told, "ended", "opened");
        const std::string pressedOn = Value(told, "ended", "pressedon");
        if (pressedOn == rested) {
            EXPECT_EQ(opened, rested);
        } else {
            // The hold let the new chat in above before the press (the
            // probe's own steps ran late): the row under the hand had just
            // moved, so the press does nothing, or acts on the row the hand
            // aimed at when the move had not reached the screen yet.
            const int stood = std::stoi(Value(told, "ended", "stood"));
            EXPECT_TRUE(opened == "none" || opened == rested || (stood >= 400 && opened == pressedOn))
                << told.toStdString();
        }
    } else if (probeCase == QLatin1String("blank")) {
        EXPECT_EQ(Value(told, "blank", "clicked"), "0");
        EXPECT_EQ(Value(told, "blank", "selected"), Value(told, "blank", "before"));
        EXPECT_FALSE(told.contains(QStringLiteral("blank none below the rows")));
    } else if (probeCase == QLatin1String("endedchurn")) {
        const QStringList rounds = Lines(told, QStringLiteral("endedchurn round"));
        std::cout << rounds.join(QLatin1Char('\n')).toStdString() << std::endl;
        EXPECT_EQ(rounds.size(), qEnvironmentVariableIsSet("TV_RULE_ROUNDS") ? qEnvironmentVariableIntValue("TV_RULE_ROUNDS")
                                                                            : 2);
        for (const QString& round : rounds) {
            const QString rested = Told(round, "endedchurn round", "rested");
            EXPECT_TRUE(rested.startsWith(QLatin1Char('v'))) << round.toStdString();
            EXPECT_EQ(Told(round, "endedchurn round", "opened"), rested) << "the chat was not opened: "
                                                                         << round.toStdString();
            EXPECT_EQ(Told(round, "endedchurn round", "stayed").toStdString(), "all")
                << "the open chat's ended row left under the hand: " << round.toStdString();
        }
        EXPECT_EQ(Lines(told, QStringLiteral("endedchurn (twice|missing|stale)")).join(QLatin1Char('\n')).toStdString(),
                  "")
            << "a row showed twice, not at all, or at another's place";
    } else if (probeCase == QLatin1String("wiggle")) {
        const QStringList presses = Lines(told, QStringLiteral("wiggle press"));
        std::cout << presses.join(QLatin1Char('\n')).toStdString() << std::endl;
        EXPECT_EQ(presses.size(), qEnvironmentVariableIsSet("TV_RULE_PRESSES")
                                      ? qEnvironmentVariableIntValue("TV_RULE_PRESSES")
                                      : 8);
        for (const QString& press : presses) {
            const QString aimed = Told(press, "wiggle press", "aimed");
            EXPECT_TRUE(aimed.startsWith(QLatin1Char('v'))) << press.toStdString();
            EXPECT_EQ(Told(press, "wiggle press", "opened"), aimed) << "a press on a row that stood was lost: "
                                                                    << press.toStdString();
        }
    } else if (probeCase == QLatin1String("treeblank")) {
        EXPECT_EQ(Value(told, "treeblank", "before"), "m1");
        EXPECT_EQ(Value(told, "treeblank", "clicked"), "0");
        EXPECT_EQ(Value(told, "treeblank", "after"), "m1") << "the blank press chose a row";
        EXPECT_EQ(Value(told, "treeblank", "later"), "m1") << "another row came to stand chosen";
        EXPECT_EQ(Value(told, "treeblank", "selected"), "m1");
    }
    if (HasFailure())
        std::cout << told.toStdString() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Rules, HandRuleProgram,
                         ::testing::Values(RuleCase{"VisitorsRowsHoldUnderTheHand", "still", true},
                                           RuleCase{"VisitorsPressQueuedByABusyProgram", "queued", true},
                                           RuleCase{"MerchantsArrivalsShow", "arrivals", true},
                                           RuleCase{"StandardArrivalsShow", "arrivals", false},
                                           RuleCase{"MerchantsOpenChatEndsUnderTheHand", "ended", true},
                                           RuleCase{"VisitorsBlankPress", "blank", true},
                                           RuleCase{"MerchantsOpenChatEndsAmongOthers", "endedchurn", true},
                                           RuleCase{"MerchantsTremblingHandPresses", "wiggle", true},
                                           RuleCase{"StandardTremblingHandPresses", "wiggle", false},
                                           RuleCase{"StandardTreeBlankPress", "treeblank", false}),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

} // namespace
