/*
 * Runs Corvane in a temporary folder, steers it and its children through environment variables and
 * small files there, and learns what happened from files and /proc. A test sets variables, switch
 * files and fault plans first, then calls Start or StartThroughLauncher, which hand m_env to the
 * new process; later changes to m_env do not reach what already runs. From then on Command and
 * PlanForkFaults act through files, while Starts, Received, Log and ForkFaultsDone read the folder
 * afresh on each call. Process lookups compare argument 0 with paths in the folder, which keeps
 * harnesses apart. The destructor ends the processes before the folder goes.
 */
#include "SupervisorHarness.h"

#include "ProcessLine.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <time.h>

namespace {
// KeepAlivesReceived counts this text byte for byte, line end included, so a line still being
// written is not counted and any change in the message's form brings the count to 0.
const char kKeepAliveLine[] = "TV: Sender:Corvane;Receiver:Tovira;Body:PGJpemtlZXBhbGl2ZS8+Cg==;\n";
}

CorvaneHarness::CorvaneHarness(const QStringList& programs)
    : m_env(QProcessEnvironment::systemEnvironment())
{
    // Corvane finds its children beside its own file, so it is copied, not linked.
    QFile::copy(TestSupport::BinDir() + "/Corvane", Dir() + "/Corvane");
    for (const QString& program : programs)
        QFile::link(QStringLiteral(CORVANE_FAKE_CHILD), Dir() + "/" + program);
    QDir(Dir()).mkpath("appdata");
    // Log, EnableLog and SaveAutoLoginAccount build their paths below this same folder, so the
    // value must change together with them.
    m_env.insert("APPDATA", Dir() + "/appdata");
    // Long periods unless a test asks for short ones.
    m_env.insert("CORVANE_KEEPALIVE_MS", "60000");
    m_env.insert("CORVANE_CHECK_MS", "600000");
    // Like the periods above, only a default: a SetEnv before the start replaces it.
    m_env.insert("CORVANE_START_WAIT_MS", TvTestTime::ScaledText(10000));
}

// Corvane goes first because it starts ended children again; killing the children before it would
// only bring up new ones.
CorvaneHarness::~CorvaneHarness()
{
    // Every Corvane of the folder, not the first found: while it starts a
    // child, the child has Corvane's command line until its exec.
    for (qint64 corvane : ProcessesOf(Dir() + "/Corvane"))
        ::kill(static_cast<pid_t>(corvane), SIGKILL);
    // After StartThroughLauncher this process is the Launcher, which the loop over Corvane's path
    // does not reach.
    if (IsRunning()) {
        m_corvane.kill();
        m_corvane.waitForFinished(TvTestTime::Scaled(5000));
    }
    for (const ChildStart& start : Starts()) {
        if (ChildAlive(start.pid))
            ::kill(static_cast<pid_t>(start.pid), SIGKILL);
    }
    // Whatever else runs from the folder (a client Corvane started again just
    // before it went) would hold the test's output open after it ends.
    WaitFor([this] {
        // Listed anew on each poll, so a process that appears after one round is killed in the
        // next. The wait ends early only when a listing comes back empty.
        const QList<qint64> left = ProcessesUnder(Dir());
        for (qint64 pid : left)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        return left.isEmpty();
    }, 5000);
    // Read after the processes are gone, so that their last reports are in, and before m_dir's own
    // destructor removes the folder.
    const QByteArray reports = SanitizerReports();
    if (!reports.isEmpty())
        std::fprintf(stderr, "%s", reports.constData());
}

QStringList CorvaneHarness::AllPrograms()
{
    // A name added here is linked into the folder by default, and SupervisorHarnessEndTest then
    // waits for exactly one recorded start per name.
    return WebPrograms() + QStringList{"Pellion", "ToviraClient_EP"};
}

QStringList CorvaneHarness::WebPrograms()
{
    return {"TVCrm", "TVReport", "TVRecord", "TVConsole", "TVWeb"};
}

void CorvaneHarness::EnableLog()
{
    const QString folder = Dir() + "/appdata/TOVIRAIM/corvane";
    QDir().mkpath(folder);
    TestSupport::WriteAll(folder + "/Logconfig.log", "1");
}

