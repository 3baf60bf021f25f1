#pragma once

// The hand and the verdict of one run: every tick it reads the list from the
// screen, moves or rests the real pointer, presses at a seeded moment after a
// change it saw, and judges each press by what the screen (or, for an
// invitation, the stand-in) shows afterwards.
#include "ClientLaunch.h"
#include "RowInk.h"
#include "ScreenGrab.h"
#include "ViewLayout.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>
#include <QVector>

#include <functional>

struct JudgeSettings
{
    quint32 seed = 1;
    int presses = 300;
    // "rest", "roam", "move" (1 to 3 px every 50 ms) or "mix" (one of them
    // each press, seeded).
    QString hand = QStringLiteral("rest");
    int paceMs = 2000;
    QString shots;
    // The client's own word on each press (its guard's verdict), told with it.
    bool why = false;
};

class ScreenJudge : public QObject
{
public:
    ScreenJudge(ScreenGrab* screen, ClientLaunch* client, const ViewLayout& view, const JudgeSettings& settings,
                const QElapsedTimer* clock);
    // Ends the event loop with the report's code once done (0: the rule held).
    void Start();
    // Set from a signal handler: the run ends at the next tick, with its report.
    static QAtomicInt g_stop;

private:
    enum class Phase { Login, Way, Aim, Wait, Observe, Done };

    qint64 Now() const { return m_clock->elapsed(); }
    void Tick();
    void Read();
    void ReadLog();
    bool FindWindow();
    void Aim();
    void Wait();
    void PressNow();
    void Observe();
    void Judge(bool acted, const InkLine& actedLine);
    void WatchRestingRow();
    void Finish();
    bool OthersInOrder() const;
    bool NewLineAbove(int top) const;
    QString KnownId(const InkLine& line) const;
    void Shot(const QString& name) const;
    void Tell(const QString& line) const;
    // What the client said about the press, and before it on its rows.
    QString GuardVerdict() const;
    void TellWhy() const;
    qint64 Monotonic(qint64 at) const { return m_clock->msecsSinceReference() + at; }
    int LineAt(int y) const;
    int SeenIndex(const InkLine& line, qint64 now);
    int SelectedLine() const;
    QRect ListOnScreen() const { return m_view.list.translated(m_window.topLeft()); }

    ScreenGrab* m_screen;
    ClientLaunch* m_client;
    ViewLayout m_view;
    JudgeSettings m_settings;
    const QElapsedTimer* m_clock;
    QRandomGenerator m_random;
    QTimer m_timer;
    Phase m_phase = Phase::Login;
    QRect m_window;
    qint64 m_phaseAt = 0;
    int m_wayStep = 0;

    // What the screen showed at the last read.
    QImage m_picture;
    QImage m_previousPicture;
    QList<InkLine> m_lines;
    QList<InkLine> m_previousLines;
    QVector<qint64> m_since;      // when each line came where it stands, as first seen
    QVector<qint64> m_sinceAfter; // the read before that: it came after then
    qint64 m_lastRead = 0;
    qint64 m_lastChange = 0;
    QList<InkLine> m_seen;
    QVector<qint64> m_seenAt; // the last read that showed each, ascending
    bool m_newLineNow = false;
    bool m_topCameNow = false;
    int m_newLineTop = 0;

    // Arrivals told by the stand-in not yet seen as a new line.
    QList<qint64> m_arrivals;
    QStringList m_arrivalIds;
    // Rows whose visitor the screen told: one came, one new row showed.
    QList<QPair<InkLine, QString>> m_known;
    int m_identified = 0;
    qint64 m_longestOutOfSight = 0;
    int m_arrivalsSeen = 0;
    QList<QString> m_invitations;
    // The client's lines on its presses and rows, the last few seconds.
    QList<QPair<qint64, QString>> m_guardLines;

    // The round.
    QPoint m_aim;
    qint64 m_pressDue = -1;
    qint64 m_changeWaited = -1;
    int m_button = 1;
    QString m_hand;
    bool m_twice = false;
    qint64 m_nextJiggle = 0;
    int m_jiggle = 0;
    // At the press.
    qint64 m_pressedAt = 0;
    int m_pressedY = 0;
    QImage m_pageBefore;
    bool m_pageOnly = false;
    qint64 m_stoodAtLeast = 0;
    qint64 m_stoodAtMost = 0;
    InkLine m_pressedInk;
    // When the pressed spot first showed another row after the press, or -1.
    qint64 m_spotChangedAt = -1;
    // When the page was first seen changed after the press, or -1.
    qint64 m_pageChangedAt = -1;
    // The pressed row took the selection and the page stayed: it was the open chat.
    bool m_reselected = false;
    InkLine m_selectedBefore;
    int m_windowsBefore = 0;
    int m_baseWindows = 0;
    int m_invitationsBefore = 0;
    // The row under a resting hand.
    InkLine m_restInk;
    qint64 m_restSince = -1;

    // The tally.
    int m_pressCount = 0;
    int m_took = 0;
    int m_wrong = 0;
    int m_lost = 0;
    int m_raced = 0;
    int m_moved = 0;
    int m_released = 0;
    int m_gone = 0;
    int m_own = 0;
    int m_late = 0;
};
