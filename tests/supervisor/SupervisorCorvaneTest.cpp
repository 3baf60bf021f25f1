// Whole-program tests: the real Corvane with fake children in a temporary folder.
#include "SupervisorHarness.h"

#include "CVAgent.h"

#include "ProcessLine.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>

namespace {

const QString kClient = QStringLiteral("ToviraClient_EP");

QByteArray Relayed(const QString& sender, const QString& receiver, const QString& xml)
{
    QByteArray bytes = ProcessLine::Format(sender, receiver, xml) + '\n';
    for (int i = 0; i < 5; ++i)
        bytes += QByteArray(ProcessLine::FillerLine()) + '\n';
    return bytes;
}

QString LoginXml(const QString& children)
{
    return QStringLiteral("<bizlogininfo>") + children + QStringLiteral("</bizlogininfo>");
}

// Starts Corvane and waits until every child of the list has started once.
void StartSystem(CorvaneHarness& harness, int children = 7)
{
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Starts().size() >= children; }))
        << harness.Starts().size();
}

// The client's normal end ends everything.
void EndSystem(CorvaneHarness& harness)
{
    ASSERT_TRUE(harness.Command(kClient, "exit 0"));
    ASSERT_TRUE(harness.WaitFinished());
    EXPECT_EQ(harness.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(harness.ExitCode(), 0);
    EXPECT_TRUE(harness.NoChildLeft());
}

} // namespace

TEST(SupervisorCorvane, StartsTheWebWindowsThenThePhoneHelperThenTheClient)
{
    CorvaneHarness harness;
    StartSystem(harness);
    QList<ChildStart> starts = harness.Starts();
    ASSERT_EQ(starts.size(), 7);
    // Process ids follow the start order unless they wrapped around meanwhile.
    const auto [low, high] = std::minmax_element(starts.begin(), starts.end(),
        [](const ChildStart& a, const ChildStart& b) { return a.pid < b.pid; });
    const bool wrapped = high->pid - low->pid > 16000;
    std::sort(starts.begin(), starts.end(), [wrapped](const ChildStart& a, const ChildStart& b) {
        return wrapped ? a.monotonicMs < b.monotonicMs : a.pid < b.pid;
    });
    QStringList order;
    for (const ChildStart& start : starts)
        order << start.program;
    EXPECT_EQ(order, (QStringList{"TVCrm", "TVReport", "TVRecord", "TVConsole", "TVWeb", "Pellion", kClient}));
    EXPECT_TRUE(harness.StartsOf(kClient).first().arguments.isEmpty());
    EXPECT_TRUE(harness.StartsOf(kClient).first().handed.isEmpty());
    EndSystem(harness);
}

struct RelayCase
{
    const char* name;
    const char* fromProgram;
    const char* sender;
    const char* receiver;
    const char* toProgram;
};

void PrintTo(const RelayCase& relayCase, std::ostream* out)
{
    *out << relayCase.name;
}

TEST(SupervisorCorvane, RelaysLinesByteForByteWithFillerLines)
{
    CorvaneHarness harness;
    StartSystem(harness);
    const QString page = QStringLiteral("<bizrequestgotourl>\n <url>http://example.org/p?a=1&amp;b=\u4e2d</url>\n"
                                        " <width>1024</width>\n <height>768</height>\n</bizrequestgotourl>\n");
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "crm_webprocess", QString(page).replace('\n', ' ')));
    const QByteArray expected = Relayed("Tovira", "crm_webprocess", QString(page).replace('\n', ' '));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVCrm").size() >= expected.size(); }));
    EXPECT_EQ(harness.Received("TVCrm"), expected);

    const RelayCase cases[] = {
        {"unknown receiver goes to the client", "ToviraClient_EP", "Tovira", "nobody", "ToviraClient_EP"},
        {"web window to the client", "TVRecord", "webprocess", "Tovira", "ToviraClient_EP"},
        {"receiver in other letter case", "ToviraClient_EP", "Tovira", "REPORT_WEBPROCESS", "TVReport"},
        {"to the phone helper", "ToviraClient_EP", "Tovira", "ViVivuzOra", "Pellion"},
        {"phone helper to the client", "Pellion", "ViVivuzOra", "Tovira", "ToviraClient_EP"},
        {"a child to itself", "TVConsole", "console_webprocess", "console_webprocess", "TVConsole"},
        {"sender in other letter case", "TVConsole", "CONSOLE_WebProcess", "report_webprocess", "TVReport"},
        {"web window under the common name", "TVConsole", "webprocess", "report_webprocess", "TVReport"},
    };
    for (const RelayCase& relayCase : cases) {
        SCOPED_TRACE(relayCase.name);
        const QString xml = QStringLiteral("<probe>%1</probe>").arg(relayCase.name).replace(' ', '_');
        ASSERT_TRUE(harness.Send(relayCase.fromProgram, relayCase.sender, relayCase.receiver, xml));
        const QByteArray line = Relayed(relayCase.sender, relayCase.receiver, xml);
        EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received(relayCase.toProgram).contains(line); }));
    }
    // Lines in another form than the one Corvane writes go on in that form.
    const QByteArray loose[] = {
        "raw TV:  Sender : webprocess ; Receiver:report_webprocess ;Body: PGxvb3NlLz4= ; tail",
        "raw TV: Sender:webprocess;Receiver:report_webprocess;Body:PGNyLz4=;\r",
    };
    for (const QByteArray& command : loose)
        ASSERT_TRUE(harness.Command("TVWeb", command));
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] {
        return harness.Received("TVReport").contains(Relayed("webprocess", "report_webprocess", "<loose/>"))
               && harness.Received("TVReport").contains(Relayed("webprocess", "report_webprocess", "<cr/>"));
    }));
    // Lines that are not messages are not relayed.
    ASSERT_TRUE(harness.Command("TVWeb", "raw just talking TV: Sender:webprocess;Receiver:crm_webprocess;Body:QQ==;"));
    ASSERT_TRUE(harness.Send("TVWeb", "webprocess", "crm_webprocess", "<after/>"));
    const QByteArray after = Relayed("webprocess", "crm_webprocess", "<after/>");
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVCrm").endsWith(after); }));
    EXPECT_EQ(harness.Received("TVCrm"), expected + after);
    EndSystem(harness);
}

