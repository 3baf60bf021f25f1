#pragma once

#include "SupervisorHarnessProcess.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <string>

// One start of a fake child, as it recorded it in events.log.
struct ChildStart
{
    QString program;
    qint64 pid = 0;
    qint64 monotonicMs = 0;
    QStringList arguments;
    // The login values handed to it through a pipe (LoginHandover).
    QStringList handed;
    // When it ended by its planned lifetime (<name>.lives), or -1.
    qint64 plannedEndMs = -1;
};

// Runs the real Corvane in a temporary folder beside fake children (one
// program linked under each child's name) and reads what they recorded.
class CorvaneHarness
{
public:
    // The programs to put beside Corvane; a missing one cannot be started.
    explicit CorvaneHarness(const QStringList& programs = AllPrograms());
    ~CorvaneHarness();

    static QStringList AllPrograms();
    static QStringList WebPrograms();

    QString Dir() const { return m_dir.path(); }
    void SetEnv(const QString& key, const QString& value) { m_env.insert(key, value); }
    // Writes the switch file that turns Corvane's log on.
    void EnableLog();
    // Corvane's standard error goes to a file, read by StandardError, instead of the test's.
    void CaptureStandardError() { m_captureErrors = true; }
    QByteArray StandardError() const;
    // A file next to a child that it reads at start (".exitnow", ".noanswer").
    void Prepare(const QString& program, const QString& suffix, const QByteArray& content = QByteArray());

    // Loads the fork fault library into Corvane (ForkFault.cpp); it hits
    // nothing until PlanForkFaults gives it actions.
    void HitForkedChildren();
    // The actions for Corvane's next forks, one each ("0us", "5ms", "stop").
    bool PlanForkFaults(const QByteArray& plan);
    // One fork that was hit: its action, the child's pid and when.
    struct ForkFault
    {
        QByteArray action;
        qint64 pid = 0;
        qint64 monotonicMs = 0;
    };
    QList<ForkFault> ForkFaultsDone() const;
    // Lets a child stopped by "stop" go on once it is continued (SIGCONT).
    bool LetStoppedChildrenGo();

    bool Start();
    // Starts a copy of the real Launcher in the folder, which starts Corvane.
    bool StartThroughLauncher();
    // The scenario of the client's protocol stand-in: the account 8001
    // ("demo8001" unless given) and the given timed events (JSON objects,
    // comma-separated). Written again, it stands for the server's new state.
    bool UseClientScenario(const QByteArray& events = QByteArray(), const QByteArray& password = "demo8001");
    // A saved account 8001 that logs in by itself.
    bool SaveAutoLoginAccount();
    // Pids of the running (not zombie) processes started as the program path.
    static QList<qint64> ProcessesOf(const QString& programPath);
    // Every running process whose program lies in the folder.
    static QList<qint64> ProcessesUnder(const QString& folder);
    // The arguments a running process was started with, its program left out.
    static QStringList ArgumentsOf(qint64 pid);
    // Every process of the folder (Corvane and its children) whose command
    // line or environment holds the text, a line "<pid> <program> cmdline|environ"
    // each; the test's own variable (given by name) is left out.
    std::string ProcessesShowing(const QByteArray& text, const QByteArray& testVariable = QByteArray()) const;
    // Kills the program's process and returns the pid of the one Corvane
    // starts instead, or 0.
    static qint64 KillAndWaitForRestart(const QString& programPath, qint64 first);
    // Process id of the harness's running Corvane, or 0.
    qint64 CorvanePid() const;
    // A size in kB of Corvane's /proc status ("VmRSS", "VmHWM"), or -1.
    qint64 CorvaneMemoryKb(const char* field) const;
    // Process id of what Start or StartThroughLauncher started.
    qint64 StartedPid() const { return m_corvane.processId(); }
    bool IsRunning() const { return m_corvane.state() != QProcess::NotRunning; }
    bool WaitFinished(int timeoutMs = 15000);
    int ExitCode() const { return m_corvane.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return m_corvane.exitStatus(); }
    qint64 CorvaneStartMonotonicMs() const { return m_startedAt; }

    QList<ChildStart> Starts() const;
    QList<ChildStart> StartsOf(const QString& program) const;
    int StartCount(const QString& program) const { return StartsOf(program).size(); }
    // Everything the child (all its runs) read on its standard input.
    QByteArray Received(const QString& program) const;
    int KeepAlivesReceived(const QString& program) const;

    // Hands the child a command once it has taken the previous one.
    bool Command(const QString& program, const QByteArray& command);
    bool Send(const QString& program, const QString& sender, const QString& receiver, const QString& xml);

    // Corvane's log file of the type ("info", "error", "CV_Send", ...).
    QByteArray Log(const QString& type) const;
    // What the sanitizer reported in Corvane and its children so far. Corvane
    // reads a child's standard error as its message channel and drops what
    // is not a message, so the reports go to files of the folder instead.
    QByteArray SanitizerReports() const;
    // True once no child started in this folder is running any more.
    bool NoChildLeft(int timeoutMs = 10000) const;

    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 15000);
    static qint64 NowMonotonicMs();

    // The process runs and is one of this folder's children.
    bool ChildAlive(qint64 pid) const;

private:
    void RouteSanitizerReports();
    static QList<qint64> ProcessesWhere(const std::function<bool(const QByteArray&)>& programMatches);

    QTemporaryDir m_dir;
    HarnessProcess m_corvane;
    QProcessEnvironment m_env;
    qint64 m_startedAt = 0;
    bool m_captureErrors = false;
};
