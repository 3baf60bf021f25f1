#pragma once

#include <QObject>

#include <deque>
#include <functional>

// The service's events while the main window is still being built, over
// several turns: they wait here and are played afterwards in the order they
// came, a few a turn, each once. Until the last one waiting is played, a new
// one waits behind it.
class HeldEvents : public QObject
{
    Q_OBJECT

public:
    using Event = std::function<void()>;

    // Events wait from now on.
    void Hold();
    // Plays the waiting events on the turns after this one; then events pass
    // at once again.
    void Release();
    bool Holding() const { return m_holding; }
    int Waiting() const { return int(m_waiting.size()); }
    // Runs event now, or after the ones waiting.
    void Pass(Event event);

private:
    void PlaySome();
    void PlayLater();

    std::deque<Event> m_waiting;
    bool m_holding = false;
    bool m_released = false;
    bool m_playing = false;
};
