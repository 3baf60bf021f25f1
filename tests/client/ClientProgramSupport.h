#pragma once

// Starting the real client for the whole-program tests.

#include "Edition4ProgramDir.h"
#include "ProcessLine.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QProcess>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <unistd.h>

// Xlib's display, declared here so its macros stay out of Qt's headers.
struct _XDisplay;

namespace ClientProgram {

// A string as a check compares it: a failure prints it as text (GoogleTest
// prints Qt's strings as the bytes of the object).
inline std::string Printable(const QString& text)
{
    return text.toStdString();
}
inline std::string Printable(const QStringList& texts)
{
    return texts.join(QStringLiteral(" | ")).toStdString();
}

// Where the first sanitizer report (a leak, a bad access, undefined
// behaviour) starts in a program's error output, or -1.
int SanitizerReportAt(const QByteArray& errors);

// The real client with the shipped demo scenario, in a home of its own.
class RunningClient
{
public:
    // program: the client binary to start, by default the one beside the tests.
    explicit RunningClient(const QProcessEnvironment& extra = QProcessEnvironment(),
                           const QString& program = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("APPDATA", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.path() + "/config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("TVPROTO_SCENARIO");
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_output += m_process.readAllStandardOutput(); });
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_errors += m_process.readAllStandardError(); });
        m_process.start(program.isEmpty() ? TestSupport::BinDir() + "/ToviraClient_EP" : program, QStringList());
    }
    // The sanitizer tree ends every client as the agent quits, so the leak
    // check at its exit runs; the release tree kills what is left.
    ~RunningClient()
    {
        if (kLeakChecked) {
            EXPECT_TRUE(End());
        } else if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(TvTestTime::Scaled(5000));
        }
    }

    // Ends the client the agent's way (SIGTERM takes the quit's route), once:
    // a failure when it does not end within 30 s, ends with another code than
    // 0, or printed a sanitizer report at any time.
    ::testing::AssertionResult End()
    {
        if (m_ended)
            return ::testing::AssertionSuccess();
        m_ended = true;
        if (m_process.state() == QProcess::Starting)
            m_process.waitForStarted(TvTestTime::Scaled(10000));
        bool ranToEnd = true;
        bool ended = false;
        if (m_process.state() == QProcess::Running) {
            ended = true;
            m_process.terminate();
            if (!m_process.waitForFinished(TvTestTime::Scaled(30000))) {
                ranToEnd = false;
                m_process.kill();
                m_process.waitForFinished(TvTestTime::Scaled(5000));
            }
        }
        m_output += m_process.readAllStandardOutput();
        m_errors += m_process.readAllStandardError();
        const int report = SanitizerReportAt(m_errors);
        if (report >= 0)
            return ::testing::AssertionFailure() << "the client printed a sanitizer report:\n"
                                                 << m_errors.mid(report, 8000).constData();
        if (!ranToEnd)
            return ::testing::AssertionFailure() << "no end within 30 s of SIGTERM:\n"
                                                 << m_errors.right(2000).constData();
        if (ended && m_process.exitStatus() != QProcess::NormalExit)
            return ::testing::AssertionFailure() << "ended by a signal, not on the quit's route:\n"
                                                 << m_errors.right(2000).constData();
        // A client the test ended otherwise (a crash it caused on purpose, a
        // kill) is that test's to judge.
        if (m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() != 0)
            return ::testing::AssertionFailure() << "ended with code " << m_process.exitCode() << ":\n"
                                                 << m_errors.right(2000).constData();
        return ::testing::AssertionSuccess();
    }

    // Whether this tree's programs check their leaks at exit.
    static constexpr bool LeakChecked() { return kLeakChecked; }
    bool Started() { return m_process.waitForStarted(TvTestTime::Scaled(10000)); }
    QProcess& Process() { return m_process; }
    QByteArray Output() const { return m_output; }
    QByteArray Errors() const { return m_errors; }
    void SendKeepAlive()
    {
        m_process.write(ProcessLine::Format("Corvane", "Tovira", "<bizkeepalive/>\n") + '\n');
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kLeakChecked = true;
#else
    static constexpr bool kLeakChecked = false;
#endif
#else
    static constexpr bool kLeakChecked = false;
#endif

    QTemporaryDir m_home;
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
    bool m_ended = false;
};

// The program to start in a window style: the one beside the tests, or for
// edition 4 its link in a program folder of that edition, which edition4
// keeps for as long as the test runs; empty when that folder cannot be made.
inline QString ProgramOfStyle(const QString& name, bool merchants, std::unique_ptr<Edition4ProgramDir>* edition4)
{
    if (!merchants)
        return TestSupport::BinDir() + QLatin1Char('/') + name;
    *edition4 = std::make_unique<Edition4ProgramDir>(QStringList{QStringLiteral("ToviraClient_EP"), name});
    return (*edition4)->IsValid() ? (*edition4)->Program(name) : QString();
}

