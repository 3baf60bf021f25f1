#pragma once

#include <QByteArray>
#include <QObject>

class QTimer;

// Watches the X display the children run on while it cannot be reached, and
// says once when it answers again. Only a display on this machine (":N",
// "unix:N") is looked at: a display on another host would need a name
// lookup, which may block Corvane's one thread.
class DisplayWatch : public QObject
{
    Q_OBJECT
public:
    // The display name as in DISPLAY; the period between two looks.
    DisplayWatch(const QByteArray& display, int periodMs, QObject* parent = nullptr);

    const QByteArray& Display() const { return m_display; }
    int PeriodMs() const { return m_periodMs; }
    // A display this watch can look at.
    bool IsLocal() const { return m_number >= 0; }
    // The X server of the display takes connections.
    bool Answers() const;
    // Looks every period until the display answers, then stops and says so.
    void Watch();
    bool IsWatching() const;

signals:
    void S_Back();

private:
    void R_Look();

    QByteArray m_display;
    int m_number = -1;
    int m_periodMs;
    QTimer* m_timer;
};
