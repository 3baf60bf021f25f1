// A header sort in edition 4's visitor monitor keeps the agent's selection on
// his visitor: in the real client on the test X display, a hand inside it
// (tv_client_pointer_probe) clicks a visitor's row with the real pointer,
// clicks a column header, then 邀请 in the row the table shows selected; the
// service is asked to invite the visitor he selected.
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace ClientProgram;

const QString kSortProbe = QStringLiteral("tv_client_pointer_probe");

// Three browsing visitors whose names sort against their arrival: "arrive-<k>"
// brings "v<k>".
QByteArray SortScenario()
{
    const char* names[] = {"Bo", "Al", "Cy"};
    QByteArray events;
    for (int k = 0; k < 3; ++k) {
        if (k > 0)
            events += ",\n";
        events += QStringLiteral(R"({"name": "arrive-%1", "type": "visitorArrive",)"
                                 R"( "data": {"vid": "v%1", "staticId": "s%1", "siteId": "s1", "status": "1",)"
                                 R"( "visitorName": "%2"}})")
                      .arg(k)
                      .arg(QLatin1String(names[k]))
                      .toUtf8();
    }
    return AgentScenario({QStringLiteral("InviteChat")}, events);
}

struct SortCase
{
    const char* name;
    int clicks; // on the "访客" header: ascending first (greatest name first), then descending
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonitorSortProgram : public ::testing::TestWithParam<SortCase>
{
};

TEST_P(MonitorSortProgram, TheSelectedRowsButtonsInviteTheVisitorTheAgentSelectedBeforeTheSort)
{
    const QByteArray display = qgetenv("TV_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    Edition4ProgramDir edition4({QStringLiteral("ToviraClient_EP"), kSortProbe});
    ASSERT_TRUE(edition4.IsValid());
    QProcessEnvironment extra;
    extra.insert("TV_POINTER_HAND", "sort");
    extra.insert("TV_POINTER_VISITORS", "3");
    extra.insert("TV_POINTER_SORT", "1");
    extra.insert("TV_POINTER_CLICKS", QString::number(GetParam().clicks));
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(display, SortScenario(), edition4.Program(kSortProbe), extra));
    RunningClient& client = running.Client();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("pointer probe: all done"); }, 120000))
        << client.Errors().constData();

    const QRegularExpression line(
        QStringLiteral("pointer probe: case sort aimed=(\\S+) selected=(\\S+) current=(\\S+) invited=(\\S+)"));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(client.Errors()));
    ASSERT_TRUE(match.hasMatch()) << client.Errors().constData();
    // The first row clicked is the first to arrive, "Bo", whom either order moves.
    EXPECT_EQ(Printable(match.captured(1)), "v0");
    EXPECT_EQ(Printable(match.captured(2)), "v0") << Printable(match.captured(0));
    EXPECT_EQ(Printable(match.captured(3)), "v0") << Printable(match.captured(0));
    EXPECT_EQ(Printable(match.captured(4)), "v0") << Printable(match.captured(0));
}

INSTANTIATE_TEST_SUITE_P(Orders, MonitorSortProgram,
                         ::testing::Values(SortCase{"Ascending", 1}, SortCase{"Descending", 2}),
                         [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

} // namespace