void CorvaneHarness::Prepare(const QString& program, const QString& suffix, const QByteArray& content)
{
    TestSupport::WriteAll(Dir() + "/" + program + suffix, content);
}

QByteArray CorvaneHarness::StandardError() const
{
    return TestSupport::ReadAll(Dir() + "/corvane.err");
}

// Has to come before the start, since both the preload and the plan's path travel in the
// environment.
void CorvaneHarness::HitForkedChildren()
{
    const QString preload = m_env.value("LD_PRELOAD");
    // The fault library goes in front and an earlier preload is kept behind it: "a.so" becomes the
    // fault library, a space, then "a.so".
    m_env.insert("LD_PRELOAD", QStringLiteral(CORVANE_FORK_FAULT) + (preload.isEmpty() ? QString() : " " + preload));
    // A sanitizer runtime is then no longer the first library loaded.
    const QString asan = m_env.value("ASAN_OPTIONS");
    // Options are joined by colons: "detect_leaks=1" becomes
    // "detect_leaks=1:verify_asan_link_order=0". The variable is set even if it was empty before,
    // so RouteSanitizerReports will then add its log path too.
    m_env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "verify_asan_link_order=0");
    m_env.insert("TV_FORK_FAULT_PLAN", Dir() + "/forkfault.plan");
    TestSupport::WriteAll(Dir() + "/forkfault.plan", QByteArray());
}

bool CorvaneHarness::LetStoppedChildrenGo()
{
    return TestSupport::WriteAll(Dir() + "/forkfault.plan.go", QByteArray());
}

bool CorvaneHarness::PlanForkFaults(const QByteArray& plan)
{
    const QString path = Dir() + "/forkfault.plan";
    // The plan is written aside and renamed into place, so a reader meets the old plan or the
    // whole new one. The system's rename replaces an existing file; QFile::rename would refuse,
    // and the plan file exists since HitForkedChildren.
    return TestSupport::WriteAll(path + ".staged", plan) && ::rename(QFile::encodeName(path + ".staged").constData(),
                                                                      QFile::encodeName(path).constData()) == 0;
}

QList<CorvaneHarness::ForkFault> CorvaneHarness::ForkFaultsDone() const
{
    QList<ForkFault> done;
    for (const QByteArray& line : TestSupport::ReadAll(Dir() + "/forkfault.plan.done").split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // A line has the form "5ms 4242 98765": action, pid, time. The empty piece after the last
        // line end has one part and is dropped here.
        if (parts.size() == 3)
            done.append(ForkFault{parts[0], parts[1].toLongLong(), parts[2].toLongLong()});
    }
    return done;
}

void CorvaneHarness::RouteSanitizerReports()
{
    const QString asan = m_env.value("ASAN_OPTIONS");
    // A log path already given is kept, which also makes a second start leave the options as they
    // are. The sanitizer adds a dot and the pid to this path, hence the "sanitizer.*" pattern in
    // SanitizerReports.
    if (!asan.isEmpty() && !asan.contains("log_path="))
        m_env.insert("ASAN_OPTIONS", asan + ":log_path=" + Dir() + "/sanitizer");
}

QByteArray CorvaneHarness::SanitizerReports() const
{
    QByteArray reports;
    const QDir dir(Dir());
    for (const QString& name : dir.entryList({"sanitizer.*"}, QDir::Files, QDir::Name))
        reports += "--- " + name.toUtf8() + "\n" + TestSupport::ReadAll(dir.filePath(name));
    return reports;
}

