// Stand-in for every child of Corvane in the whole-program tests. It is linked
// under each child's program name; its folder is the test's folder:
//  - at start it appends "start <name> <pid> <monotonic ms> <args separated by \x1f>" to events.log,
//    after "handed <name> <pid> <values separated by \x1f>" when login values were handed to it;
//  - everything it reads on standard input is appended, byte for byte, to <name>.in;
//  - it answers Corvane's keep-alive unless <name>.noanswer exists or it was told not to;
//  - it leaves at once with the code in <name>.exitnow when that file exists;
//  - <name>.lives holds a lifetime in ms per start ("-" for none): its n-th start
//    ends with code 1 once that long has passed, after appending
//    "end <name> <pid> <monotonic ms>" to events.log;
//  - it obeys the lines of <name>.cmd (taken by renaming it):
//      send <sender> <receiver> <xml>   writes a process message line
//      raw <text>                       writes the text as one line
//      burst <count> <sender> <receiver> writes count messages "<n>i</n>" at once
//      part <text> | pad <count>        writes the text, or count letters "A", without a line end
//      flood <bytes> <sender> <receiver> writes lines of "<f>AAA…</f>" messages, about
//                                       64 KiB each, until that many bytes went out; once its
//                                       output stayed full for a (scaled) second it appends
//                                       "stuck <name> <bytes so far>" to events.log, at the
//                                       end "flooded <name> <bytes> <lines>"; it obeys nothing meanwhile
//      exit <code> | abort | noanswer | answer
//      listen                           a deaf child reads its input from now on
//      closein                          closes its standard input and runs on
//  - with <name>.display it opens a connection to the X display of DISPLAY as it
//    starts, like a window program: without an answer it leaves at once with code 1,
//    else it appends "display <name> <pid>" to events.log; when that connection
//    breaks later it appends "lost <name> <pid>" and leaves with code 1;
//  - it reads its input slowly (small pieces with pauses) when <name>.slow exists,
//    and not before the command "listen" when <name>.deaf exists (it still obeys its commands);
//  - it ends when its standard input closes (Corvane gone), unless <name>.holdon
//    exists: then it runs on like a child that never watches its pipe.
#include "LoginHandover.h"
#include "ProcessLine.h"
#include "TvTestTime.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray g_dir;
QByteArray g_name;
bool g_answer = true;
bool g_deaf = false;
// When this run ends by its planned lifetime (monotonic ms), or -1.
qint64 g_endAt = -1;
// The connection to the X display, or -1.
int g_display = -1;

QByteArray PathOf(const char* suffix)
{
    return g_dir + '/' + g_name + suffix;
}

qint64 NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void AppendFile(const QByteArray& path, const QByteArray& data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    // One write per call: lines from several children never interleave.
    ssize_t written = ::write(fd, data.constData(), static_cast<size_t>(data.size()));
    (void)written;
    ::close(fd);
}

bool Exists(const QByteArray& path)
{
    return ::access(path.constData(), F_OK) == 0;
}