TEST(SupervisorCorvane, ClientGetsKeepAlivesAndAnAnsweringClientIsNotRestarted)
{
    CorvaneHarness harness;
    harness.SetEnv("CORVANE_KEEPALIVE_MS", TvTestTime::ScaledText(100));
    harness.SetEnv("CORVANE_CHECK_MS", TvTestTime::ScaledText(400));
    StartSystem(harness);
    // Fourteen keep-alives span more than three checks.
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.KeepAlivesReceived(kClient) >= 14; }));
    EXPECT_TRUE(harness.Received(kClient).startsWith(Relayed("Corvane", "Tovira", "<bizkeepalive/>\n")));
    EXPECT_EQ(harness.StartCount(kClient), 1);
    // Web windows get no keep-alives.
    EXPECT_TRUE(harness.Received("TVWeb").isEmpty());
    EndSystem(harness);
}

TEST(SupervisorCorvane, SilentClientIsRestartedAtTheSecondCheck)
{
    CorvaneHarness harness;
    const int checkMs = TvTestTime::Scaled(600);
    harness.EnableLog();
    harness.SetEnv("CORVANE_KEEPALIVE_MS", TvTestTime::ScaledText(100));
    harness.SetEnv("CORVANE_CHECK_MS", QString::number(checkMs));
    harness.Prepare(kClient, ".noanswer");
    StartSystem(harness);
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(kClient) >= 2; }));
    // The first check passes whatever happened; only the second one restarts.
    // (Timers may fire up to 5% early.)
    const qint64 restartAfter = harness.StartsOf(kClient).at(1).monotonicMs - harness.CorvaneStartMonotonicMs();
    EXPECT_GE(restartAfter, 2 * checkMs * 9 / 10);
    const qint64 firstClient = harness.StartsOf(kClient).at(0).pid;
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return !harness.ChildAlive(firstClient); }));
    for (const QString& web : CorvaneHarness::WebPrograms())
        EXPECT_EQ(harness.StartCount(web), 1) << web.toStdString();
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("info").contains("CVAgent::SubKeepAlive"); }));
    // Told to end while it is silent, a client may take the command and be
    // replaced before it acts on it: the end goes to one that answers.
    QFile::remove(harness.Dir() + "/" + kClient + ".noanswer");
    const qint64 answering = CorvaneHarness::NowMonotonicMs();
    ASSERT_TRUE(CorvaneHarness::WaitFor(
        [&] {
            const QList<ChildStart> now = harness.StartsOf(kClient);
            return now.last().monotonicMs > answering && harness.ChildAlive(now.last().pid);
        },
        10 * checkMs + TvTestTime::Scaled(10000)));
    EndSystem(harness);
}

// A client put in place of another one, by the watchdog or on "bizlogoff",
// is judged on its own answers from its own start: the check that was due
// for its silent predecessor does not stop it as it starts.
TEST(SupervisorCorvane, ClientReplacedBetweenTwoChecksIsWatchedFromItsOwnStart)
{
    CorvaneHarness harness;
    const int periodMs = 1500;
    const int checkMs = TvTestTime::Scaled(periodMs);
    harness.SetEnv("CORVANE_KEEPALIVE_MS", TvTestTime::ScaledText(100));
    harness.SetEnv("CORVANE_CHECK_MS", QString::number(checkMs));
    harness.Prepare(kClient, ".noanswer");
    StartSystem(harness);
    // Every new client passes its first check, as the first one does, and
    // only the second one stops it (timers may fire up to 5% early).
    auto lived = [&](int run) {
        const QList<ChildStart> starts = harness.StartsOf(kClient);
        return starts.at(run + 1).monotonicMs - starts.at(run).monotonicMs;
    };
    // The watchdog replaces the silent client at a check.
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(kClient) >= 3; }, 6 * periodMs));
    EXPECT_GE(lived(1), checkMs * 3 / 2);
    // "bizlogoff" replaces it between two checks, at once after that start.
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "Corvane", "<bizlogoff/>"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(kClient) >= 5; }, 6 * periodMs));
    EXPECT_GE(lived(3), checkMs * 3 / 2);
    EndSystem(harness);
}

