/*
 * Keeps the time to show apart from the value to sort by; the two can differ for moments made by
 * Now().
 */
#include "ChatMoment.h"

#include "TvClock.h"

// An invalid time gets place 0, behind any moment after the epoch.
ChatMoment::ChatMoment(const QDateTime& time)
    : m_shown(time)
    , m_place(time.isValid() ? time.toMSecsSinceEpoch() : 0)
{
}

ChatMoment::ChatMoment(const QDateTime& shown, qint64 place)
    : m_shown(shown)
    , m_place(place)
{
}

ChatMoment ChatMoment::FromMSecsText(const QString& msText)
{
    const qint64 ms = msText.toLongLong();
    return ChatMoment(QDateTime::fromMSecsSinceEpoch(ms), ms);
}

ChatMoment ChatMoment::Now()
{
    return ChatMoment(QDateTime::fromMSecsSinceEpoch(TvClock::EpochMs()), ForwardNow());
}

qint64 ChatMoment::ForwardNow()
{
    // Fixed at the first call: wall 10000 and monotonic 4000 give 6000, so monotonic 4500 yields
    // 10500 whatever the wall clock says by then.
    static const qint64 start = TvClock::EpochMs() - TvClock::MonotonicMs();
    return start + TvClock::MonotonicMs();
}
