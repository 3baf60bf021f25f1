// A click lands on the chat row the agent aimed at: in the real client of
// each window style, on the test X display, a hand inside the client
// (tv_client_pointer_probe) rests the real pointer on a chat row and clicks
// it with XTest 0, 50, 100 and 200 ms after a chat arrived or ended; the row
// clicked is always the one that was under the pointer before the change.
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ClientProgram;

const QString kPointerProbe = QStringLiteral("tv_client_pointer_probe");

// Visitors v1 to v12, each with a chat that opens, a first message and an end;
// and two notices for the corner: a service notice and a call-back request.
QByteArray PointerScenario()
{
    // The service notice stays until the agent acts on it, however long the
    // typing takes: the hand always has a notice to click.
    QByteArray events = R"({"name": "notice-pops", "type": "popMessage",
                            "data": {"title": "服务通知", "message": "今晚22:00至22:30系统例行维护。",
                                     "url": "http://127.0.0.1:9/notice", "closeable": "0"}},
                           {"name": "phone-rings", "type": "freePhone",
                            "data": {"phone": "0571-86001234", "title": "免费电话", "message": "访客请求回电"}},
)";
    for (int n = 1; n <= 12; ++n) {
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
                      "data": {"chatId": "c)" + id + R"(", "vid": "v)" + id + R"(", "closeType": "close"}})";
    }
    return AgentScenario(QStringList(), events);
}

struct PointerStyle
{
    const char* name;
    bool merchants;
};

void PrintTo(const PointerStyle& style, std::ostream* os)
{
    *os << style.name;
}

class ChatListsPointerProgram : public ::testing::TestWithParam<PointerStyle>
{
protected:
    // The probe of the style's programs' folder; empty when that folder could not be made.
    QString Program()
    {
        if (!GetParam().merchants)
            return TestSupport::BinDir() + QLatin1Char('/') + kPointerProbe;
        m_edition4 = std::make_unique<Edition4ProgramDir>(QStringList{QStringLiteral("ToviraClient_EP"), kPointerProbe});
        return m_edition4->IsValid() ? m_edition4->Program(kPointerProbe) : QString();
    }

private:
    std::unique_ptr<Edition4ProgramDir> m_edition4;
};

TEST_P(ChatListsPointerProgram, AClickOpensTheRowThatWasUnderThePointer)
{
    const QByteArray display = qgetenv("TV_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const QString program = Program();
    ASSERT_FALSE(program.isEmpty());
    const QStringList cases = {"arrival:0", "ending:0",   "arrival:50",  "ending:50",
                               "arrival:100", "ending:100", "arrival:200", "ending:200"};
    QProcessEnvironment extra;
    extra.insert("TV_POINTER_OPEN", "4");
    extra.insert("TV_POINTER_CASES", cases.join(QLatin1Char(',')));
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(display, PointerScenario(), program, extra));
    RunningClient& client = running.Client();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("pointer probe: all done"); }, 120000))
        << client.Errors().constData();

    const QString told = QString::fromUtf8(client.Errors());
    const QRegularExpression line(QStringLiteral("pointer probe: case (\\S+) aimed=(\\S*) opened=(\\S*)"));
    int seen = 0;
    for (auto it = line.globalMatch(told); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        ++seen;
        EXPECT_FALSE(match.captured(2).isEmpty()) << Printable(match.captured(0));
        EXPECT_EQ(match.captured(3), match.captured(2)) << Printable(match.captured(0));
    }
    EXPECT_EQ(seen, cases.size()) << client.Errors().constData();
}

// The agent types a reply while notices come up in the corner, then clicks
// one: every key lands in the send box, and the chat window stays the one
// new windows open over.
TEST_P(ChatListsPointerProgram, NoticesInTheCornerTakeNoKeysFromTheSendBox)
{
    const QByteArray display = qgetenv("TV_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const QString program = Program();
    ASSERT_FALSE(program.isEmpty());
    QProcessEnvironment extra;
    extra.insert("TV_POINTER_HAND", "notice");
    extra.insert("TV_POINTER_NOTICES", "notice-pops,phone-rings");
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(display, PointerScenario(), program, extra));
    RunningClient& client = running.Client();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("pointer probe: all done"); }, 120000))
        << client.Errors().constData();

    // What the hand saw after each stretch of typing (keys sent, characters in
    // the send box, the active window) and whether its click reached a notice.
    const QRegularExpression line(QStringLiteral(
        "pointer probe: (typed \\d+ box=\\S+ active=\\S+|clicked a notice|no click reached a notice|no notice to click)"));
    QStringList seen;
    for (auto it = line.globalMatch(QString::fromUtf8(client.Errors())); it.hasNext();)
        seen.append(it.next().captured(1));
    EXPECT_EQ(Printable(seen), Printable(QStringList{QStringLiteral("typed 10 box=10 active=frame"),
                                                     QStringLiteral("clicked a notice"),
                                                     QStringLiteral("typed 13 box=13 active=frame")}))
        << client.Errors().constData();
}