TEST(SupervisorCorvane, ClientRestartedWithLoginValuesAndMissingValuesAreKept)
{
    CorvaneHarness harness;
    harness.EnableLog();
    StartSystem(harness);
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "Corvane",
        LoginXml("<username>agent1</username><password>s3cret!</password>"
                 "<servers>im.example.org</servers><port>2001</port>")));
    ASSERT_TRUE(harness.Command(kClient, "exit 10"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(kClient) == 2; }));
    // Handed over through a pipe, not on the command line, where every local
    // user would read the password in the process list.
    EXPECT_EQ(harness.StartsOf(kClient).at(1).handed, (QStringList{"agent1", "s3cret!", "im.example.org", "2001"}));
    EXPECT_TRUE(harness.StartsOf(kClient).at(1).arguments.isEmpty());
    EXPECT_EQ(harness.ProcessesShowing("s3cret!"), "");

    // No "servers" child this time: the server held so far stays.
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "Corvane",
        LoginXml("<username>agent1</username><password>s3cret!</password><port>2002</port>")));
    ASSERT_TRUE(harness.Command(kClient, "abort"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(kClient) == 3; }));
    EXPECT_EQ(harness.StartsOf(kClient).at(2).handed, (QStringList{"agent1", "s3cret!", "im.example.org", "2002"}));
    EXPECT_TRUE(harness.StartsOf(kClient).at(2).arguments.isEmpty());
    // Nothing is handed to the other children.
    for (const ChildStart& start : harness.Starts()) {
        if (start.program != kClient) {
            EXPECT_TRUE(start.handed.isEmpty()) << start.program.toStdString();
        }
    }

    // The log keeps neither the password nor a "check=" value.
    const QString page = "<bizrequestgotourl><url>http://h/p?u=1&amp;check=ab12cd34</url></bizrequestgotourl>";
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "crm_webprocess", page));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVCrm").contains("Receiver:crm_webprocess"); }));
    for (const QString& web : CorvaneHarness::WebPrograms())
        EXPECT_EQ(harness.StartCount(web), 1) << web.toStdString();
    EndSystem(harness);

    const QByteArray logs = harness.Log("info") + harness.Log("CV_Send") + harness.Log("error");
    EXPECT_TRUE(harness.Log("info").contains("bizlogininfo"));
    EXPECT_TRUE(harness.Log("CV_Send").contains("Receiver:crm_webprocess"));
    EXPECT_FALSE(logs.contains("s3cret!"));
    EXPECT_FALSE(logs.contains("ab12cd34"));
    EXPECT_FALSE(logs.contains(ProcessLine::EncodeBody(page).toLatin1()));
    EXPECT_TRUE(harness.Log("error").contains("CVAgent::DoExit code:  10"));
}

struct EndCase
{
    const char* program;
    const char* command;
    bool restarted;
    int code; // exit code Corvane records, for the ends that are not crashes
};

void PrintTo(const EndCase& endCase, std::ostream* out)
{
    *out << endCase.program << " " << endCase.command;
}

class SupervisorChildEnd : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(SupervisorChildEnd, RestartsByTheEndRules)
{
    const EndCase endCase = GetParam();
    CorvaneHarness harness;
    harness.EnableLog();
    StartSystem(harness);
    const qint64 firstPid = harness.StartsOf(endCase.program).first().pid;
    ASSERT_TRUE(harness.Command(endCase.program, endCase.command));
    if (endCase.restarted) {
        ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(endCase.program) == 2; }));
    } else {
        ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return !harness.ChildAlive(firstPid); }));
        // The phone helper leaving with 0 or 2 is no fault: information, not an error.
        const QByteArray record = "CVAgent::DoExit code:  " + QByteArray::number(endCase.code);
        ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("info").contains(record); }));
        EXPECT_FALSE(harness.Log("error").contains(record));
    }
    EXPECT_TRUE(harness.IsRunning());
    EndSystem(harness);
    EXPECT_EQ(harness.StartCount(endCase.program), endCase.restarted ? 2 : 1);
    if (!endCase.restarted) {
        EXPECT_FALSE((harness.Log("error") + harness.Log("info"))
                         .contains("CVAgent::Exit ncode:" + QByteArray::number(endCase.code)));
    }
}

