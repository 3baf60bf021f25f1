// No press acts on a row that moved under the pointer, in the views beside the
// open chats and the tree's visitors: edition 4's recent chats, its table of
// colleagues' chats and 实时访客 sorted as well, and the standard contact
// tree's queued visitors, colleagues' chats and colleagues. The real client of each style
// on the test X display, with the rows probe's hand (tv_client_rows_probe)
// resting the real pointer on a row of the view while chats open, are written
// in and end, visitors come, queue and leave, the tables are sorted and
// colleagues change presence, and pressing at seeded random moments up to 3 s
// after each change. Every press the view takes lands on the row that stood at
// the pressed spot for the 400 ms before; every new row is in the view within
// the hold the program gives it (1.5 s), judged on the program's own clock; in
// the tree the row under the resting hand does not move, unless a new row,
// its hold over, comes in above the tree at its top.
//
// TV_ROWS_PRESSES sets the presses per view (12 by default, which keeps the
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

// The agent's own chats "c<k>", colleagues' chats "mc<k>" of visitors "m<k>",
// queued visitors "q<k>", site visitors "w<k>" and the presence "p<id>-<status>" of six colleagues
// in two departments; enough for the presses asked for: a hand with no row to
// aim at changes the rows at each tick until it has one, so a run can take
// several a press.
QByteArray OtherViewsScenario(int count)
{
    QByteArray events;
    for (int n = 1; n <= count; ++n) {
        const QString id = QString::number(n);
        // Colleagues' chats spread over three colleagues, with counts of
        // lines to sort by.
        const QString colleague = QString::number(8002 + n % 3);
        if (n > 1)
            events += ",\n";
        events += QStringLiteral(R"({"name": "c%1-opens", "type": "chatOpen",
  "data": {"chatId": "c%1", "vid": "v%1", "staticId": "st%1", "customerId": "8001", "customerName": "林晓",
           "siteId": "s1", "chat_type": "1"}},
 {"name": "c%1-writes", "type": "message",
  "data": {"chatId": "c%1", "fromUserId": "v%1", "toUserId": "8001", "msg": "你好%1", "colleagueMessage": "0"}},
 {"name": "c%1-ends", "type": "chatClose", "data": {"chatId": "c%1", "vid": "v%1", "closeType": "close"}},
 {"name": "mc%1-opens", "type": "chatOpen",
  "data": {"chatId": "mc%1", "vid": "m%1", "staticId": "sm%1", "customerId": "%2", "customerName": "同事%2",
           "siteId": "s1", "chat_type": "1", "visitorMsgCount": "%3", "userMsgCount": "%4"}},
 {"name": "mc%1-writes", "type": "message",
  "data": {"chatId": "mc%1", "fromUserId": "m%1", "toUserId": "%2", "msg": "在吗%1", "colleagueMessage": "0"}},
 {"name": "mc%1-ends", "type": "chatClose", "data": {"chatId": "mc%1", "vid": "m%1", "closeType": "close"}},
 {"name": "q%1-joins", "type": "queueAdd",
  "data": {"vid": "q%1", "groupId": "g1", "siteId": "s1", "queue_index": "%1", "chatUrl": "http://shop.example/q%1"}},
 {"name": "q%1-leaves", "type": "queueRemove", "data": {"vid": "q%1"}},
 {"name": "arrive-%1", "type": "visitorArrive",
  "data": {"vid": "w%1", "staticId": "s%1", "siteId": "s1", "status": "1"}},
 {"name": "leave-%1", "type": "visitorLeave", "data": {"vid": "w%1", "siteId": "s1"}})")
                      .arg(id, colleague)
                      .arg(n * 7 % 11)
                      .arg(n * 5 % 13)
                      .toUtf8();
    }
    for (int colleague = 8002; colleague <= 8007; ++colleague) {
        for (int status = 1; status <= 4; ++status) {
            events += QStringLiteral(R"(,
 {"name": "p%1-%2", "type": "presence", "data": {"userId": "%1", "newStatus": "%2", "oldStatus": "1"}})")
                          .arg(colleague)
                          .arg(status)
                          .toUtf8();
        }
    }
    QByteArray colleagues;
    for (int colleague = 8002; colleague <= 8007; ++colleague) {
        const QByteArray group = colleague < 8005 ? "g1" : "g2";
        colleagues += QStringLiteral(R"(%1{"userId": "%2", "realName": "同事%2", "nickName": "同事%2", "departmentId": "%3",
                  "status": "1"})")
                          .arg(colleague == 8002 ? "" : ",\n    ")
                          .arg(colleague)
                          .arg(QString::fromLatin1(group))
                          .toUtf8();
    }
    return R"({"loginDelayMs": 20, "answerDelayMs": 20,
  "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
                "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
                "permissions": ["AcceptChat", "TransChat", "InviteChat", "MonitorVisitorChat", "chatMonitor"]}],
  "departments": [{"departmentId": "g1", "departmentName": "售前组"}, {"departmentId": "g2", "departmentName": "售后组"}],
  "colleagues": [)"
        + colleagues + R"(],
  "sites": [{"siteId": "s1", "siteName": "官网"}],
  "events": [
)" + events
        + R"(],
  "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}
})";
}

