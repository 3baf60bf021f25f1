#include "DisplayWatch.h"

#include <QTimer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// How long a look waits for the server's answer to the opening: a server
// that is stopped takes the connection and never answers.
constexpr int kAnswerWaitMs = 100;

// The display number of ":N", ":N.S", "unix:N" or "unix:N.S"; -1 for any other name.
int LocalNumber(const QByteArray& display)
{
    QByteArray rest = display;
    if (rest.startsWith("unix:"))
        rest = rest.mid(4);
    if (!rest.startsWith(':'))
        return -1;
    rest = rest.mid(1);
    const int dot = rest.indexOf('.');
    if (dot >= 0)
        rest = rest.left(dot);
    bool ok = false;
    const int number = rest.toInt(&ok);
    return ok && number >= 0 && !rest.isEmpty() && rest.at(0) != '+' && rest.at(0) != '-' ? number : -1;
}

// A connected socket to the server's local socket (the file, then the
// abstract name the server also listens on), or -1.
int ConnectLocal(int number)
{
    const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
    for (bool abstract : {false, true}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const int at = abstract ? 1 : 0;
        std::memcpy(address.sun_path + at, path.constData(), size_t(path.size()));
        const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

// Sends the connection opening without a key and waits a little for the
// first byte of the answer (0 refused, 1 taken, 2 a key wanted).
bool Answered(int fd)
{
    // Byte order, a pad byte, protocol 11.0, no key name, no key.
    const char opening[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (::send(fd, opening, sizeof opening, MSG_NOSIGNAL) != ssize_t(sizeof opening))
        return false;
    pollfd in{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&in, 1, kAnswerWaitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    char status = 0;
    return ::recv(fd, &status, 1, 0) == 1 && status >= 0 && status <= 2;
}
} // namespace

DisplayWatch::DisplayWatch(const QByteArray& display, int periodMs, QObject* parent)
    : QObject(parent)
    , m_display(display)
    , m_number(LocalNumber(display))
    , m_periodMs(periodMs)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(periodMs);
    connect(m_timer, &QTimer::timeout, this, &DisplayWatch::R_Look);
}

bool DisplayWatch::Answers() const
{
    if (!IsLocal())
        return false;
    const int fd = ConnectLocal(m_number);
    if (fd < 0)
        return false;
    const bool answered = Answered(fd);
    ::close(fd);
    return answered;
}

void DisplayWatch::Watch()
{
    if (IsLocal() && !m_timer->isActive())
        m_timer->start();
}

bool DisplayWatch::IsWatching() const
{
    return m_timer->isActive();
}

void DisplayWatch::R_Look()
{
    if (!Answers())
        return;
    m_timer->stop();
    emit S_Back();
}
