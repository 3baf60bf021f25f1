/*
 * Starts the client as a child process in a folder and home of its own and turns what it prints
 * into readings. The Client constructor builds the program folder, writes the scenario and login
 * settings into the home, sets the environment and starts the process. Output gathers in m_output
 * through the QProcess signals, which the waiting calls deliver, and WaitForLine cuts lines from
 * it. Callers go from Started to WaitForLine or ReadReports, then to Terminate; the destructor
 * kills what still runs. One X display serves every client of the program.
 */
#include "ClientRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <QThread>

#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace ClientRun {

namespace {
const QString kBinDir = QStringLiteral(TV_BENCH_BIN_DIR);

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
// An Xvfb this program started, ended with it.
struct OwnXvfb
{
    // The pid stays -1 until the server is up. The check matters: kill(-1) would signal every
    // process this user may signal.
    ~OwnXvfb()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    QString display;
};

QString StartXvfb()
{
    // Static, so the server lives until this program exits and a later call gets the same display.
    static OwnXvfb xvfb;
    if (xvfb.pid > 0)
        return xvfb.display;
    for (int n = 90; n < 160; ++n) {
        // A lock file or a socket marks the number as taken, even one left over from a server that
        // has ended.
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        const QByteArray display = ":" + QByteArray::number(n);
        const pid_t pid = ::fork();
        // The child leaves by _exit when Xvfb can't be run, so the static destructors and stdio
        // buffers it shares a copy of with the parent don't run or flush twice.
        if (pid == 0) {
            ::execlp("Xvfb", "Xvfb", display.constData(), "-screen", "0", "1600x900x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid < 0)
            return QString();
        // Up once its socket is there; gone when another took the number first.
        for (int waited = 0; waited < 100; ++waited) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                xvfb.pid = pid;
                xvfb.display = QString::fromLatin1(display);
                return xvfb.display;
            }
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                break;
            QThread::msleep(100);
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    return QString();
}

// The client shows on an X display, as the agent's does: TV_BENCH_OFFSCREEN=1
// asks for none; TV_XVFB_DISPLAY names the display to use; else an Xvfb is
// started for the run. Empty: off screen.
QString ClientDisplay()
{
    if (qEnvironmentVariableIntValue("TV_BENCH_OFFSCREEN") == 1)
        return QString();
    // Decided once, at the first client that asks. A variable set to nothing still counts as set:
    // no Xvfb is started and the client runs off screen.
    static const QString display = qEnvironmentVariableIsSet("TV_XVFB_DISPLAY")
                                       ? qEnvironmentVariable("TV_XVFB_DISPLAY")
                                       : StartXvfb();
    if (display.isEmpty())
        std::fprintf(stderr, "bench: no X display (Xvfb did not start): the client runs off screen\n");
    return display;
}
} // namespace

const char* EditionName(Edition edition)
{
    return edition == Edition::Standard ? "editions 1-3" : "edition 4";
}

namespace {
// Links the entries of folder from into to, a real folder made for each
// entry that files write into.
bool LinkEntries(const QDir& from, const QString& to, const QString& below, const ProgramFiles& files)
{
    // With "extend/ext.conf" in files, "extend" becomes a real folder and the call repeats inside
    // it, where ext.conf is left out and its neighbours are linked. A folder without such a file
    // is one symbolic link.
    bool ok = QDir().mkpath(to);
    for (const QString& name : from.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = below.isEmpty() ? name : below + '/' + name;
        const QString source = from.filePath(name);
        const QString target = to + '/' + name;
        // Left out because they are written afterwards: opening a link for writing would change
        // the file in the build tree. Only the top folder's system.conf matches, as path holds the
        // folders below the root.
        if (files.contains(path) || path == QLatin1String("system.conf"))
            continue;
        const QFileInfo info(source);
        bool writtenInto = false;
        // The slash keeps a folder "ext" from matching a file under "extend/".
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            writtenInto = writtenInto || it.key().startsWith(path + '/');
        if (info.isDir() && writtenInto)
            ok = ok && LinkEntries(QDir(source), target, path, files);
        else if (info.isExecutable() && info.isFile())
            ok = ok && (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0
                        || QFile::copy(source, target));
        else
            ok = ok && QFile::link(source, target);
    }
    return ok;
}
} // namespace

ProgramFolder::ProgramFolder(Edition edition, const ProgramFiles& files)
{
    // Nothing differs from the build tree here, so the programs run straight from it and no
    // temporary folder is made.
    if (edition == Edition::Standard && files.isEmpty()) {
        m_path = kBinDir;
        return;
    }
    // In the run's own temporary folder, the build tree left as it is;
    // programs are hard-linked (copied where the temporary folder lies on
    // another file system), as they find their files in their own folder.
    m_dir = std::make_unique<QTemporaryDir>();
    const QDir bin(kBinDir);
    bool ok = m_dir->isValid() && LinkEntries(bin, m_dir->path(), QString(), files);
    QFile system(bin.filePath("system.conf"));
    QByteArray settings = system.open(QIODevice::ReadOnly) ? system.readAll() : QByteArray();
    if (edition == Edition::Merchants) {
        // The replacement needs this exact text, spaces included. The check after it fails the
        // folder when system.conf is absent or spelled otherwise, so edition 4 is never measured
        // on another edition's settings.
        settings.replace("\"ismedical\" : \"0\"", "\"ismedical\" : \"4\"");
        ok = ok && settings.contains("\"ismedical\" : \"4\"");
    }
    ok = ok && WriteFile(m_dir->filePath("system.conf"), settings);
    // Written last: a "system.conf" among files replaces the one just written, edition included.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = m_dir->filePath(it.key());
        ok = ok && QDir().mkpath(QFileInfo(path).path()) && WriteFile(path, it.value());
    }
    // On a failure m_path stays empty, which IsValid reports and which keeps Client from starting
    // a process.
    if (ok)
        m_path = m_dir->path();
}

Client::Client(Edition edition, const QByteArray& scenario, const QByteArray& probe,
               const QMap<QString, QString>& environment, const ProgramFiles& files)
    : m_folder(edition, files)
{
    const QString data = m_home.path() + "/appdata";
    QDir().mkpath(data + "/TOVIRAIM");
    WriteFile(m_home.path() + "/scenario.json", scenario);
    // The demo agent logs in by itself.
    WriteFile(data + "/TOVIRAIM/locSetting.conf",
              "{\"currentaccount\": {\"username\": \"8001\", \"password\": \"" + QByteArray("demo8001").toBase64()
                  + "\", \"autologin\": \"1\", \"rememberpassword\": \"1\", \"state\": \"0\"}, \"accountlist\": []}");
    QFile::setPermissions(data + "/TOVIRAIM/locSetting.conf", QFile::ReadOwner | QFile::WriteOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("APPDATA", data);
    env.insert("XDG_CONFIG_HOME", m_home.path() + "/config");
    env.insert("TVPROTO_SCENARIO", m_home.path() + "/scenario.json");
    env.insert("TV_BENCH_PROBE", QString::fromLatin1(probe));
    const QString display = ClientDisplay();
    if (display.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
    }
    // Applied last, so a caller's value wins over those above, the display's too.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    m_process.setProcessEnvironment(env);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                     [this] { m_output += m_process.readAllStandardOutput(); });
    QObject::connect(&m_process, &QProcess::readyReadStandardError,
                     [this] { m_errors += m_process.readAllStandardError(); });
    if (!m_folder.IsValid())
        return;
    // TV_BENCH_CLIENT_WRAPPER ("heaptrack -o /tmp/soak"): a profiler that
    // starts the probe program, named last.
    const QString program = m_folder.Program(QStringLiteral("tv_bench_client_probe"));
    // Split at spaces with no regard to quotes, so no argument can contain one.
    QStringList wrapper = qEnvironmentVariable("TV_BENCH_CLIENT_WRAPPER").split(' ', Qt::SkipEmptyParts);
    if (wrapper.isEmpty())
        m_process.start(program, QStringList());
    else
        m_process.start(wrapper.takeFirst(), wrapper << program);
}

Client::~Client()
{
    // Ended here, while m_output and m_errors still exist: they are declared after m_process and
    // so destroyed before it, yet its signals append to them. The temporary folders go after the
    // process too.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool Client::Started()
{
    return m_folder.IsValid() && m_process.waitForStarted(10000);
}

QByteArray Client::WaitForLine(const QByteArray& prefix, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        const int at = m_output.indexOf(prefix);
        const int end = at < 0 ? -1 : m_output.indexOf('\n', at);
        // A line still without its newline stays in the buffer for the next round.
        if (end >= 0) {
            const QByteArray line = m_output.mid(at + prefix.size(), end - at - prefix.size());
            // Drops everything before the line as well: from "a\nrep x=1\nb" the prefix "rep "
            // gives "x=1" and leaves "b". Reports must therefore be asked for in the order they
            // are printed.
            m_output.remove(0, end + 1);
            return line;
        }
        // Short waits, so the deadline and the process state are looked at again at least about
        // every 100 ms.
        m_process.waitForReadyRead(100);
    }
    return QByteArray();
}

QMap<QByteArray, double> Client::Values(const QByteArray& line)
{
    QMap<QByteArray, double> values;
    for (const QByteArray& pair : line.simplified().split(' ')) {
        const int equals = pair.indexOf('=');
        // "name=wave rows=12 done" gives name 0, as its text is no number, and rows 12; "done" has
        // no key and is skipped. A repeated key keeps its last value.
        if (equals > 0)
            values.insert(pair.left(equals), pair.mid(equals + 1).toDouble());
    }
    return values;
}

double Client::Terminate(int timeoutMs, int* exitCode)
{
    QElapsedTimer ending;
    ending.start();
    // A process that has ended has no id: kill(0) would end this whole group.
    const qint64 pid = m_process.processId();
    // A profiler's script may not pass the signal on: the probe, its child,
    // gets it directly.
    if (pid > 0 && !qEnvironmentVariableIsEmpty("TV_BENCH_CLIENT_WRAPPER")) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
        if (children.open(QIODevice::ReadOnly)) {
            for (const QByteArray& child : children.readAll().split(' ')) {
                // Empty parts convert to 0 and are passed over, for the same reason as above.
                if (child.trimmed().toLongLong() > 0)
                    ::kill(pid_t(child.trimmed().toLongLong()), SIGTERM);
            }
        }
    }
    if (pid > 0)
        ::kill(pid_t(pid), SIGTERM);
    // False also when the process had already ended before the call, so both results are then -1.
    // An end by a signal gives exit code -1 but still a time. A process that outlasts the timeout
    // is left running for the destructor.
    const bool ended = m_process.waitForFinished(timeoutMs);
    *exitCode = ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    return ended ? ending.nsecsElapsed() / 1e6 : -1;
}

QString Client::ReadReports(const QByteArray& prefix, int count, int timeoutMs,
                            const std::function<void(const std::string&, const QMap<QByteArray, double>&)>& take)
{
    for (int i = 0; i < count; ++i) {
        // Each report gets the full timeout, so the whole may take count times timeoutMs. Reports
        // read before a failure have already been handed to take.
        const QByteArray line = WaitForLine(prefix, timeoutMs);
        if (line.isEmpty())
            return QStringLiteral("no report: ") + QString::fromUtf8(Errors().right(2000));
        // The first word must be the name, as its first five characters are cut unchecked:
        // "name=open ms=3" gives "open".
        const QByteArray name = line.split(' ').value(0).mid(int(qstrlen("name=")));
        take(name.toStdString(), Values(line));
    }
    return {};
}

} // namespace ClientRun
