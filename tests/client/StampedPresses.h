#pragma once

#include <QEvent>
#include <QPoint>
#include <QStringList>

class QWidget;

// Presses sent to a window with the X server's time stamps, as the hand's
// come, for the press guard to judge on the program's clock (TvTestClock).
// The guard is installed with the first, and the verdicts it logs are kept
// for the record. One at a time in a program, on an X display.
class StampedPresses
{
public:
    StampedPresses();
    ~StampedPresses();
    StampedPresses(const StampedPresses&) = delete;
    StampedPresses& operator=(const StampedPresses&) = delete;

    // The window the presses go to.
    void SetWindow(QWidget* window) { m_window = window; }
    // How the guard maps the server's time stamps to the program's clock,
    // learnt from a press at a spot of the window (in its coordinates) beside
    // the rows, where it does nothing.
    bool Learn(const QPoint& aside);
    // A press, and its release 60 ms later, at a spot of the window, made at
    // that moment of the program's clock.
    void Click(const QPoint& at, qint64 when);
    QStringList Verdicts() const { return m_verdicts; }

private:
    int StampAt(qint64 at) const { return int(at - m_offset); }
    void Send(const QPoint& spot, Qt::MouseButtons buttons, QEvent::Type type, int stamp);

    QStringList m_verdicts;
    qint64 m_offset = 0;
    QWidget* m_window = nullptr;
};
