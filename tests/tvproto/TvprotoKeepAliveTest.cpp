/*
 * Runs tvproto_keepalive_probe as a child process and checks which input lines it answers on
 * standard output. Tests write lines to its standard input, most of them through Send, and collect
 * complete output lines with ReadLines, which they compare with kAnswer. Each test gets a new
 * process and a temporary directory.
 */
#include "ProcessLine.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const QByteArray kAnswer = "TV: Sender:Tovira;Receiver:Corvane;Body:PGJpemtlZXBhbGl2ZS8+Cg==;";

class KeepAliveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The probe's application data goes to the temporary directory, and the scenario path
        // names a file that the fixture does not create there.
        env.insert(QStringLiteral("APPDATA"), m_home.path());
        env.insert(QStringLiteral("TVPROTO_SCENARIO"), m_home.path() + QStringLiteral("/none.json"));
        m_probe.setProcessEnvironment(env);
        // Keeps error output apart, so that log text cannot slip in between the answer lines.
        m_probe.setProcessChannelMode(QProcess::SeparateChannels);
        m_probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tvproto_keepalive_probe"),
                      QStringList());
        ASSERT_TRUE(m_probe.waitForStarted(TvTestTime::Scaled(5000)));
    }
    void TearDown() override
    {
        // Closing the input gives the probe an end of file and 200 ms to leave by itself; after
        // that it is killed, so no process outlasts the test.
        m_probe.closeWriteChannel();
        if (!m_probe.waitForFinished(200)) {
            m_probe.kill();
            m_probe.waitForFinished(TvTestTime::Scaled(5000));
        }
    }

    void Send(const QString& sender, const QString& xml)
    {
        m_probe.write(ProcessLine::Format(sender, QStringLiteral("Tovira"), xml) + '\n');
    }

    // Lines of standard output until the wanted count arrived or the wait ran out.
    QList<QByteArray> ReadLines(int wanted, int timeoutMs)
    {
        QList<QByteArray> lines;
        // The timeout applies to each wait, not to the whole call, and starts again whenever
        // output arrives. Lines already buffered are taken before the first wait, and an
        // incomplete line stays until its newline comes. On a timeout fewer lines than wanted come
        // back.
        QSignalSpy ready(&m_probe, &QProcess::readyReadStandardOutput);
        while (lines.size() < wanted) {
            while (m_probe.canReadLine())
                lines.append(m_probe.readLine().trimmed());
            if (lines.size() >= wanted || !ready.wait(TvTestTime::Scaled(timeoutMs)))
                break;
        }
        return lines;
    }

    // Declared before the process, so the directory is removed only after the process object is
    // gone.
    QTemporaryDir m_home;
    QProcess m_probe;
};

TEST_F(KeepAliveTest, AnswersTheSupervisorsKeepAliveWithTheExactLine)
{
    Send(QStringLiteral("Corvane"), QStringLiteral("<bizkeepalive/>\n"));
    const QList<QByteArray> lines = ReadLines(1, 5000);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0), kAnswer);
}

TEST_F(KeepAliveTest, AnswersOnlyKeepAlivesFromCorvane)
{
    for (int i = 0; i < 5; ++i)
        m_probe.write(QByteArray(ProcessLine::FillerLine()) + '\n');
    Send(QStringLiteral("webprocess"), QStringLiteral("<bizkeepalive/>\n"));
    Send(QStringLiteral("Corvane"), QStringLiteral("<bizlogoff/>\n"));
    m_probe.write("TV: not a message line\n");
    // 2 << 20 is 2,097,152 bytes on a single line. The probe must get past it and still answer the
    // lines that follow.
    m_probe.write("TV: Sender:Corvane;" + QByteArray(2 << 20, 'x') + "\n");
    // The mixed-case spelling counts as a keep-alive too: this one and the two plain ones at the
    // end make the three expected answers.
    Send(QStringLiteral("Corvane"), QStringLiteral("<BizKeepAlive/>\n"));
    Send(QStringLiteral("Corvane"), QStringLiteral("not xml"));
    Send(QStringLiteral("Corvane"), QStringLiteral("<bizkeepalive/>\n"));
    Send(QStringLiteral("Corvane"), QStringLiteral("<bizkeepalive/>\n"));

    // Output is in order: any line written for the other input would stand
    // among these three.
    const QList<QByteArray> lines = ReadLines(3, 5000);
    ASSERT_EQ(lines.size(), 3);
    for (const QByteArray& line : lines)
        EXPECT_EQ(line, kAnswer);
}

} // namespace