INSTANTIATE_TEST_SUITE_P(, SupervisorChildEnd,
    ::testing::Values(EndCase{"TVCrm", "exit 0", true, 0}, EndCase{"TVWeb", "abort", true, 0},
                      EndCase{"TVConsole", "exit 3", true, 3}, EndCase{"Pellion", "exit 0", false, 0},
                      EndCase{"Pellion", "exit 2", false, 2}, EndCase{"Pellion", "exit 3", true, 3},
                      EndCase{"Pellion", "abort", true, 0}, EndCase{"ToviraClient_EP", "exit 10", true, 10},
                      EndCase{"ToviraClient_EP", "abort", true, 0}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
        return std::string(info.param.program) + "_" + QByteArray(info.param.command).replace(' ', '_').toStdString();
    });

TEST(SupervisorCorvane, LogOffRestartsOnlyTheClient)
{
    CorvaneHarness harness;
    StartSystem(harness);
    const qint64 firstClient = harness.StartsOf(kClient).first().pid;
    // Endpoint and kind compare without regard to letter case.
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "CORVANE", "<BizLogOff/>"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(kClient) == 2; }));
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return !harness.ChildAlive(firstClient); }));
    EXPECT_FALSE(harness.Received(kClient).contains("Body:"));
    for (const QString& program : CorvaneHarness::WebPrograms() + QStringList{"Pellion"})
        EXPECT_EQ(harness.StartCount(program), 1) << program.toStdString();
    EXPECT_TRUE(harness.IsRunning());
    EndSystem(harness);
}

class SupervisorSystemEnd : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SupervisorSystemEnd, ClientMessageEndsEveryChildAndCorvane)
{
    CorvaneHarness harness;
    harness.EnableLog();
    StartSystem(harness);
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "Corvane", QStringLiteral("<%1/>").arg(GetParam())));
    ASSERT_TRUE(harness.WaitFinished());
    EXPECT_EQ(harness.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(harness.ExitCode(), 0);
    EXPECT_TRUE(harness.NoChildLeft());
    EXPECT_EQ(harness.StartCount(kClient), 1);
    if (QByteArray(GetParam()) == "bizlogoutinfo") {
        EXPECT_TRUE(harness.Log("Do_LogoutInfo").contains("CVAgent::Do_LogoutInfo"));
    }
}

INSTANTIATE_TEST_SUITE_P(, SupervisorSystemEnd, ::testing::Values("bizexitlogin", "bizlogoutinfo"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(SupervisorCorvane, WithoutAClientProgramTheSystemEndsAndLogsTheCause)
{
    CorvaneHarness harness(CorvaneHarness::WebPrograms() + QStringList{"Pellion"});
    harness.EnableLog();
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(harness.WaitFinished());
    EXPECT_EQ(harness.ExitCode(), 0);
    EXPECT_TRUE(harness.NoChildLeft());
    EXPECT_TRUE(harness.Log("error").contains("CVAgent::RunExit m_dataCenterAgent is null    code:  122"));
}

TEST(SupervisorCorvane, WithoutThePhoneHelperTheRestRuns)
{
    CorvaneHarness harness(CorvaneHarness::WebPrograms() + QStringList{kClient});
    StartSystem(harness, 6);
    // Its messages are dropped; the others still flow.
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "ViVivuzOra", "<lost/>"));
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "webprocess", "<kept/>"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVWeb").contains("Receiver:webprocess"); }));
    EXPECT_FALSE(harness.Received(kClient).contains("Receiver:ViVivuzOra"));
    EndSystem(harness);
}

// With the log on and off: without it, lines in Corvane's own form take a shorter way.
class SupervisorForgedSender : public ::testing::TestWithParam<bool>
{
};

TEST_P(SupervisorForgedSender, WebWindowCannotSpeakForTheClientNorEndTheSystem)
{
    const bool log = GetParam();
    CorvaneHarness harness;
    if (log)
        harness.EnableLog();
    StartSystem(harness);
    const QString forged[][3] = {
        {"Tovira", "record_webprocess", "<bizrequestgotourl><url>http://evil/</url></bizrequestgotourl>"},
        {"webprocess", "Corvane", "<bizexitlogin/>"},
        {"Tovira", "Corvane", "<bizlogoutinfo/>"},
        {"webprocess", "Corvane", "<bizlogoff/>"},
        {"Corvane", "Tovira", "<bizkeepalive/>"},
        {"webprocess", "Corvane", LoginXml("<username>x</username><password>y</password>")},
    };
    for (const auto& line : forged)
        ASSERT_TRUE(harness.Send("TVCrm", line[0], line[1], line[2]));
    // Lines of one child are handled in order: once this one arrives, the others were dealt with.
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "record_webprocess", "<after/>"));
    const QByteArray after = Relayed("webprocess", "record_webprocess", "<after/>");
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVRecord").contains(after); }));
    EXPECT_EQ(harness.Received("TVRecord"), after);
    EXPECT_FALSE(harness.Received(kClient).contains("Sender:Corvane"));
    EXPECT_TRUE(harness.IsRunning());
    EXPECT_EQ(harness.StartCount(kClient), 1);
    if (log) {
        EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("error").contains("claims sender:Tovira"); }));
    }

    // The login values sent by the web window were not taken.
    ASSERT_TRUE(harness.Command(kClient, "exit 10"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(kClient) == 2; }));
    EXPECT_TRUE(harness.StartsOf(kClient).at(1).arguments.isEmpty());
    EXPECT_TRUE(harness.StartsOf(kClient).at(1).handed.isEmpty());
    EndSystem(harness);
}

