#include <gtest/gtest.h>

#include "ProcessLine.h"
#include "TestSupport.h"
#include "WebTestHttpServer.h"

#include <QProcess>
#include <QTest>

namespace {

const QByteArray kKeepAliveLine = "TV: Sender:webprocess;Receiver:Corvane;Body:PGJpemtlZXBhbGl2ZS8+Cg==;";

// The real program under one of the names the supervisor uses.
class RunningWebProgram
{
public:
    explicit RunningWebProgram(const QString& name)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TV_WEB_KEEPALIVE_MS", "200");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this]() { m_output += m_process.readAllStandardOutput(); });
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this]() { m_errors += m_process.readAllStandardError(); });
        m_process.start(TestSupport::BinDir() + "/" + name, QStringList());
    }
    ~RunningWebProgram()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool Started() { return m_process.waitForStarted(10000); }
    QProcess& Process() { return m_process; }
    int KeepAliveLines() const
    {
        int count = 0;
        for (const QByteArray& line : m_output.split('\n'))
            count += line == kKeepAliveLine ? 1 : 0;
        return count;
    }
    QByteArray Output() const { return m_output; }
    QByteArray Errors() const { return m_errors; }

private:
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

} // namespace

TEST(WebProgram, SendsKeepAliveToSupervisorWithStdinOpenAndAfterItCloses)
{
    RunningWebProgram program("TVWeb");
    ASSERT_TRUE(program.Started());
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.KeepAliveLines() >= 1; }, 10000)) << program.Output().constData();

    // The end of its input ends only the reader: the keep-alive goes on.
    program.Process().closeWriteChannel();
    const int before = program.KeepAliveLines();
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.KeepAliveLines() >= before + 2; }, 10000));
    EXPECT_EQ(program.Process().state(), QProcess::Running);
}

TEST(WebProgram, PageRequestOnStdinLoadsThePage)
{
    WebTestHttpServer server;
    ASSERT_TRUE(server.Listen());
    server.Route("/console", WebTestHttpServer::Html("<html><head><title>c</title></head></html>"));

    RunningWebProgram program("TVConsole");
    ASSERT_TRUE(program.Started());
    const QString xml = QStringLiteral("<bizrequestgotourl>\n <url>%1</url>\n <width>1024</width>\n"
                                       " <height>768</height>\n</bizrequestgotourl>\n")
                            .arg(server.Url("/console?userName=a&check=secret").toHtmlEscaped());
    QByteArray input = "Test: Message Pump Message Pump\n";
    input += ProcessLine::Format("Tovira", "console_webprocess", xml) + "\n";
    input += "Test: Message Pump Message Pump\n";
    program.Process().write(input);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.CountFor("/console") == 1; }, 15000));
    // Its debug line keeps the address's check value out of the log.
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.Errors().contains("RevProtocol:"); }, 10000));
    EXPECT_TRUE(program.Errors().contains("check=***")) << program.Errors().constData();
    EXPECT_FALSE(program.Errors().contains("secret"));
}
