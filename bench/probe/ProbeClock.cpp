#include "ProbeClock.h"

#include "LoginService.h"
#include "SessionService.h"

#include <QFile>
#include <QTimer>

#include <ctime>

#include <malloc.h>

namespace {
qint64 StatusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
} // namespace

ProbeClock::ProbeClock() = default;

void ProbeClock::StartAtLogin(std::function<void()> started)
{
    // The stand-in starts its clock once it has reported the login; what the
    // client does on the report runs before, so the clock starts on the next
    // turn of the event loop.
    connect(SessionService::GetInstance()->LoginSignal(), &LoginService::S_LoginStateChanged, this,
            [this, started](ELOGINSTATUS, ELOGINSTATUS status) {
                if (status != E_LOGIN_ONLINE || m_loggedIn)
                    return;
                m_loggedIn = true;
                QTimer::singleShot(0, this, [this, started] {
                    m_sinceLogin.start();
                    started();
                });
            });
}

qint64 ProbeClock::BusyNs()
{
    timespec used = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000000000 + used.tv_nsec;
}

qint64 ProbeClock::ResidentKb()
{
    return StatusKb("VmRSS:");
}

qint64 ProbeClock::PeakResidentKb()
{
    return StatusKb("VmHWM:");
}

qint64 ProbeClock::HeapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
}