// Visitors arriving one by one on the company's site, "arrive-<k>" bringing "v<k>".
QByteArray CrowdScenario(int visitors)
{
    QByteArray events;
    for (int k = 0; k < visitors; ++k) {
        if (k > 0)
            events += ",\n";
        events += QStringLiteral(R"({"name": "arrive-%1", "type": "visitorArrive",)"
                                 R"( "data": {"vid": "v%1", "staticId": "s%1", "siteId": "s1", "status": "1"}})")
                      .arg(k)
                      .toUtf8();
    }
    // The agent may invite visitors.
    return AgentScenario({QStringLiteral("InviteChat")}, events);
}

// In the contact tree of editions 1 to 3, scrolled into a crowd of visitors,
// the hand double-clicks a visitor while more arrive above him: the service
// is asked to invite the visitor aimed at, whether the click comes while the
// tree holds the new rows for the resting pointer or after they went in.
TEST(ContactTreePointerProgram, ADoubleClickInvitesTheVisitorAimedAtWhileACrowdArrives)
{
    const QByteArray display = qgetenv("TV_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    // Past the tree's pause for a resting pointer (UIPointerHold::PauseMs)
    // the new rows go in under the pointer.
    const QStringList cases = {"0", "100", "2500", "4000"};
    const int first = 60;
    const int burst = 6;
    QProcessEnvironment extra;
    extra.insert("TV_POINTER_HAND", "tree");
    extra.insert("TV_POINTER_VISITORS", QString::number(first));
    extra.insert("TV_POINTER_BURST", QString::number(burst));
    extra.insert("TV_POINTER_CASES", cases.join(QLatin1Char(',')));
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(display, CrowdScenario(first + burst * cases.size()),
                              TestSupport::BinDir() + QLatin1Char('/') + kPointerProbe, extra));
    RunningClient& client = running.Client();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("pointer probe: all done"); }, 40000))
        << client.Errors().constData();

    const QRegularExpression line(
        QStringLiteral("pointer probe: case (\\S+) aimed=(\\S*) invited=(\\S*) double-clicked=(\\S*)"));
    int seen = 0;
    for (auto it = line.globalMatch(QString::fromUtf8(client.Errors())); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        ++seen;
        EXPECT_FALSE(match.captured(2).isEmpty()) << Printable(match.captured(0));
        EXPECT_EQ(Printable(match.captured(4)), Printable(match.captured(2))) << Printable(match.captured(0));
        EXPECT_EQ(Printable(match.captured(3)), Printable(match.captured(2))) << Printable(match.captured(0));
    }
    EXPECT_EQ(seen, cases.size()) << client.Errors().constData();
}

// In the contact tree of editions 1 to 3, after the agent chose a visitor, a
// right press below the rows opens no menu for that visitor; a right press on
// another visitor opens the menu for him.
TEST(ContactTreePointerProgram, ARightPressOpensTheMenuOfTheRowUnderThePointerOnly)
{
    const QByteArray display = qgetenv("TV_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const int visitors = 3;
    QProcessEnvironment extra;
    extra.insert("TV_POINTER_HAND", "treemenu");
    extra.insert("TV_POINTER_VISITORS", QString::number(visitors));
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(display, CrowdScenario(visitors), TestSupport::BinDir() + QLatin1Char('/') + kPointerProbe,
                              extra));
    RunningClient& client = running.Client();
    // Both cases wait within the suite's time limit (which the test time
    // factor does not stretch), so a probe that stalls is told with all it said.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("pointer probe: all done"); }, 20000))
        << client.Errors().constData();

    const QRegularExpression line(QStringLiteral("pointer probe: (case \\S+ aimed=\\S+ menu=\\S+)"));
    QStringList seen;
    for (auto it = line.globalMatch(QString::fromUtf8(client.Errors())); it.hasNext();)
        seen.append(it.next().captured(1));
    EXPECT_EQ(Printable(seen), Printable(QStringList{QStringLiteral("case beside aimed=- menu=-"),
                                                     QStringLiteral("case row aimed=v1 menu=v1")}))
        << client.Errors().constData();
}

INSTANTIATE_TEST_SUITE_P(Styles, ChatListsPointerProgram,
                         ::testing::Values(PointerStyle{"Standard", false}, PointerStyle{"Merchants", true}),
                         [](const ::testing::TestParamInfo<PointerStyle>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