bool CorvaneHarness::Start()
{
    RouteSanitizerReports();
    m_corvane.setProcessEnvironment(m_env);
    m_corvane.setWorkingDirectory(Dir());
    // With only the output forwarded, standard error is free to go to the file set below. That
    // file is emptied at each start.
    m_corvane.setProcessChannelMode(m_captureErrors ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
    if (m_captureErrors)
        m_corvane.setStandardErrorFile(Dir() + "/corvane.err");
    // Killed with the test; its children get their own parent-death signal.
    m_corvane.SetEndSignal(SIGKILL);
    // Taken before the launch, so the time Corvane needs to come up counts as part of the run.
    m_startedAt = NowMonotonicMs();
    m_corvane.start(Dir() + "/Corvane", QStringList());
    return m_corvane.waitForStarted(TvTestTime::Scaled(10000));
}

bool CorvaneHarness::StartThroughLauncher()
{
    const QString launcher = Dir() + "/Launcher";
    // An existing copy is used again, because QFile::copy does not overwrite and would make a
    // second call fail.
    if (!QFile::exists(launcher) && !QFile::copy(TestSupport::BinDir() + "/Launcher", launcher))
        return false;
    // No launcher settings of the user's own.
    m_env.insert("XDG_CONFIG_HOME", Dir() + "/config");
    RouteSanitizerReports();
    m_corvane.setProcessEnvironment(m_env);
    m_corvane.setWorkingDirectory(Dir());
    m_corvane.setProcessChannelMode(QProcess::ForwardedChannels);
    // The Launcher's own end signal: it passes it on to Corvane, which ends the system.
    m_corvane.SetEndSignal(SIGTERM);
    m_startedAt = NowMonotonicMs();
    m_corvane.start(launcher, QStringList());
    return m_corvane.waitForStarted(TvTestTime::Scaled(10000));
}

qint64 CorvaneHarness::CorvanePid() const
{
    // Looked up by path and not taken from m_corvane, which holds the Launcher's pid after
    // StartThroughLauncher.
    const QList<qint64> pids = ProcessesOf(Dir() + "/Corvane");
    return pids.isEmpty() ? 0 : pids.first();
}

qint64 CorvaneHarness::CorvaneMemoryKb(const char* field) const
{
    const qint64 pid = CorvanePid();
    if (pid <= 0)
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : TestSupport::ReadAll(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        // For "VmRSS", a line "VmRSS:   20480 kB" is cut to "20480 kB" and gives 20480. The colon
        // in the key keeps a field from matching a longer name that begins the same way.
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QList<qint64> CorvaneHarness::ProcessesOf(const QString& programPath)
{
    const QByteArray program = programPath.toLocal8Bit();
    return ProcessesWhere([&](const QByteArray& argument0) { return argument0 == program; });
}

QList<qint64> CorvaneHarness::ProcessesUnder(const QString& folder)
{
    // The slash stops a folder "/tmp/a" from matching programs in "/tmp/ab".
    const QByteArray prefix = (folder + "/").toLocal8Bit();
    return ProcessesWhere([&](const QByteArray& argument0) { return argument0.startsWith(prefix); });
}

QStringList CorvaneHarness::ArgumentsOf(qint64 pid)
{
    QStringList arguments;
    const QList<QByteArray> parts = TestSupport::ReadAll(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
    for (int i = 1; i < parts.size(); ++i) {
        // The command line ends with a null byte, which leaves an empty last part. Arguments that
        // are empty themselves are dropped with it.
        if (!parts.at(i).isEmpty())
            arguments << QString::fromLocal8Bit(parts.at(i));
    }
    return arguments;
}

std::string CorvaneHarness::ProcessesShowing(const QByteArray& text, const QByteArray& testVariable) const
{
    std::string showing;
    for (qint64 pid : ProcessesUnder(Dir())) {
        const QByteArray cmdline = TestSupport::ReadAll(QStringLiteral("/proc/%1/cmdline").arg(pid));
        const QByteArray where = QByteArray::number(pid) + ' ' + cmdline.split('\0').value(0);
        if (cmdline.contains(text))
            showing += (where + " cmdline\n").toStdString();
        for (const QByteArray& variable : TestSupport::ReadAll(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0')) {
            // The equals sign makes the name match whole: leaving out "TV_A" does not leave out
            // "TV_AB". Only the variable's name goes into the result, not its value.
            if (variable.contains(text) && (testVariable.isEmpty() || !variable.startsWith(testVariable + '=')))
                showing += (where + " environ " + variable.left(variable.indexOf('=')) + '\n').toStdString();
        }
    }
    return showing;
}

qint64 CorvaneHarness::KillAndWaitForRestart(const QString& programPath, qint64 first)
{
    ::kill(static_cast<pid_t>(first), SIGKILL);
    qint64 second = 0;
    WaitFor([&] {
        const QList<qint64> now = ProcessesOf(programPath);
        // Only a single process with a new pid counts. With 100 killed, the lists {100} and {100,
        // 140} give 0 and the wait goes on; {140} gives 140. On a time-out the last poll has left
        // 0.
        second = now.size() == 1 && now.first() != first ? now.first() : 0;
        return second != 0;
    }, 60000);
    return second;
}

QList<qint64> CorvaneHarness::ProcessesWhere(const std::function<bool(const QByteArray&)>& programMatches)
{
    QList<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        // Entries such as "self" are not numbers and are skipped.
        if (!isPid)
            continue;
        const QByteArray cmdline = TestSupport::ReadAll(QStringLiteral("/proc/%1/cmdline").arg(entry));
        const QByteArray stat = TestSupport::ReadAll(QStringLiteral("/proc/%1/stat").arg(entry));
        // The program name stands in parentheses and may hold spaces or a parenthesis itself, so
        // the state is found from the last one: in "17 (a) b) S 1" it is the "S" two places on.
        const bool zombie = stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
        if (!zombie && programMatches(cmdline.split('\0').value(0)))
            pids << pid;
    }
    return pids;
}

// Both values are put into the JSON as they are, so they must already be valid there; no events
// give an empty list. The path goes to Corvane with the environment, so the first call belongs
// before the start, while later calls rewrite the same file.
bool CorvaneHarness::UseClientScenario(const QByteArray& events, const QByteArray& password)
{
    const QString scenario = Dir() + "/scenario.json";
    SetEnv("TVPROTO_SCENARIO", scenario);
    return TestSupport::WriteAll(scenario, R"({"loginDelayMs": 20, "answerDelayMs": 20,
        "accounts": [{"id": "8001", "password": ")" + password + R"(", "token": "t-8001",
                      "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"}}],
        "events": [)" + events + "]}");
}

bool CorvaneHarness::SaveAutoLoginAccount()
{
    QDir().mkpath(Dir() + "/appdata/TOVIRAIM");
    // The base64 form of UseClientScenario's default password. A scenario written with another
    // password no longer agrees with this saved account.
    const QByteArray password = QByteArray("demo8001").toBase64();
    return TestSupport::WriteAll(Dir() + "/appdata/TOVIRAIM/locSetting.conf",
        "{\"currentaccount\": {\"username\": \"8001\", \"password\": \"" + password
            + "\", \"autologin\": \"1\", \"rememberpassword\": \"1\", \"state\": \"0\"}, \"accountlist\": []}");
}

bool CorvaneHarness::WaitFinished(int timeoutMs)
{
    // After StartThroughLauncher this waits for the Launcher's end, not for Corvane's.
    return WaitFor([this] { return !IsRunning(); }, timeoutMs);
}

QList<ChildStart> CorvaneHarness::Starts() const
{
    QList<ChildStart> starts;
    const QByteArray events = TestSupport::ReadAll(Dir() + "/events.log");
    // What a child recorded after its start, by its pid.
    QHash<qint64, QStringList> handed;
    // Filled in a first pass over the log, since these lines follow the start they belong to and
    // are joined to it by pid.
    QHash<qint64, qint64> ends;
    for (const QByteArray& line : events.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() >= 4 && parts[0] == "handed") {
            // Cut from the whole line, not from the parts, so that values keep their spaces. In
            // "handed TVCrm 77 a b" the first 6 + 5 + 2 letters and 3 spaces go, leaving "a b";
            // the byte 0x1f separates several values.
            const QByteArray values = line.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3);
            for (const QByteArray& value : values.split('\x1f'))
                handed[parts[2].toLongLong()].append(QString::fromUtf8(value));
        } else if (parts.size() == 4 && parts[0] == "end") {
            ends.insert(parts[2].toLongLong(), parts[3].toLongLong());
        }
    }
    for (const QByteArray& line : events.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // A start without arguments still has five parts, as the space after its time leaves an
        // empty last one.
        if (parts.size() < 5 || parts[0] != "start")
            continue;
        ChildStart start;
        start.program = QString::fromUtf8(parts[1]);
        start.pid = parts[2].toLongLong();
        start.monotonicMs = parts[3].toLongLong();
        const QByteArray arguments = line.mid(parts[0].size() + parts[1].size() + parts[2].size() + parts[3].size() + 4);
        // Splitting an empty text gives one empty piece, which would show up as an argument.
        if (!arguments.isEmpty()) {
            for (const QByteArray& argument : arguments.split('\x1f'))
                start.arguments.append(QString::fromUtf8(argument));
        }
        start.handed = handed.value(start.pid);
        start.plannedEndMs = ends.value(start.pid, -1);
        starts.append(start);
    }
    return starts;
}

