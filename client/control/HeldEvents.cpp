#include "HeldEvents.h"

#include "UILaterTurns.h"

#include <QElapsedTimer>

namespace {
// What one turn plays at most before the loop gets its turn again.
constexpr qint64 kPlayNsPerTurn = 8 * 1000 * 1000;
} // namespace

void HeldEvents::Hold()
{
    m_holding = true;
    m_released = false;
}

void HeldEvents::Release()
{
    if (!m_holding || m_released)
        return;
    m_released = true;
    PlayLater();
}

void HeldEvents::Pass(Event event)
{
    if (!m_holding) {
        event();
        return;
    }
    m_waiting.push_back(std::move(event));
}

void HeldEvents::PlayLater()
{
    // A turn of its own in the window work's queue, in front of it: a posted
    // call would run in the same pass as whatever else was posted meanwhile.
    UILaterTurns::GetInstance()->PostNext(this, [this] { PlaySome(); });
}

void HeldEvents::PlaySome()
{
    // An event that runs a loop of its own (a message box) comes back here
    // only when that loop ends: the outer play goes on from where it was.
    if (m_playing || !m_released)
        return;
    m_playing = true;
    QElapsedTimer turn;
    turn.start();
    while (!m_waiting.empty() && turn.nsecsElapsed() < kPlayNsPerTurn) {
        Event event = std::move(m_waiting.front());
        m_waiting.pop_front();
        event();
    }
    m_playing = false;
    if (!m_waiting.empty()) {
        PlayLater();
        return;
    }
    m_holding = false;
    m_released = false;
}
