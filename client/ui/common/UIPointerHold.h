#pragma once

#include "UIHoldTimes.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QAbstractScrollArea;
class QWidget;

// Tells a list or tree whether its rows may move now. While the pointer
// rests over the view, a row sliding under it would take the click the agent
// aimed at the row before, so the view holds the changes that move rows and
// applies them when the pointer leaves, or a pause (PauseMs unless the view
// is given another) after the first change it held, whether the hand rests or
// moves: a new chat never waits longer. The pause leaves the rest of 1.5 s to
// lay the rows out and draw them, so a new chat is on the screen within 1.5 s
// of its arrival. The rows that go in then under the pointer take no press
// for a while (UIPressGuard).
class UIPointerHold : public QObject
{
    Q_OBJECT
public:
    explicit UIPointerHold(QAbstractScrollArea* view, int pauseMs = PauseMs);

    static constexpr int PauseMs = UIHoldTimes::PauseMs;
    // The pause this hold was made with, in ms.
    int Pause() const { return m_pauseMs; }

    // Rows must keep their places.
    bool Holding() { return Over() && !m_bypass; }
    // The pointer is over the view; when the view was not told so, the
    // pointer is looked for where it is (UIHandLook).
    bool Over();
    // The view held a change; S_Release asks for it once the hold ends. The
    // wait counts from `sinceMs` on the program's clock (TvClock) when the
    // change came before the pointer rested (it waited for the view's next
    // layout meanwhile), else from now. A hold whose time is up on that
    // clock ends at the next turn, also when its timer runs late.
    void Held(qint64 sinceMs = -1);
    bool HasHeld() const { return m_held; }
    // Drops what was held without asking for it (the view was cleared).
    void Forget();
    // Changes the agent asked for himself go through at once.
    void SetBypass(bool on) { m_bypass = on; }

signals:
    void S_Release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Release();

    QPointer<QWidget> m_viewport;
    QTimer m_pause;
    bool m_over = false;
    bool m_held = false;
    // When the hold ends, on the program's clock: later changes never push it.
    qint64 m_dueAt = 0;
    bool m_bypass = false;
    const int m_pauseMs;
};