QList<ChildStart> CorvaneHarness::StartsOf(const QString& program) const
{
    QList<ChildStart> starts;
    for (const ChildStart& start : Starts()) {
        if (start.program == program)
            starts.append(start);
    }
    return starts;
}

QByteArray CorvaneHarness::Received(const QString& program) const
{
    return TestSupport::ReadAll(Dir() + "/" + program + ".in");
}

int CorvaneHarness::KeepAlivesReceived(const QString& program) const
{
    return Received(program).count(kKeepAliveLine);
}

bool CorvaneHarness::Command(const QString& program, const QByteArray& command)
{
    const QString path = Dir() + "/" + program + ".cmd";
    // The child takes a command by removing the file. If the previous one is still there after the
    // wait, nothing is written and the result is false.
    if (!WaitFor([&path] { return !QFile::exists(path); }, 10000))
        return false;
    const QString staging = path + ".new";
    if (!TestSupport::WriteAll(staging, command + '\n'))
        return false;
    // The rename shows the child a finished command, not one half written. True means the command
    // was placed, not that it was carried out.
    return QFile::rename(staging, path);
}

bool CorvaneHarness::Send(const QString& program, const QString& sender, const QString& receiver, const QString& xml)
{
    return Command(program, "send " + sender.toUtf8() + ' ' + receiver.toUtf8() + ' ' + xml.toUtf8());
}

