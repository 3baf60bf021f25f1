// No press acts on a row that moved under the pointer: in the real client of
// each window style, on the test X display, a hand inside the client
// (tv_client_rows_probe) rests the real pointer on a row while chats open and
// end or visitors come and leave, and presses at seeded random moments up to
// 3 s after each change. Every press the view takes lands on the row that
// stood at the pressed spot for the 400 ms before; every new chat's row is in
// the list, no longer held back hidden, within the hold the program gives it
// (1.5 s), judged on the program's own clock so that a loaded machine cannot
// fail it, also while the hand keeps moving. In the chat lists the row under
// the hand holds still until the press, unless its own chat changed or a new
// chat, its hold over, comes in above a list at its top; when the chat that
// ends is the one under the hand, its row stays there for 3 s and a press on
// it opens it.
//
// TV_ROWS_PRESSES sets the presses per view (15 by default, which keeps the
// test command within its time on two cores; 300 for the full count);
// TV_TEST_SEED repeats a run.
#include "ClientProgramSupport.h"
#include "RowsProbeRun.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

using namespace ClientProgram;

const QString kRowsProbe = QStringLiteral("tv_client_rows_probe");

// Chats "c<k>" of visitors "v<k>" and site visitors "w<k>", enough for the
// presses asked for: a hand with no row to aim at changes the rows at each
// tick until it has one, so a run can take several a press.
QByteArray RowsScenario(int count)
{
    QByteArray events;
    for (int n = 1; n <= count; ++n) {
        const QByteArray id = QByteArray::number(n);
        if (n > 1)
            events += ",\n";
        events += R"({"name": "c)" + id + R"(-opens", "type": "chatOpen",
                      "data": {"chatId": "c)" + id + R"(", "vid": "v)" + id + R"(", "staticId": "st)" + id
            + R"(", "customerId": "8001", "customerName": "林晓", "siteId": "s1", "chat_type": "1"}},
                     {"name": "c)" + id + R"(-writes", "type": "message",
                      "data": {"chatId": "c)" + id + R"(", "fromUserId": "v)" + id + R"(", "toUserId": "8001",
                               "msg": "你好)" + id + R"(", "colleagueMessage": "0"}},
                     {"name": "c)" + id + R"(-ends", "type": "chatClose",
                      "data": {"chatId": "c)" + id + R"(", "vid": "v)" + id + R"(", "closeType": "close"}},
                     {"name": "arrive-)" + id + R"(", "type": "visitorArrive",
                      "data": {"vid": "w)" + id + R"(", "staticId": "s)" + id + R"(", "siteId": "s1", "status": "1"}},
                     {"name": "leave-)" + id + R"(", "type": "visitorLeave",
                      "data": {"vid": "w)" + id + R"(", "siteId": "s1"}})";
    }
    return AgentScenario({QStringLiteral("InviteChat")}, events);
}

struct RowsCase
{
    const char* name;
    bool merchants;
    const char* view;
    bool moving;
    // "ended": the chat under the hand is the one that ends.
    const char* churn = "random";
};

void PrintTo(const RowsCase& one, std::ostream* os)
{
    *os << one.name;
}

class RowsUnderTheHandProgram : public ::testing::TestWithParam<RowsCase>
{
protected:
    QString Program()
    {
        return ProgramOfStyle(kRowsProbe, GetParam().merchants, &m_edition4);
    }

private:
    std::unique_ptr<Edition4ProgramDir> m_edition4;
};

TEST_P(RowsUnderTheHandProgram, NoPressActsOnARowThatMovedUnderIt)
{
    const QByteArray display = qgetenv("TV_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const QString program = Program();
    ASSERT_FALSE(program.isEmpty());
    const RowsProbeRun::Settings run = RowsProbeRun::FromEnvironment(15);
    const int presses = run.presses;
    const quint32 seed = run.seed;
    QProcessEnvironment extra = run.Extra(GetParam().view);
    extra.insert("TV_ROWS_MOVING", GetParam().moving ? "1" : "0");
    extra.insert("TV_ROWS_CHURN", QString::fromLatin1(GetParam().churn));
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(display, RowsScenario(presses * 4 + 80), program, extra)) << "seed " << seed;
    RunningClient& client = running.Client();
    ASSERT_TRUE(RowsProbeRun::WaitUntilDone(client, presses)) << "seed " << seed << "\n"
                                                              << client.Errors().constData();

    const QString told = QString::fromUtf8(client.Errors());
    const QStringList wrongs = RowsProbeRun::Told(told, QStringLiteral("press \\S+ .* wrong=1"));
    const QStringList lates = RowsProbeRun::Told(told, QStringLiteral("late "));
    const QStringList moved = RowsProbeRun::Told(told, QStringLiteral("(slid|not opened|not closed) "));
    std::cout << Printable(LastTold(client.Errors(), QStringLiteral("rows probe: all done"))) << std::endl;
    // Presses the program sent on to the row aimed at, and what they were judged by: for the record.
    for (const QString& line : RowsProbeRun::Told(told, QStringLiteral("press moved ")))
        std::cout << Printable(line) << std::endl;
    EXPECT_EQ(Printable(wrongs), "") << "seed " << seed;
    EXPECT_EQ(Printable(lates), "") << "seed " << seed;
    RowsProbeRun::ExpectWaitsWithinBound(told, seed);
    EXPECT_EQ(Printable(moved), "") << "seed " << seed;
    if (HasFailure())
        std::cout << Printable(RowsProbeRun::Told(told, QString()).join(QLatin1Char('\n'))) << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Views, RowsUnderTheHandProgram,
                         ::testing::Values(RowsCase{"StandardChats", false, "chats", false},
                                           RowsCase{"StandardChatsMoving", false, "chats", true},
                                           RowsCase{"StandardTree", false, "tree", false},
                                           RowsCase{"StandardChatEndsUnderTheHand", false, "chats", false, "ended"},
                                           RowsCase{"MerchantsChats", true, "chats", false},
                                           RowsCase{"MerchantsChatsMoving", true, "chats", true},
                                           RowsCase{"MerchantsChatEndsUnderTheHand", true, "chats", false, "ended"},
                                           RowsCase{"MerchantsVisitors", true, "visitors", false}),
                         [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

} // namespace
