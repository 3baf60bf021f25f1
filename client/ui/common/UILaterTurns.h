#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

// One queue for the work that windows put off to later turns of the event
// loop (rows and pages not on show yet): one piece of work a turn, whoever
// put it there, on a timer, so input, paints and the other timers get their
// turn between two pieces. Zero-time calls would all run in one pass of the
// posted events, however many windows had some.
class UILaterTurns : public QObject
{
    Q_OBJECT

public:
    static UILaterTurns* GetInstance();

    // Runs step on a later turn, unless owner is gone by then.
    void Post(QObject* owner, std::function<void()> step);
    // The same, on the next turn, before the work already waiting.
    void PostNext(QObject* owner, std::function<void()> step);
    // Styles root (ensurePolished) on the next turns, before the work
    // already waiting: a part of at most partSize widgets a turn, the
    // children's parts before their parent's, which styling a whole window at
    // once would put in one turn.
    void PostPolishNext(QWidget* root, int partSize = 64);
    int Pending() const { return m_steps.size(); }

private:
    UILaterTurns();
    void RunOne();
    static void CollectPolishParts(QWidget* widget, int partSize, QList<QPointer<QWidget>>* parts);

    struct Step
    {
        QPointer<QObject> owner;
        std::function<void()> run;
    };
    QList<Step> m_steps;
    QTimer m_timer;
};
