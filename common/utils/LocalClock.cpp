/*
 * Formats instants as local time, with the zone's offset cached for one quarter-hour slot that all
 * threads share.
 */
#include "LocalClock.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

namespace {

constexpr qint64 kSlotMs = 15 * 60 * 1000;

struct ZoneSlot
{
    QMutex mutex;
    qint64 slot = -1;
    int offset = 0;
};

ZoneSlot& Cached()
{
    static ZoneSlot cached;
    return cached;
}

qint64 SlotOf(qint64 epochMs)
{
    // Rounds down for negative times too: -900001 gives slot -2, where plain division would give
    // -1.
    return epochMs >= 0 ? epochMs / kSlotMs : (epochMs - kSlotMs + 1) / kSlotMs;
}

} // namespace

int LocalClock::OffsetSeconds(qint64 epochMs)
{
    const qint64 slot = SlotOf(epochMs);
    ZoneSlot& cached = Cached();
    // Held over test, update and read, so that an offset is never paired with another thread's
    // slot.
    QMutexLocker lock(&cached.mutex);
    if (cached.slot != slot) {
        cached.offset = QDateTime::fromMSecsSinceEpoch(epochMs, Qt::LocalTime).offsetFromUtc();
        cached.slot = slot;
    }
    return cached.offset;
}

QString LocalClock::Text(qint64 epochMs, const QString& format)
{
    const qint64 local = epochMs + qint64(OffsetSeconds(epochMs)) * 1000;
    // The instant is already shifted by the offset, so it is read as UTC to keep Qt from
    // converting it again.
    return QDateTime::fromMSecsSinceEpoch(local, Qt::UTC).toString(format);
}

QString LocalClock::NowText(const QString& format)
{
    return Text(QDateTime::currentMSecsSinceEpoch(), format);
}
