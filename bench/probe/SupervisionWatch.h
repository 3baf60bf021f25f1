#pragma once

#include "ProbeClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Watches the merchants window on SupervisionScenario: once the colleague's
// long lines have come, opens the chat-monitor page from its navigation
// button and times it until it has been painted; then picks the first chat's
// row (with huge names the chat of the longest) and times it until the
// watched chat's transcript holds its lines and is painted; then shows the
// chat's earlier chats and then its pages viewed, as the agent clicks their
// tabs (a page out of sight gets its chat when its tab shows), each timed
// until its page holds its lines laid out; and notes the longest gap of the
// GUI thread for ten seconds after the transcript's paint. Prints
// "supervision probe: report page_ms=<> chat_ms=<> history_ms=<>
// track_ms=<> lines=<>" (-1: not within a minute, or the ten seconds).
class SupervisionWatch : public QObject
{
public:
    SupervisionWatch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();
    void OpenPage();
    void PickChat();
    void CheckChat();
    int LinesShown();
    void ShowOtherTabs();
    void Report();

    enum class Step { Waiting, Page, Rows, Chat, ChatPaint, After, Done };
    ProbeClock m_clock;
    QTimer m_tick;
    QElapsedTimer m_since;
    Step m_step = Step::Waiting;
    QPointer<QWidget> m_painted;
    double m_pageMs = -1;
    double m_chatMs = -1;
    double m_historyMs = -1;
    double m_trackMs = -1;
    int m_tab = 0;
    QElapsedTimer m_tabSince;
    int m_lines = 0;
    QElapsedTimer m_sinceTick;
    double m_longestGapMs = 0;
};
