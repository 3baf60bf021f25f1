#pragma once

#include <QtGlobal>

class QMouseEvent;

// When the agent saw a change and when he pressed, on the program's clock.
// A change counts from when it reached the screen, not from when the program
// painted it: on X the paint is followed by a round trip to the server, which
// has then put it on the screen. A press counts from when the hand made it,
// by the server's time stamp, not from when the program, busy a while, took
// it from its queue. Elsewhere (no X) both are the moment the program sees them.
class UIScreenTime
{
public:
    // The program's monotonic clock.
    static qint64 Now();

    // Whether changes reach the screen only after a round trip (X).
    bool ShowsLater() const;
    // The round trip after a paint: the server has shown what was sent, and
    // its time is matched with the program's. The program's time after it.
    qint64 AfterShown();
    // When the press was made, on the program's clock: never later than now,
    // and now when its time stamp is not one of the server's.
    qint64 PressedAt(const QMouseEvent* press) const;

    // A press took from its queue longer than this is judged by now.
    static constexpr int LongestQueueMs = 5000;

private:
    // A server time and the program's at once, the pair with the shortest
    // round trip seen: the program's clock reads at least the server's plus
    // the difference of the two.
    bool m_matched = false;
    quint32 m_serverAt = 0;
    qint64 m_localAt = 0;
};