QByteArray ReadFile(const QByteArray& path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void WriteOut(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// One flood line: a message whose body is the Base64 of "<f>" and letters.
QByteArray FloodLine(const QByteArray& sender, const QByteArray& receiver, int n)
{
    return ProcessLine::Format(QString::fromUtf8(sender), QString::fromUtf8(receiver),
                               QStringLiteral("<f>%1").arg(n) + QString(49000, QLatin1Char('A'))
                                   + QStringLiteral("</f>")) + '\n';
}

void Flood(qint64 bytes, const QByteArray& sender, const QByteArray& receiver)
{
    std::fflush(stdout);
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    qint64 written = 0;
    bool told = false;
    int n = 0;
    for (; written < bytes; ++n) {
        const QByteArray line = FloodLine(sender, receiver, n);
        for (int at = 0; at < line.size();) {
            const ssize_t put = ::write(STDOUT_FILENO, line.constData() + at, size_t(line.size() - at));
            if (put > 0) {
                at += int(put);
                continue;
            }
            if (put < 0 && errno != EAGAIN && errno != EINTR)
                return;
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            if (::poll(&out, 1, told ? -1 : TvTestTime::Scaled(1000)) == 0 && !told) {
                told = true;
                AppendFile(g_dir + "/events.log", "stuck " + g_name + ' ' + QByteArray::number(written + at) + '\n');
            }
        }
        written += line.size();
    }
    ::fcntl(STDOUT_FILENO, F_SETFL, flags);
    AppendFile(g_dir + "/events.log", "flooded " + g_name + ' ' + QByteArray::number(written) + ' ' + QByteArray::number(n) + '\n');
}

void RunCommand(const QByteArray& command)
{
    if (command.startsWith("send ")) {
        const QList<QByteArray> parts = command.mid(5).split(' ');
        if (parts.size() < 3)
            return;
        const int skip = 5 + parts[0].size() + 1 + parts[1].size() + 1;
        ProcessLine::Write(QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]),
                           QString::fromUtf8(command.mid(skip)));
    } else if (command.startsWith("burst ")) {
        const QList<QByteArray> parts = command.mid(6).trimmed().split(' ');
        if (parts.size() < 3)
            return;
        QByteArray lines;
        const int count = parts[0].toInt();
        for (int i = 0; i < count; ++i) {
            lines += ProcessLine::Format(QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2]),
                                         QStringLiteral("<n>%1</n>").arg(i)) + '\n';
        }
        std::fwrite(lines.constData(), 1, static_cast<size_t>(lines.size()), stdout);
        std::fflush(stdout);
    } else if (command.startsWith("flood ")) {
        const QList<QByteArray> parts = command.mid(6).trimmed().split(' ');
        if (parts.size() >= 3)
            Flood(parts[0].toLongLong(), parts[1], parts[2]);
    } else if (command == "listen") {
        g_deaf = false;
    } else if (command.startsWith("raw ")) {
        WriteOut(command.mid(4));
    } else if (command.startsWith("part ")) {
        // Output without a line end; the next command goes on with the same line.
        std::fwrite(command.constData() + 5, 1, static_cast<size_t>(command.size() - 5), stdout);
        std::fflush(stdout);
    } else if (command.startsWith("pad ")) {
        const QByteArray pad(command.mid(4).trimmed().toInt(), 'A');
        std::fwrite(pad.constData(), 1, static_cast<size_t>(pad.size()), stdout);
        std::fflush(stdout);
    } else if (command.startsWith("exit ")) {
        std::fflush(stdout);
        ::_exit(command.mid(5).trimmed().toInt());
    } else if (command == "closein") {
        ::close(STDIN_FILENO);
    } else if (command == "abort") {
        std::abort();
    } else if (command == "noanswer") {
        g_answer = false;
    } else if (command == "answer") {
        g_answer = true;
    }
}

// Ends this run once its planned lifetime has passed.
void EndWhenDue()
{
    if (g_endAt < 0 || NowMs() < g_endAt)
        return;
    AppendFile(g_dir + "/events.log", "end " + g_name + ' ' + QByteArray::number(::getpid()) + ' '
                                          + QByteArray::number(NowMs()) + '\n');
    std::fflush(stdout);
    ::_exit(1);
}

