/*
 * Counts the blinking rows and runs one shared timer from the first Join to the last Leave,
 * passing each timeout on as S_Tick.
 */
#include "UIChatBlinkClock.h"

UIChatBlinkClock* UIChatBlinkClock::GetInstance()
{
    static UIChatBlinkClock* clock = new UIChatBlinkClock();
    return clock;
}

UIChatBlinkClock::UIChatBlinkClock()
{
    m_timer.setInterval(kPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &UIChatBlinkClock::S_Tick);
}

void UIChatBlinkClock::Join()
{
    if (m_rows++ == 0)
        m_timer.start();
}

void UIChatBlinkClock::Leave()
{
    if (m_rows > 0 && --m_rows == 0)
        m_timer.stop();
}
