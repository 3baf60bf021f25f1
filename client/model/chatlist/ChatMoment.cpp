#include "ChatMoment.h"

#include "TV_Util_Time.h"
#include "UtilsHelper.h"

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
    return ChatMoment(QDateTime::fromMSecsSinceEpoch(UtilsHelper::CurrentEpochMSecs()), ForwardNow());
}

qint64 ChatMoment::ForwardNow()
{
    static const qint64 start = UtilsHelper::CurrentEpochMSecs();
    static quint32 lastTick = TV_Util_Time::TickCount();
    static qint64 since = 0;
    const quint32 tick = TV_Util_Time::TickCount();
    // The tick counter wraps past its maximum; a step back (a replaced
    // source) is no step.
    const auto step = qint32(tick - lastTick);
    lastTick = tick;
    if (step > 0)
        since += step;
    return start + since;
}