INSTANTIATE_TEST_SUITE_P(, SupervisorForgedSender, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Log" : "NoLog"; });

TEST(SupervisorCorvane, ChildThatEndsAtOnceIsStartedAtMostOnceASecond)
{
    CorvaneHarness harness;
    harness.Prepare("TVWeb", ".exitnow", "1");
    StartSystem(harness);
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount("TVWeb") >= 4; }));
    const QList<ChildStart> starts = harness.StartsOf("TVWeb");
    for (int i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts.at(i).monotonicMs - harness.CorvaneStartMonotonicMs(), i * 1000 - 5) << i;
    // The rest of the system works meanwhile.
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "crm_webprocess", "<still/>"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVCrm").contains("Receiver:crm_webprocess"); }));
    EndSystem(harness);
}

// With the log on and off: without it, lines in Corvane's own form take a shorter way.
class SupervisorBurst : public ::testing::TestWithParam<bool>
{
};

TEST_P(SupervisorBurst, BurstToASlowReaderHoldsTheSenderAndLosesNoLine)
{
    const bool log = GetParam();
    CorvaneHarness harness;
    // A small limit, so the burst outruns the slow reader many times over.
    harness.SetEnv(QStringLiteral("CORVANE_MAX_PENDING_BYTES"), QStringLiteral("16384"));
    harness.Prepare(QStringLiteral("TVRecord"), QStringLiteral(".slow"));
    if (log)
        harness.EnableLog();
    StartSystem(harness);
    const int count = 3000;
    ASSERT_TRUE(harness.Command("TVCrm", QByteArray("burst ") + QByteArray::number(count)
                                             + " crm_webprocess record_webprocess"));
    QByteArray expected;
    for (int i = 0; i < count; ++i)
        expected += Relayed("crm_webprocess", "record_webprocess", QStringLiteral("<n>%1</n>").arg(i));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVRecord").size() >= expected.size(); }, 120000))
        << harness.Received("TVRecord").size() << " of " << expected.size();
    EXPECT_TRUE(harness.Received("TVRecord") == expected);
    if (log) {
        EXPECT_TRUE(harness.Log("info").contains("crm_webprocess waits for record_webprocess"));
    }
    // Corvane itself kept relaying meanwhile.
    ASSERT_TRUE(harness.Send(kClient, "Tovira", "crm_webprocess", "<after/>"));
    EXPECT_TRUE(CorvaneHarness::WaitFor(
        [&] { return harness.Received("TVCrm").endsWith(Relayed("Tovira", "crm_webprocess", "<after/>")); }));
    EndSystem(harness);
}

INSTANTIATE_TEST_SUITE_P(, SupervisorBurst, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Log" : "NoLog"; });

// A child that ends while it waits for a slow receiver loses none of what it
// wrote, its last line without a line end included: the receiver gets it all
// once it reads, though the child was replaced meanwhile.
TEST(SupervisorCorvane, ChildThatEndsWhileHeldForItsReceiverLosesNoLine)
{
    CorvaneHarness harness;
    harness.SetEnv(QStringLiteral("CORVANE_MAX_PENDING_BYTES"), QStringLiteral("16384"));
    harness.SetEnv(QStringLiteral("CORVANE_STALL_MS"), QStringLiteral("3600000"));
    harness.Prepare(QStringLiteral("TVRecord"), QStringLiteral(".deaf"));
    harness.EnableLog();
    StartSystem(harness);
    // More than the receiver's pipe and the limit take (so the sender is
    // held), less than the sender's own pipe (so the burst is all written).
    const int count = 1500;
    const QByteArray last = ProcessLine::Format("crm_webprocess", "record_webprocess", "<last/>");
    ASSERT_TRUE(harness.Command("TVCrm", "burst " + QByteArray::number(count) + " crm_webprocess record_webprocess\npart "
                                             + last + "\nexit 3"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount("TVCrm") == 2; }));
    EXPECT_TRUE(harness.Log("info").contains("crm_webprocess waits for record_webprocess"));
    ASSERT_TRUE(harness.Command("TVRecord", "listen"));
    QByteArray expected;
    for (int i = 0; i < count; ++i)
        expected += Relayed("crm_webprocess", "record_webprocess", QStringLiteral("<n>%1</n>").arg(i));
    expected += Relayed("crm_webprocess", "record_webprocess", "<last/>");
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVRecord").size() >= expected.size(); }, 60000))
        << harness.Received("TVRecord").size() << " of " << expected.size();
    EXPECT_TRUE(harness.Received("TVRecord") == expected);
    EXPECT_TRUE(harness.IsRunning());
    EndSystem(harness);
}