// What a hand inside the client told last of one thing: the text after prefix
// on the last line of its error output that holds prefix, or empty.
QString LastTold(const QByteArray& errors, const QString& prefix);

// Puts the real pointer in the screen's lower right corner, away from the
// client's lists, before a client starts.
void ParkPointer(const QByteArray& display);

// What a child needs to run on the test X display (sanitizer options kept,
// leak checking with them); the pointer is parked first. For an empty name,
// what it needs to run offscreen, touching no display.
QProcessEnvironment DisplayEnvironment(const QByteArray& display);

// The demo account 8001 saved for an automatic login in the application-data folder.
bool SaveAutoLogin(const QString& appData);

// The client on the test display and a scenario, with the demo account 8001
// saved for an automatic login in its application-data folder.
bool AutoLoginOnDisplay(const QString& appData, const QString& scenario, const QByteArray& display,
                        QProcessEnvironment* env);

// A scenario of the stand-in for the demo agent 8001 with these rights, these
// events (the items of the "events" list) and, when answered, an answer "200"
// to every command.
QByteArray AgentScenario(const QStringList& permissions = QStringList(), const QByteArray& events = QByteArray(),
                         bool answered = true);
// The shipped demo scenario on a quicker clock: the events of its first half
// minute come five times sooner, the later ones only when the hand fires them,
// and the service's web side takes a free port.
QByteArray DemoScenario();
// The scenario with its timed events that many times as fast, and the login
// and every answer after 20 ms.
QByteArray SpedUp(QJsonObject scenario, int times);
// A visitor's chat "c<number>" that opens at 1.5 s ("opens") and the visitor's
// message in it at 2 s ("writes").
QByteArray VisitorChatEvents(const QString& number, const QString& message);

// The client started on the test X display with a scenario and logged in
// automatically, its data and the scenario in a folder of its own.
class ClientOnDisplay
{
public:
    // display: the test X display, or empty for a client offscreen, which
    // leaves every display alone; program: the client binary to start, by
    // default the one beside the tests; extra: variables on top of the
    // display's and the scenario's.
    ::testing::AssertionResult Start(const QByteArray& display, const QByteArray& scenario,
                                     const QString& program = QString(),
                                     const QProcessEnvironment& extra = QProcessEnvironment())
    {
        if (!m_data.isValid())
            return ::testing::AssertionFailure() << "no data folder";
        const QString scenarioFile = m_data.path() + "/scenario.json";
        if (!TestSupport::WriteAll(scenarioFile, scenario))
            return ::testing::AssertionFailure() << "scenario not written";
        QProcessEnvironment env;
        if (!AutoLoginOnDisplay(m_data.path(), scenarioFile, display, &env))
            return ::testing::AssertionFailure() << "login not saved";
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        m_client = std::make_unique<RunningClient>(env, program);
        if (!m_client->Started())
            return ::testing::AssertionFailure() << "client not started";
        return ::testing::AssertionSuccess();
    }

    RunningClient& Client() { return *m_client; }
    QString DataPath() const { return m_data.path(); }

private:
    QTemporaryDir m_data;
    std::unique_ptr<RunningClient> m_client;
};

// A page window program of the programs' folder (by its name there) on the
// test X display, fed the lines its supervisor would send it.
class PageWindowProgram
{
public:
    PageWindowProgram(const QString& name, const QByteArray& display);
    ~PageWindowProgram();
    PageWindowProgram(const PageWindowProgram&) = delete;
    PageWindowProgram& operator=(const PageWindowProgram&) = delete;

    bool Started() { return m_process.waitForStarted(TvTestTime::Scaled(10000)); }
    void Send(const QByteArray& line) { m_process.write(line + '\n'); }

private:
    QProcess m_process;
};

// A connection to the test X display, closed at the latest with the object.
class TestDisplay
{
public:
    explicit TestDisplay(const QByteArray& name);
    ~TestDisplay() { Close(); }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    _XDisplay* Get() const { return m_display; }
    void Close();

private:
    _XDisplay* m_display = nullptr;
};

// What the X server shows of the window (an Xlib Window id).
QImage WindowPicture(_XDisplay* display, unsigned long window);
// The window's picture once it shows more than colours distinct colours on
// every step-th pixel (a window just shown may not have painted yet, the
// more so on a loaded machine), or the last one taken after timeoutMs.
QImage PaintedWindowPicture(_XDisplay* display, unsigned long window, int step, int colours, int timeoutMs);
// The window of that title once it is shown, or 0.
unsigned long WaitForShownWindow(_XDisplay* display, const QByteArray& title, int timeoutMs);

} // namespace ClientProgram
