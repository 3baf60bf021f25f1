// The real web-page window program under the real Corvane, with a fake client.
#include <gtest/gtest.h>

#include "SupervisorHarness.h"
#include "TestSupport.h"
#include "WebTestHttpServer.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/types.h>

namespace {

// Ids of the running processes started from this folder under this name.
QList<qint64> ProcessesOf(const QString& programPath)
{
    QList<qint64> pids;
    const QByteArray prefix = QFile::encodeName(programPath) + '\0';
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QByteArray stat = TestSupport::ReadAll("/proc/" + entry + "/stat");
        const int close = stat.lastIndexOf(')');
        if (close < 0 || close + 2 >= stat.size() || stat.at(close + 2) == 'Z')
            continue;
        if (TestSupport::ReadAll("/proc/" + entry + "/cmdline").startsWith(prefix))
            pids << pid;
    }
    return pids;
}

// Ends, by id, the web windows that the supervisor left behind.
class WebWindowsCleanup
{
public:
    void Watch(const QString& programPath) { m_programPath = programPath; }
    ~WebWindowsCleanup()
    {
        if (m_programPath.isEmpty())
            return;
        for (qint64 pid : ProcessesOf(m_programPath))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }

private:
    QString m_programPath;
};

QString PageRequest(const QString& url)
{
    // The fake client takes the whole message on one line.
    return QStringLiteral("<bizrequestgotourl> <url>%1</url> <width>1024</width> <height>768</height> "
                          "</bizrequestgotourl>")
        .arg(url.toHtmlEscaped());
}

} // namespace

TEST(WebWithCorvane, ClientRequestShowsThePageAndAKilledWindowIsStartedAgain)
{
    WebTestHttpServer server;
    ASSERT_TRUE(server.Listen());
    server.Route("/page", WebTestHttpServer::Html("<html><head><title>p</title></head></html>"));

    WebWindowsCleanup cleanup; // outlives the harness, which ends Corvane first
    CorvaneHarness harness({"TVCrm", "TVReport", "TVRecord", "TVConsole", "Pellion", "ToviraClient_EP"});
    const QString web = harness.Dir() + "/TVWeb";
    ASSERT_TRUE(QFile::link(TestSupport::BinDir() + "/ToviraWebBrowser", web));
    cleanup.Watch(web);
    harness.SetEnv("QT_QPA_PLATFORM", "offscreen");
    harness.SetEnv("TV_WEB_KEEPALIVE_MS", "200");
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return ProcessesOf(web).size() == 1; }));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount("ToviraClient_EP") == 1; }));

    ASSERT_TRUE(harness.Send("ToviraClient_EP", "Tovira", "webprocess", PageRequest(server.Url("/page?n=1"))));
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return server.CountFor("/page") == 1; }));

    const qint64 first = ProcessesOf(web).value(0);
    ASSERT_EQ(::kill(static_cast<pid_t>(first), SIGKILL), 0);
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] {
        const QList<qint64> now = ProcessesOf(web);
        return now.size() == 1 && now.first() != first;
    }));

    // The new window serves the next request.
    ASSERT_TRUE(harness.Send("ToviraClient_EP", "Tovira", "webprocess", PageRequest(server.Url("/page?n=2"))));
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return server.CountFor("/page") == 2; }));
}