// A connection to the local X display of DISPLAY (":N") whose server took
// the opening, or -1.
int ConnectDisplay()
{
    QByteArray number = qgetenv("DISPLAY");
    if (!number.startsWith(':'))
        return -1;
    number = number.mid(1).split('.').value(0);
    const QByteArray path = "/tmp/.X11-unix/X" + number;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const char opening[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    pollfd in{fd, POLLIN, 0};
    char status = 0;
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::write(fd, opening, sizeof opening) != ssize_t(sizeof opening)
        || ::poll(&in, 1, TvTestTime::Scaled(30000)) != 1 || ::read(fd, &status, 1) != 1 || status != 1) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// Leaves as a window program does once its display went away.
void LeaveWhenDisplayGone()
{
    if (g_display < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(g_display, buffer, sizeof buffer);
        if (got > 0)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        AppendFile(g_dir + "/events.log", "lost " + g_name + ' ' + QByteArray::number(::getpid()) + '\n');
        std::fflush(stdout);
        ::_exit(1);
    }
}

// The lifetime planned for this start, the n-th of this name: -1 for none.
qint64 PlannedLifetime()
{
    const QByteArray plan = ReadFile(PathOf(".lives"));
    if (plan.isEmpty())
        return -1;
    int started = 0;
    for (const QByteArray& line : ReadFile(g_dir + "/events.log").split('\n')) {
        if (line.startsWith("start " + g_name + ' '))
            ++started;
    }
    bool ok = false;
    const qint64 lifetime = plan.simplified().split(' ').value(started - 1).toLongLong(&ok);
    return ok ? lifetime : -1;
}

void TakeCommands()
{
    const QByteArray path = PathOf(".cmd");
    const QByteArray taken = path + ".taken." + QByteArray::number(::getpid());
    if (::rename(path.constData(), taken.constData()) != 0)
        return;
    const QByteArray commands = ReadFile(taken);
    ::unlink(taken.constData());
    for (const QByteArray& command : commands.split('\n')) {
        if (!command.trimmed().isEmpty())
            RunCommand(command);
    }
}

void HandleLine(const QByteArray& line)
{
    ProcessMessage message;
    if (!ProcessLine::Parse(line, &message))
        return;
    if (message.sender == QLatin1String("Corvane") && g_answer
        && ProcessLine::DecodeBody(message.body).contains(QLatin1String("bizkeepalive")))
        ProcessLine::Write(QStringLiteral("Tovira"), QStringLiteral("Corvane"), QStringLiteral("<bizkeepalive/>\n"));
}

// Never reads its input again; only its commands.
[[noreturn]] void ObeyCommandsOnly()
{
    for (;;) {
        ::poll(nullptr, 0, 20);
        EndWhenDue();
        TakeCommands();
    }
}

// Reads no input until told to listen.
void ObeyCommandsUntilListening()
{
    while (g_deaf) {
        ::poll(nullptr, 0, 20);
        EndWhenDue();
        TakeCommands();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray self(argv[0]);
    const int slash = self.lastIndexOf('/');
    g_dir = slash >= 0 ? self.left(slash) : QByteArray(".");
    g_name = self.mid(slash + 1);

    // Before the start is noted: a test that sees the start finds what was handed.
    const QStringList handed = LoginHandover::Received();
    if (!handed.isEmpty() || !LoginHandover::Problem().isEmpty()) {
        AppendFile(g_dir + "/events.log", "handed " + g_name + ' ' + QByteArray::number(::getpid()) + ' '
                                              + handed.join(QChar(0x1f)).toUtf8() + '\n');
    }
    // Its files are looked at after the clock is read and before the start
    // is noted: a test that sees the start and then changes them finds the
    // run as they were, and a run noted after a change was made sees it.
    // Read in one go: a test may remove the file meanwhile.
    const qint64 now = NowMs();
    QFile exitNow(QString::fromLocal8Bit(PathOf(".exitnow")));
    const bool exitsNow = exitNow.open(QIODevice::ReadOnly);
    const int exitCode = exitsNow ? exitNow.readAll().trimmed().toInt() : 0;
    g_answer = !Exists(PathOf(".noanswer"));
    const bool slow = Exists(PathOf(".slow"));
    const bool holdOn = Exists(PathOf(".holdon"));
    g_deaf = Exists(PathOf(".deaf"));

    QByteArray event = "start " + g_name + ' ' + QByteArray::number(::getpid()) + ' ' + QByteArray::number(now) + ' ';
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            event += '\x1f';
        event += argv[i];
    }
    AppendFile(g_dir + "/events.log", event + '\n');
    if (exitsNow)
        return exitCode;
    if (Exists(PathOf(".display"))) {
        g_display = ConnectDisplay();
        if (g_display < 0) {
            std::fputs("cannot connect to the X display\n", stderr);
            return 1;
        }
        AppendFile(g_dir + "/events.log", "display " + g_name + ' ' + QByteArray::number(::getpid()) + '\n');
    }

    const qint64 lifetime = PlannedLifetime();
    if (lifetime >= 0)
        g_endAt = now + lifetime;
    ObeyCommandsUntilListening();

    QByteArray pending;
    char buffer[65536];
    for (;;) {
        EndWhenDue();
        LeaveWhenDisplayGone();
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&in, 1, 20);
        if (ready > 0) {
            if (slow)
                ::poll(nullptr, 0, 2);
            const ssize_t got = ::read(STDIN_FILENO, buffer, slow ? 2048 : sizeof buffer);
            if (got == 0 && holdOn)
                ObeyCommandsOnly();
            if (got == 0)
                return 0;
            if (got < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return 0;
            }
            const QByteArray chunk(buffer, static_cast<int>(got));
            AppendFile(PathOf(".in"), chunk);
            pending.append(chunk);
            int end;
            while ((end = pending.indexOf('\n')) >= 0) {
                HandleLine(pending.left(end + 1));
                pending.remove(0, end + 1);
            }
        }
        TakeCommands();
    }
}