struct OtherRowsCase
{
    const char* name;
    bool merchants;
    const char* view;
    // The table is sorted now and then as well.
    bool sorts;
};

void PrintTo(const OtherRowsCase& one, std::ostream* os)
{
    *os << one.name;
}

class RowsUnderTheHandOtherViewsProgram : public ::testing::TestWithParam<OtherRowsCase>
{
protected:
    QString Program()
    {
        return ProgramOfStyle(QStringLiteral("tv_client_rows_probe"), GetParam().merchants, &m_edition4);
    }

private:
    std::unique_ptr<Edition4ProgramDir> m_edition4;
};

TEST_P(RowsUnderTheHandOtherViewsProgram, NoPressActsOnARowThatMovedUnderIt)
{
    const QByteArray display = qgetenv("TV_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const QString program = Program();
    ASSERT_FALSE(program.isEmpty());
    const RowsProbeRun::Settings run = RowsProbeRun::FromEnvironment(12);
    const int presses = run.presses;
    const quint32 seed = run.seed;
    QProcessEnvironment extra = run.Extra(GetParam().view);
    extra.insert("TV_ROWS_MOVING", "0");
    extra.insert("TV_ROWS_SORTS", GetParam().sorts ? "1" : "0");
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(display, OtherViewsScenario(presses * 4 + 80), program, extra)) << "seed " << seed;
    RunningClient& client = running.Client();
    ASSERT_TRUE(RowsProbeRun::WaitUntilDone(client, presses)) << "seed " << seed << "\n"
                                                              << client.Errors().constData();

    const QString told = QString::fromUtf8(client.Errors());
    std::cout << Printable(LastTold(client.Errors(), QStringLiteral("rows probe: all done"))) << std::endl;
    // Presses the program sent on to the row aimed at, and what they were judged by: for the record.
    for (const QString& line : RowsProbeRun::Told(told, QStringLiteral("press moved ")))
        std::cout << Printable(line) << std::endl;
    EXPECT_EQ(Printable(RowsProbeRun::Told(told, QStringLiteral("press \\S+ .* wrong=1"))), "") << "seed " << seed;
    EXPECT_EQ(Printable(RowsProbeRun::Told(told, QStringLiteral("late "))), "") << "seed " << seed;
    RowsProbeRun::ExpectWaitsWithinBound(told, seed);
    // In the tree the row under the resting hand holds still.
    EXPECT_EQ(Printable(RowsProbeRun::Told(told, QStringLiteral("slid "))), "") << "seed " << seed;
    // The hand reached the view: presses that did nothing all along would
    // prove nothing.
    EXPECT_GT(RowsProbeRun::Told(told, QStringLiteral("press \\S+ .* took=1")).size(), 0) << "seed " << seed;
    if (HasFailure())
        std::cout << Printable(RowsProbeRun::Told(told, QString()).join(QLatin1Char('\n'))) << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Views, RowsUnderTheHandOtherViewsProgram,
                         ::testing::Values(OtherRowsCase{"MerchantsRecent", true, "recent", false},
                                           OtherRowsCase{"MerchantsMonitorChats", true, "monitorchats", true},
                                           OtherRowsCase{"MerchantsVisitorsSorted", true, "visitors", true},
                                           OtherRowsCase{"StandardTreeQueue", false, "queue", false},
                                           OtherRowsCase{"StandardTreeMonitored", false, "monitored", false},
                                           OtherRowsCase{"StandardTreeColleagues", false, "colleagues", false}),
                         [](const ::testing::TestParamInfo<OtherRowsCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
