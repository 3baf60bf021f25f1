#include "UIScreenTime.h"

#include "TvClock.h"
#include "X11Native.h"

#include <QMouseEvent>

qint64 UIScreenTime::Now()
{
    return TvClock::MonotonicMs();
}

bool UIScreenTime::ShowsLater() const
{
    return X11Native::IsPlatformX11();
}

qint64 UIScreenTime::AfterShown()
{
    if (!ShowsLater())
        return Now();
    const quint32 server = X11Native::ServerTime();
    const qint64 local = Now();
    if (server == 0)
        return local;
    // The server's time as this pair would read it; a shorter round trip reads it closer.
    const qint64 expected = m_localAt + qint32(server - m_serverAt);
    if (!m_matched || local < expected) {
        m_matched = true;
        m_serverAt = server;
        m_localAt = local;
    }
    return local;
}

qint64 UIScreenTime::PressedAt(const QMouseEvent* press) const
{
    const qint64 now = Now();
    if (!m_matched || !ShowsLater() || !press)
        return now;
    // The server's milliseconds wrap after 49 days: the difference is signed.
    const qint64 at = m_localAt + qint32(quint32(press->timestamp()) - m_serverAt);
    // Not a time stamp of the server (a press the program made itself).
    if (at < now - LongestQueueMs)
        return now;
    return qMin(at, now);
}
