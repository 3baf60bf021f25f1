// Children that need the X display, when the display goes away and comes
// back: while it is away they fail at each start and wait ever longer; once
// it answers again, Corvane starts those that wait at once instead of
// letting their pause run out.
#include "SupervisorHarness.h"

#include "TestSupport.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>

namespace {

// A display of the test's own that it can take away and give back under the same name.
class PrivateXvfb
{
public:
    ~PrivateXvfb() { Stop(); }

    // The first start takes a free display far above those people and test
    // pools use; later ones take the same one again.
    bool Start()
    {
        if (!m_name.isEmpty())
            return StartOn(m_name);
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int number = 2000 + int((QCoreApplication::applicationPid() * 7 + attempt * 131) % 20000);
            if (StartOn(":" + QString::number(number)))
                return true;
        }
        return false;
    }

    void Stop()
    {
        if (!m_server || m_server->state() == QProcess::NotRunning)
            return;
        m_server->terminate();
        if (!m_server->waitForFinished(TvTestTime::Scaled(10000))) {
            m_server->kill();
            m_server->waitForFinished(TvTestTime::Scaled(10000));
        }
    }

    QString Name() const { return m_name; }

private:
    bool StartOn(const QString& name)
    {
        m_server = std::make_unique<QProcess>();
        m_server->setProgram(QStandardPaths::findExecutable("Xvfb"));
        m_server->setArguments({name, "-screen", "0", "640x480x24", "-nolisten", "tcp", "-displayfd", "1"});
        m_server->setStandardErrorFile(QProcess::nullDevice());
        m_server->start();
        // The server writes its number once it takes connections, or ends
        // when the display is taken.
        QByteArray told;
        CorvaneHarness::WaitFor([&] {
            m_server->waitForReadyRead(50);
            told += m_server->readAllStandardOutput();
            return told.contains('\n') || m_server->state() == QProcess::NotRunning;
        }, TvTestTime::Scaled(20000));
        if (":" + QString::fromLatin1(told.trimmed()) != name) {
            Stop();
            return false;
        }
        m_name = name;
        return true;
    }

    std::unique_ptr<QProcess> m_server;
    QString m_name;
};

// The name Corvane's log gives each child program.
QString EndpointOf(const QString& program)
{
    static const QMap<QString, QString> names = {
        {"TVCrm", "crm_webprocess"},       {"TVReport", "report_webprocess"}, {"TVRecord", "record_webprocess"},
        {"TVConsole", "console_webprocess"}, {"TVWeb", "webprocess"},       {"Pellion", "ViVivuzOra"},
        {"ToviraClient_EP", "Tovira"}};
    return names.value(program, program);
}

// The pause Corvane's log gave the program's latest failed start, or -1.
int LatestPause(const QByteArray& errors, const QString& program)
{
    const QRegularExpression step("CVAgent::DoExit " + EndpointOf(program) + " failed \\d+ ms after its start, \\d+ times in a "
                                  "row: started again (?:in (\\d+) ms|at least)");
    int pause = -1;
    auto matches = step.globalMatch(QString::fromUtf8(errors));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        pause = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
    }
    return pause;
}

} // namespace

TEST(SupervisorDisplay, ChildrenWaitingForTheDisplayStartOnceItAnswersAgain)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    PrivateXvfb display;
    ASSERT_TRUE(display.Start()) << "no display of the test's own";

    const QStringList programs = CorvaneHarness::AllPrograms();
    CorvaneHarness harness;
    harness.SetEnv("DISPLAY", display.Name());
    // Pauses that grow up to minutes: only the display's return cuts them short.
    harness.SetEnv("CORVANE_LONGEST_PAUSE_MS", QString::number(TvTestTime::Scaled(600000)));
    harness.EnableLog();
    for (const QString& program : programs)
        harness.Prepare(program, ".display");
    ASSERT_TRUE(harness.Start());
    auto eventsLog = [&harness] { return TestSupport::ReadAll(harness.Dir() + "/events.log"); };
    auto count = [&](const QByteArray& word) {
        int n = 0;
        for (const QString& program : programs)
            n += eventsLog().count(word + ' ' + program.toUtf8() + ' ') > 0 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return count("display") == programs.size(); }, TvTestTime::Scaled(20000)))
        << eventsLog().constData();

    // The display goes: every child loses it, fails at each start and waits
    // longer each time, until each waits for a pause it cannot wait out here.
    display.Stop();
    const int longWait = TvTestTime::Scaled(4000);
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] {
        const QByteArray errors = harness.Log("error");
        for (const QString& program : programs) {
            if (LatestPause(errors, program) < longWait)
                return false;
        }
        return true;
    }, TvTestTime::Scaled(60000))) << harness.Log("error").constData();
    const QByteArray info = harness.Log("info");
    for (const QString& program : programs) {
        EXPECT_TRUE(info.contains("the display " + display.Name().toUtf8() + " does not answer: " + EndpointOf(program).toUtf8()
                                  + " starts as soon as it does"))
            << program.toStdString() << "\n" << info.constData();
    }
    // Looked at often enough that a display back is used within two seconds.
    const QRegularExpressionMatch period =
        QRegularExpression("looked at every (\\d+) ms").match(QString::fromUtf8(info));
    ASSERT_TRUE(period.hasMatch()) << info.constData();
    EXPECT_LE(period.captured(1).toInt(), 2000);

    // It comes back: each waiting child starts at once and reaches it.
    const int seenBefore = eventsLog().size();
    ASSERT_TRUE(display.Start()) << "the display's name was taken meanwhile";
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] {
        const QByteArray after = eventsLog().mid(seenBefore);
        for (const QString& program : programs) {
            if (!after.contains("display " + program.toUtf8() + ' '))
                return false;
        }
        return true;
    }, TvTestTime::Scaled(30000))) << eventsLog().mid(seenBefore).constData();
    // Each was started by the display's return, before its pause ended (on
    // Corvane's own clock), once only.
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] {
        return harness.Log("info").count("answers again") >= programs.size();
    })) << harness.Log("info").constData();
    const QString back = QString::fromUtf8(harness.Log("info"));
    for (const QString& program : programs) {
        const QRegularExpressionMatch cut =
            QRegularExpression("the display " + QRegularExpression::escape(display.Name()) + " answers again: "
                               + EndpointOf(program) + " starts (\\d+) ms before its pause ends")
                .match(back);
        ASSERT_TRUE(cut.hasMatch()) << program.toStdString() << "\n" << back.toStdString();
        EXPECT_GT(cut.captured(1).toInt(), 0) << program.toStdString();
        EXPECT_EQ(eventsLog().mid(seenBefore).count("start " + program.toUtf8() + ' '), 1) << program.toStdString();
        EXPECT_TRUE(harness.ChildAlive(harness.StartsOf(program).last().pid)) << program.toStdString();
    }

    ASSERT_TRUE(harness.Command("ToviraClient_EP", "exit 0"));
    ASSERT_TRUE(harness.WaitFinished());
    EXPECT_EQ(harness.ExitCode(), 0);
    EXPECT_TRUE(harness.NoChildLeft());
}
