/*
 * Runs the built web programs as child processes and checks them from outside, through their
 * pipes, their environment and a local HTTP server. RunningWebProgram starts a program, collects
 * its two output streams separately and kills it when the test ends. The last test spawns its
 * program by hand instead, because it has to close the reading end of the output pipe while the
 * program still writes.
 */
#include <gtest/gtest.h>

#include "ProcessLine.h"
#include "TestSupport.h"
#include "WebTestHttpServer.h"
#include "TvTestTime.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kWebKeepAliveLine = "TV: Sender:webprocess;Receiver:Corvane;Body:PGJpemtlZXBhbGl2ZS8+Cg==;";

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
        // Both readers are connected before the start, so no early output is missed.
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this]() { m_output += m_process.readAllStandardOutput(); });
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this]() { m_errors += m_process.readAllStandardError(); });
        m_process.start(TestSupport::BinDir() + "/" + name, QStringList());
    }
    ~RunningWebProgram()
    {
        m_process.kill();
        m_process.waitForFinished(TvTestTime::Scaled(5000));
    }

    bool Started() { return m_process.waitForStarted(TvTestTime::Scaled(10000)); }
    QProcess& Process() { return m_process; }
    int KeepAliveLines() const
    {
        // Counts over all output so far, so the number never falls. A line must match in full; a
        // half-received last line does not count.
        int count = 0;
        for (const QByteArray& line : m_output.split('\n'))
            count += line == kWebKeepAliveLine ? 1 : 0;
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
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return program.KeepAliveLines() >= 1; }, 10000)) << program.Output().constData();

    // The end of its input ends only the reader: the keep-alive goes on.
    program.Process().closeWriteChannel();
    // Two more lines are needed, since one may have been written before the close and still be on
    // its way: with 1 counted here, the test waits for 3.
    const int before = program.KeepAliveLines();
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return program.KeepAliveLines() >= before + 2; }, 10000));
    EXPECT_EQ(program.Process().state(), QProcess::Running);
}

TEST(WebProgram, PageRequestOnStdinLoadsThePage)
{
    WebTestHttpServer server;
    ASSERT_TRUE(server.Listen());
    server.Route("/console", WebTestHttpServer::Html("<html><head><title>c</title></head></html>"));

    RunningWebProgram program("TVConsole");
    ASSERT_TRUE(program.Started());
    // Escapes the & between the two query values, without which the XML would not be well formed.
    const QString xml = QStringLiteral("<bizrequestgotourl>\n <url>%1</url>\n <width>1024</width>\n"
                                       " <height>768</height>\n</bizrequestgotourl>\n")
                            .arg(server.Url("/console?userName=a&check=secret").toHtmlEscaped());
    QByteArray input = "Test: Message Pump Message Pump\n";
    input += ProcessLine::Format("Tovira", "console_webprocess", xml) + "\n";
    input += "Test: Message Pump Message Pump\n";
    program.Process().write(input);
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return server.CountFor("/console") == 1; }, 15000));
    // Its debug line keeps the address's check value out of the log.
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return program.Errors().contains("RevProtocol:"); }, 10000));
    // Shows that the address was logged at all; without this the check for the absent value would
    // also pass on a log that lacks the address.
    EXPECT_TRUE(program.Errors().contains("check=***")) << program.Errors().constData();
    EXPECT_FALSE(program.Errors().contains("secret"));
}

TEST(WebProgram, KeepsRunningWhenItsOutputIsGone)
{
    // Its output is a pipe that the test closes after the first line.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child runs these actions in the order added: the write end must be copied to standard
    // output before it is closed.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The child's inherited read end has to go too: while it is open the pipe still has a reader,
    // and writes would not fail once the test closes its own end.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const QByteArray program = QFile::encodeName(TestSupport::BinDir() + "/TVRecord");
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    QByteArrayList envStrings{"TV_WEB_KEEPALIVE_MS=100", "QT_QPA_PLATFORM=offscreen"};
    // The inherited entries follow the test's two, so a lookup that takes the first match finds
    // the test's values.
    for (const QString& entry : QProcess::systemEnvironment())
        envStrings << entry.toLocal8Bit();
    std::vector<char*> envp;
    for (QByteArray& entry : envStrings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    ASSERT_EQ(spawned, 0);

    char first[16] = {};
    // Blocks until the program writes. The test has closed its own write end, so a program that
    // exits silently gives 0 here and not an endless wait.
    EXPECT_GT(::read(fds[0], first, sizeof(first)), 0);
    ::close(fds[0]);
    int status = 0;
    // Ten keep-alive periods into the closed pipe.
    EXPECT_FALSE(TvTestTime::WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 1000))
        << "ended with signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}