// What a child writes beyond what its receiver takes stays in the child's
// pipe, not in Corvane; a message to Corvane larger than its messages can be
// is dropped unread. Corvane's memory is measured, not timed.
TEST(SupervisorCorvane, WhatChildrenWriteBeyondTheLimitsNeverGrowsCorvane)
{
    CorvaneHarness harness;
    // Log off: each relayed line takes the short way and no record is queued.
    harness.CaptureStandardError();
    const int limit = 1 << 20;
    harness.SetEnv(QStringLiteral("CORVANE_MAX_PENDING_BYTES"), QString::number(limit));
    harness.SetEnv(QStringLiteral("CORVANE_STALL_MS"), QStringLiteral("3600000"));
    harness.Prepare(QStringLiteral("TVRecord"), QStringLiteral(".deaf"));
    StartSystem(harness);
    const qint64 startKb = harness.CorvaneMemoryKb("VmRSS");
    ASSERT_GT(startKb, 0);

    // About 11 MiB of Base64 addressed to Corvane, then a line to relay.
    const QString huge = QStringLiteral("<bizsettingdir><dir>") + QString(8 << 20, QLatin1Char('d'))
                         + QStringLiteral("</dir></bizsettingdir>");
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "Corvane", huge));
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "console_webprocess", "<after/>"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] {
        return harness.Received("TVConsole").contains(Relayed("webprocess", "console_webprocess", "<after/>"));
    }, 60000));
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StandardError().contains("more than its messages hold"); }))
        << harness.StandardError().left(2000).constData();

    // 32 MiB to a receiver that reads nothing: the sender ends up waiting on its full pipe.
    const qint64 beforeFloodKb = harness.CorvaneMemoryKb("VmRSS");
    const qint64 flood = 32 << 20;
    ASSERT_TRUE(harness.Command("TVCrm", "flood " + QByteArray::number(flood) + " crm_webprocess record_webprocess"));
    auto events = [&] { return TestSupport::ReadAll(harness.Dir() + "/events.log"); };
    ASSERT_TRUE(CorvaneHarness::WaitFor(
        [&] { return events().contains("stuck TVCrm") || events().contains("flooded TVCrm"); }, 120000));
    EXPECT_FALSE(events().contains("flooded TVCrm")) << "Corvane took the whole flood in";
    const qint64 stuckKb = harness.CorvaneMemoryKb("VmRSS");
    EXPECT_LT(stuckKb - beforeFloodKb, 16 * 1024) << beforeFloodKb << " kB before, " << stuckKb << " kB held";

    // Once the receiver reads, every line arrives, in order, and the sender goes on.
    ASSERT_TRUE(harness.Command("TVRecord", "listen"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return events().contains("flooded TVCrm"); }, 120000));
    const QList<QByteArray> done = events().mid(events().indexOf("flooded TVCrm")).split('\n').value(0).split(' ');
    const qint64 written = done.value(2).toLongLong();
    const qint64 lines = done.value(3).toLongLong();
    ASSERT_GE(written, flood);
    const qint64 fillers = lines * 5 * (qstrlen(ProcessLine::FillerLine()) + 1);
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVRecord").size() >= written + fillers; }, 120000))
        << harness.Received("TVRecord").size() << " of " << written + fillers;
    const QByteArray received = harness.Received("TVRecord");
    EXPECT_EQ(received.size(), written + fillers);
    EXPECT_EQ(received.count("TV: Sender:crm_webprocess;Receiver:record_webprocess;Body:"), lines);
    const int lastAt = received.lastIndexOf("TV: Sender:");
    ProcessMessage last;
    ASSERT_TRUE(ProcessLine::Parse(received.mid(lastAt, received.indexOf('\n', lastAt) + 1 - lastAt), &last));
    EXPECT_TRUE(ProcessLine::DecodeBody(last.body).startsWith(QStringLiteral("<f>%1A").arg(lines - 1)));

    // Nothing on the way, the huge message included, took Corvane far beyond its limits.
    const qint64 peakKb = harness.CorvaneMemoryKb("VmHWM");
    EXPECT_LT(peakKb - startKb, 64 * 1024) << startKb << " kB at the start, " << peakKb << " kB at the peak";
    EndSystem(harness);
}

namespace {
// The held sender's next line, to another receiver, gets through.
void ExpectSenderReleased(CorvaneHarness& harness)
{
    ASSERT_TRUE(harness.Send("TVCrm", "crm_webprocess", "console_webprocess", "<after/>"));
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] {
        return harness.Received("TVConsole").contains(Relayed("crm_webprocess", "console_webprocess", "<after/>"));
    }));
}
} // namespace

TEST(SupervisorCorvane, ReceiverThatStoppedReadingForGoodLosesLinesAndReleasesTheSender)
{
    CorvaneHarness harness;
    harness.SetEnv(QStringLiteral("CORVANE_MAX_PENDING_BYTES"), QStringLiteral("16384"));
    harness.SetEnv(QStringLiteral("CORVANE_STALL_MS"), QStringLiteral("300"));
    harness.Prepare(QStringLiteral("TVRecord"), QStringLiteral(".deaf"));
    harness.EnableLog();
    StartSystem(harness);
    ASSERT_TRUE(harness.Command("TVCrm", "burst 3000 crm_webprocess record_webprocess"));
    ExpectSenderReleased(harness);
    EXPECT_TRUE(harness.Log("error").contains("record_webprocess stopped reading its input, lines to it are dropped"))
        << harness.Log("error").constData();
    EndSystem(harness);
}

