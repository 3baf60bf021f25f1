#pragma once

#include "ProtoCommand.h"
#include "Scenario.h"

#include "DataEnums.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>

#include <atomic>
#include <functional>
#include <utility>

class QTimer;

// The service as the scenario plays it: records each command and answers it
// through the event loop, runs the login, and plays the timed events after a
// login. Every answer arrives later than the call that asked for it.
class ScenarioEngine : public QObject
{
    Q_OBJECT
public:
    static ScenarioEngine* GetInstance();

    // The file named by TVPROTO_SCENARIO, else scenario/demo.json beside the
    // program. A file that cannot be read leaves an empty scenario (every
    // login fails) and a log line.
    void LoadDefault();
    // The same, read on the engine's next turn, or at once by the first
    // caller that needs the scenario before then, on any thread; callers of
    // other threads meanwhile wait for it to be read whole.
    void LoadDefaultSoon();
    bool LoadFromText(const QByteArray& json, QString* error);
    const Scenario& Current();

    // Records the command; its answer follows after the scenario's delay.
    void Submit(const ProtoCommand& command);
    // The session moved to state 2; the outcome follows later.
    void StartLogin(ELOGINSTATUS previous, const QString& user, const QString& password);
    // Runs the named event now; false when the scenario has no such event.
    bool FireEvent(const QString& name);
    // The visitor's card follows a chat's opening, when the scenario has one.
    void PushVisitorCard(const QString& staticId);
    // Work the service does later by itself (a pushed answer); forgotten
    // with the pending answers.
    void After(int delayMs, std::function<void()> work) { Later(delayMs, std::move(work)); }
    // Forgets pending answers and timed events (tests and a new scenario).
    void Reset();

private:
    ScenarioEngine() = default;

    void Later(int delayMs, std::function<void()> work);
    // Reads the default scenario if it is still due.
    void LoadIfDue();
    // The service's pages are served from the engine's thread.
    void StartSite();
    // An event the agent's acceptance from the queue sets off: the chat it
    // opens is his.
    void FireAccepted(const QString& name);
    // Checks the password, then accepts or refuses the login.
    void FinishLogin(const QString& user, const QString& password);
    void AcceptLogin(const ScenarioAccount& account);
    void RefuseLogin();
    void AnnounceInitialData();
    // The chats open at login, then their records.
    void AnnounceCurrentChats(const QList<CommInfo>& visitors, const QList<CommInfo>& chats);
    // What the agent sends into a chat joins that chat's records.
    void NoteSentRecord(const ProtoCommand& command);
    void StartTimedEvents();
    void StopTimedEvents();
    // Runs the timed events that are due and waits for the next one.
    void RunDueEvents();

    Scenario m_scenario;
    // The default scenario is still to be read: set under m_loading, and
    // cleared under it once a scenario is whole in m_scenario.
    std::atomic<bool> m_defaultDue{false};
    QRecursiveMutex m_loading;
    // The timed events in the order of their times, on one timer: thousands
    // of events must not mean thousands of timers.
    QList<ScenarioEvent> m_timedEvents;
    int m_nextTimedEvent = 0;
    QElapsedTimer m_sinceLogin;
    QTimer* m_eventTimer = nullptr;
    quint64 m_timedGeneration = 0;
    quint64 m_generation = 0;
};
