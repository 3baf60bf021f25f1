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
// row and times it until the watched chat's transcript and the pages of its
// other tabs (earlier chats, pages viewed) hold their lines laid out, and the
// transcript is painted; then notes the longest gap of the GUI thread for
// ten seconds. Prints "supervision probe: report page_ms=<> chat_ms=<>
// pages_ms=<> lines=<>" (-1: not within a minute). With huge names
// (SupervisionScenario::HugeNames) chat_ms is the transcript's first paint
// and pages_ms when the other tabs' pages held their lines (-1: not within
// the ten seconds after).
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
    bool PagesFilled();
    void Report();

    enum class Step { Waiting, Page, Rows, Chat, ChatPaint, After, Done };
    ProbeClock m_clock;
    QTimer m_tick;
    QElapsedTimer m_since;
    Step m_step = Step::Waiting;
    QPointer<QWidget> m_painted;
    double m_pageMs = -1;
    double m_chatMs = -1;
    double m_pagesMs = -1;
    int m_lines = 0;
    QElapsedTimer m_sinceTick;
    double m_longestGapMs = 0;
};
