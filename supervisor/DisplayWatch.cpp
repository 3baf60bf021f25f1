#include "DisplayWatch.h"

#include <QTimer>

#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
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
    // Nothing is waited for: a server still busy with its start answers the
    // children's openings once it can, and Corvane's one thread goes on.
    const int fd = ConnectLocal(m_number);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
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