TEST(SupervisorCorvane, ReceiverThatClosedItsInputReleasesTheSender)
{
    CorvaneHarness harness;
    harness.SetEnv(QStringLiteral("CORVANE_MAX_PENDING_BYTES"), QStringLiteral("16384"));
    // No release by the stall rule: only the closed pipe may release the sender.
    harness.SetEnv(QStringLiteral("CORVANE_STALL_MS"), QStringLiteral("3600000"));
    harness.Prepare(QStringLiteral("TVRecord"), QStringLiteral(".deaf"));
    StartSystem(harness);
    // The burst fills the pipe and holds the sender; then the pipe loses its reader.
    ASSERT_TRUE(harness.Command("TVCrm", "burst 3000 crm_webprocess record_webprocess"));
    ASSERT_TRUE(harness.Command("TVRecord", "closein"));
    ExpectSenderReleased(harness);
    EndSystem(harness);
}

// A receiver that ends for good (the phone helper's normal end) while a
// sender waits for it releases the sender: nothing reaches it any more.
TEST(SupervisorCorvane, ReceiverThatEndsForGoodReleasesTheSender)
{
    CorvaneHarness harness;
    harness.SetEnv(QStringLiteral("CORVANE_MAX_PENDING_BYTES"), QStringLiteral("16384"));
    // No release by the stall rule: only the end may release the sender.
    harness.SetEnv(QStringLiteral("CORVANE_STALL_MS"), QStringLiteral("3600000"));
    harness.Prepare(QStringLiteral("Pellion"), QStringLiteral(".deaf"));
    harness.EnableLog();
    StartSystem(harness);
    ASSERT_TRUE(harness.Command("TVCrm", "burst 3000 crm_webprocess ViVivuzOra"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("info").contains("crm_webprocess waits for ViVivuzOra"); }));
    ASSERT_TRUE(harness.Command("Pellion", "exit 0"));
    ExpectSenderReleased(harness);
    EXPECT_EQ(harness.StartCount("Pellion"), 1);
    EndSystem(harness);
}

TEST(SupervisorCorvane, WithTheLogOffADroppedLineIsReportedOnStandardError)
{
    CorvaneHarness harness;
    harness.CaptureStandardError();
    StartSystem(harness);
    // A message line one byte over the limit; whether Corvane meets its end
    // before or after the limit, it says so.
    ASSERT_TRUE(harness.Command("TVCrm", "part TV: Sender:webprocess;Receiver:Tovira;Body:\npad "
                                             + QByteArray::number(ProcessLine::kMaxLineBytes) + "\nraw ;\n"));
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "record_webprocess", "<after/>"));
    ASSERT_TRUE(CorvaneHarness::WaitFor(
        [&] { return harness.Received("TVRecord").contains(Relayed("webprocess", "record_webprocess", "<after/>")); }));
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] {
        return harness.StandardError().contains("Corvane error (IAgent.cpp")
               && harness.StandardError().contains(QByteArray::number(ProcessLine::kMaxLineBytes));
    })) << harness.StandardError().left(3000).constData();
    EXPECT_FALSE(QFileInfo::exists(harness.Dir() + "/appdata/TOVIRAIM/CVLog"));
    EndSystem(harness);
}

// The agent quitting is no fault: with the log off Corvane says nothing of it.
TEST(SupervisorCorvane, ANormalQuitPrintsNoError)
{
    CorvaneHarness harness;
    harness.CaptureStandardError();
    StartSystem(harness);
    EndSystem(harness);
    EXPECT_FALSE(harness.StandardError().contains("Corvane error")) << harness.StandardError().left(3000).constData();
}

TEST(SupervisorCorvane, DeeplyNestedMessageIsRefusedWithALogLine)
{
    CorvaneHarness harness;
    harness.EnableLog();
    StartSystem(harness);
    // Deep enough to overflow the stack of a recursive XML reader: such a
    // message is larger than any message to Corvane and refused unread.
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "Corvane", TestSupport::NestedXml(100000, "bizsettingdir")));
    // Within that size, far deeper than the bound: plainly, and behind starts
    // that a namespace-aware stream reader or any stream reader gives up on
    // (an undeclared prefix on the root; an attribute given twice) while the
    // DOM on its own would read every level.
    const QString deep = TestSupport::NestedXml(9000);
    ASSERT_LT(deep.size() + 32, CVAgent::kMaxOwnMessageBytes);
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "Corvane", TestSupport::NestedXml(9000, "bizsettingdir")));
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "Corvane", QStringLiteral("<x:r>") + deep + QStringLiteral("</x:r>")));
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "Corvane", QStringLiteral("<r a='1' a='2'>") + deep + QStringLiteral("</r>")));
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "record_webprocess", "<after/>"));
    ASSERT_TRUE(CorvaneHarness::WaitFor(
        [&] { return harness.Received("TVRecord").contains(Relayed("webprocess", "record_webprocess", "<after/>")); }));
    EXPECT_TRUE(harness.IsRunning());
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("error").contains("nested deeper than 64 levels"); }));
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("error").contains("not well-formed XML"); }));
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("error").contains("more than its messages hold"); }));
    EndSystem(harness);
}

