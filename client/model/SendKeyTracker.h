#pragma once

#include <QString>
#include <Qt>

// Whether the release of a send key sends. The combination is judged when
// the key goes down; the release sends when it agrees, or when it ends a
// quick tap: a fast Ctrl+Enter often lets Ctrl go a moment before Enter
// (xdotool's "key" always does), which is no change of mind. A release that
// comes later without the combination sends nothing, and a release without
// its press never sends.
class SendKeyTracker
{
public:
    // A press of a send key; true when it sends (the caller keeps the text).
    // Auto-repeated presses keep the time of the first one.
    bool Press(Qt::KeyboardModifiers modifiers, const QString& sendType, unsigned long timestamp, bool autoRepeat);
    // The real release of a send key; true when it sends.
    bool Release(Qt::KeyboardModifiers modifiers, const QString& sendType, unsigned long timestamp);
    bool IsDown() const { return m_down; }
    // The key is down and its press sends (auto-repeated releases are consumed).
    bool PressSends() const { return m_down && m_pressSends; }

    // How long a press may last and still count as a tap, in the events'
    // own time (the display server's milliseconds).
    static constexpr unsigned long kTapMs = 150;

private:
    bool m_down = false;
    bool m_pressSends = false;
    unsigned long m_pressTime = 0;
};
