/*
 * Pairs a press with the release that ends it: Press stores its verdict and time, and Release uses
 * them up, so a second release returns false.
 */
#include "SendKeyTracker.h"

#include "SendKeyRule.h"

bool SendKeyTracker::Press(Qt::KeyboardModifiers modifiers, const QString& sendType, unsigned long timestamp,
                           bool autoRepeat)
{
    if (!autoRepeat || !m_down)
        m_pressTime = timestamp;
    m_down = true;
    m_pressSends = SendKeyRule::Sends(modifiers, sendType);
    return m_pressSends;
}

bool SendKeyTracker::Release(Qt::KeyboardModifiers modifiers, const QString& sendType, unsigned long timestamp)
{
    if (!m_down)
        return false;
    m_down = false;
    if (!m_pressSends)
        return false;
    if (SendKeyRule::Sends(modifiers, sendType))
        return true;
    // A press at 1000 still sends when released at 1150, not at 1151. Testing the order first
    // keeps the unsigned subtraction from wrapping.
    return timestamp >= m_pressTime && timestamp - m_pressTime <= kTapMs;
}