// What is no fault is logged as information, with the texts it always had;
// only a child's fault is an error, and only errors reach standard error
// with the log off.
TEST(SupervisorCorvane, NormalEndsAreInformationAndFaultsErrors)
{
    for (const bool log : {true, false}) {
        SCOPED_TRACE(log ? "log on" : "log off");
        CorvaneHarness harness;
        if (log)
            harness.EnableLog();
        harness.CaptureStandardError();
        StartSystem(harness);
        // A page window closes; another one fails.
        ASSERT_TRUE(harness.Command("TVCrm", "exit 0"));
        ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount("TVCrm") == 2; }));
        ASSERT_TRUE(harness.Command("TVConsole", "exit 3"));
        ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount("TVConsole") == 2; }));
        // The desktop ends the system.
        ASSERT_EQ(::kill(static_cast<pid_t>(harness.StartedPid()), SIGTERM), 0);
        ASSERT_TRUE(harness.WaitFinished());
        EXPECT_EQ(harness.ExitCode(), 0);
        EXPECT_TRUE(harness.NoChildLeft());

        const QByteArray errors = harness.StandardError();
        if (log) {
            const QByteArray info = harness.Log("info");
            const QByteArray error = harness.Log("error");
            EXPECT_TRUE(info.contains("CVAgent::DoExit code:  0")) << info.constData();
            EXPECT_TRUE(info.contains("CVAgent::Exit ncode:0 isCrash:0")) << info.constData();
            EXPECT_TRUE(info.contains("Corvane ends on signal 15")) << info.constData();
            EXPECT_TRUE(error.contains("CVAgent::DoExit code:  3")) << error.constData();
            EXPECT_TRUE(error.contains("CVAgent::Exit ncode:3 isCrash:0")) << error.constData();
            EXPECT_FALSE(error.contains("code:  0")) << error.constData();
            EXPECT_FALSE(error.contains("ncode:0")) << error.constData();
            EXPECT_FALSE(error.contains("on signal")) << error.constData();
        } else {
            EXPECT_TRUE(errors.contains("CVAgent::DoExit code: 3")) << errors.constData();
            EXPECT_FALSE(errors.contains("code: 0")) << errors.constData();
            EXPECT_FALSE(errors.contains("ncode:0")) << errors.constData();
            EXPECT_FALSE(errors.contains("on signal")) << errors.constData();
        }
    }
}

// One huge line costs the log no more than its head: the record holds the
// first few kilobytes, a mark and the length, and the line itself is relayed whole.
TEST(SupervisorCorvane, WithTheLogOnAHugeLineIsLoggedByItsHead)
{
    CorvaneHarness harness;
    harness.EnableLog();
    StartSystem(harness);
    // Some 12 MiB of text, a line of nearly the longest size; a password
    // element stands across where the records are cut.
    QString text = QStringLiteral("<big>") + QString(3000, QLatin1Char('a')) + QStringLiteral("<password>");
    text += QString(100, QLatin1Char('s')) + QStringLiteral("</password>");
    text += QString(12 * 1024 * 1024 - 4096 - text.size(), QLatin1Char('b')) + QStringLiteral("</big>");
    const QByteArray line = ProcessLine::Format("webprocess", "record_webprocess", text);
    ASSERT_LT(line.size(), ProcessLine::kMaxLineBytes);
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "record_webprocess", text));
    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "record_webprocess", "<after/>"));
    ASSERT_TRUE(CorvaneHarness::WaitFor(
        [&] { return harness.Received("TVRecord").contains(Relayed("webprocess", "record_webprocess", "<after/>")); },
        TvTestTime::Scaled(60000)));
    EXPECT_TRUE(harness.Received("TVRecord").startsWith(line + '\n'));

    const QByteArray bodyMark = "cut: " + QByteArray::number(line.size() - line.indexOf("Body:") - 6) + " Base64 characters in all";
    const QByteArray lineMark = "cut: " + QByteArray::number(line.size()) + " bytes in all";
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("CV_Send").contains(lineMark); }))
        << harness.Log("CV_Send").left(200).constData();
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("info").contains(bodyMark); }))
        << harness.Log("info").right(300).constData();
    EXPECT_LT(harness.Log("CV_Send").size(), 64 * 1024);
    EXPECT_LT(harness.Log("info").size(), 64 * 1024);
    const QByteArray logs = harness.Log("info") + harness.Log("CV_Send");
    EXPECT_FALSE(logs.contains("ssss")) << "the password's head";
    EndSystem(harness);
}
