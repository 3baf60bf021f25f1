/*
 * Logs how long a scope took and how the number of open descriptors changed in it. The constructor
 * takes the starting values, and the destructor takes them again and writes one log line, marked
 * when more than 1000 ms passed.
 */
#include "TV_Util_Time.h"

#include "LogHelper.h"
#include "ProcessHandleCount.h"
#include "TvClock.h"

#include <QThread>

TV_Util_Time::TV_Util_Time(const QString& name)
    : m_name(name)
{
    // Counted before the clock is read, so the time this listing takes is not measured.
    m_startHandleCount = HandleCount();
    m_startTicks = TickCount();
}

TV_Util_Time::~TV_Util_Time()
{
    const quint32 handleCount = HandleCount();
    m_endTicks = TickCount();
    // For example, from 4294967290 to 10 gives 16.
    const quint32 elapsed = m_endTicks - m_startTicks; // wraps correctly past the counter's maximum
    const quint32 handleChange = handleCount - m_startHandleCount;
    const quintptr threadTag = reinterpret_cast<quintptr>(QThread::currentThread()) % 4096;
    const QString text = QStringLiteral("%1 time: %2 %3 thread:%4 handcount:%5 hc:%6")
                             .arg(m_name, QString::number(elapsed),
                                  elapsed > 1000 ? QStringLiteral("longtime:") : QString(),
                                  QString::number(threadTag), QString::number(handleChange),
                                  QString::number(handleCount));
    LogHelper::GetInstance()->WriteLog(QStringLiteral("../common/utils/TV_Util_Time"), 27, text);
}

quint32 TV_Util_Time::TickCount()
{
    return static_cast<quint32>(TvClock::MonotonicMs());
}

quint32 TV_Util_Time::HandleCount()
{
    return TvProcessHandleCount();
}
