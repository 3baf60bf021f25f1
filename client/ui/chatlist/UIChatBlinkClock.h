#pragma once

#include <QObject>
#include <QTimer>

// The one clock of every blinking chat row: it ticks every half second while
// any row blinks, so a hundred unread chats cost one timer, not a hundred.
class UIChatBlinkClock : public QObject
{
    Q_OBJECT
public:
    static UIChatBlinkClock* GetInstance();

    static constexpr int kPeriodMs = 500;

    // A row starts or stops blinking; the clock runs while one does.
    void Join();
    void Leave();
    int Rows() const { return m_rows; }
    bool IsRunning() const { return m_timer.isActive(); }

signals:
    void S_Tick();

private:
    UIChatBlinkClock();

    QTimer m_timer;
    int m_rows = 0;
};