QByteArray CorvaneHarness::Log(const QString& type) const
{
    return TestSupport::ReadAll(Dir() + "/appdata/TOVIRAIM/CVLog/Log_" + type + ".log");
}

bool CorvaneHarness::ChildAlive(qint64 pid) const
{
    if (pid <= 0)
        return false;
    const QByteArray stat = TestSupport::ReadAll(QString("/proc/%1/stat").arg(pid));
    if (stat.isEmpty())
        return false;
    // A zombie has ended; only its parent's bookkeeping is left.
    const int close = stat.lastIndexOf(')');
    // In "77 (TVCrm) S 1" the state stands two places after the last parenthesis. Z is a zombie, X
    // a dead process; a line too short to hold a state counts as ended.
    if (close < 0 || close + 2 >= stat.size() || stat.at(close + 2) == 'Z' || stat.at(close + 2) == 'X')
        return false;
    // The id may have been given to another process since.
    const QByteArray commandLine = TestSupport::ReadAll(QString("/proc/%1/cmdline").arg(pid));
    return commandLine.startsWith(QFile::encodeName(Dir() + "/"));
}

bool CorvaneHarness::NoChildLeft(int timeoutMs) const
{
    return WaitFor([this] {
        // Read again on each poll, so a child started during the wait counts too. With no start
        // recorded the result is true at once.
        for (const ChildStart& start : Starts()) {
            if (ChildAlive(start.pid))
                return false;
        }
        return true;
    }, timeoutMs);
}

bool CorvaneHarness::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return TvTestTime::WaitFor(condition, timeoutMs);
}

qint64 CorvaneHarness::NowMonotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole milliseconds, rounded down: 12 s and 345678901 ns give 12345. The monotonic clock does
    // not jump when the system time is set, so differences between two readings hold.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
