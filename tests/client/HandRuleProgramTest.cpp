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
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

using namespace ClientProgram;

// The agent's chats "c<k>" of visitors "v<k>" and the site visitors "w<k>",
// browsing, so their rows hold 邀请 and 直接.
QByteArray RuleScenario()
{
    QByteArray events;
    for (int n = 1; n <= 12; ++n) {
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
 {"name": "leave-%1", "type": "visitorLeave", "data": {"vid": "w%1", "siteId": "s1"}})")
                      .arg(n)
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
        extra.insert(QStringLiteral("TV_RULE_CASE"), QString::fromLatin1(GetParam().probeCase));
        extra.insert(QStringLiteral("TV_RULE_MERCHANTS"), GetParam().merchants ? "1" : "0");
        ClientOnDisplay running;
        const ::testing::AssertionResult started = running.Start(display, RuleScenario(), program, extra);
        if (!started) {
            ADD_FAILURE() << started.message();
            return QString();
        }
        RunningClient& client = running.Client();
        const bool done = TvTestTime::WaitFor([&] { return client.Errors().contains("rule probe: all done"); },
                                              TvTestTime::Scaled(90000));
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
        EXPECT_EQ(Value(told, "ended", "opened"), rested);
    } else if (probeCase == QLatin1String("blank")) {
        EXPECT_EQ(Value(told, "blank", "clicked"), "0");
        EXPECT_EQ(Value(told, "blank", "selected"), Value(told, "blank", "before"));
        EXPECT_FALSE(told.contains(QStringLiteral("blank none below the rows")));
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
                                           RuleCase{"VisitorsBlankPress", "blank", true}),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

} // namespace
