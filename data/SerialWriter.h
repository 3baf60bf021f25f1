#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// Writes files one after another on a thread of its own, so that writing a
// large file does not hold up the thread that asked for it. Jobs run in the
// order they were queued. A job that writes the whole file and is queued
// while the last job queued for the same file still waits takes that job's
// place (the later content wins) and both learn that write's result. A job
// that changes what the file holds (it reads the file first) never takes
// another's place: it runs after every job queued before it. Jobs still
// queued when the application quits are finished before it ends.
class TVDATA_EXPORT SerialWriter : public QObject
{
    Q_OBJECT

public:
    // Runs on the writer's thread; true when the file was written.
    using Job = std::function<bool()>;
    // Runs on the thread of the context given with the job.
    using Done = std::function<void(bool written)>;

    // The one writer of the process.
    static SerialWriter* GetInstance();

    SerialWriter();
    // Finishes the jobs still queued.
    ~SerialWriter() override;

    // Queues job for the file key; the result comes back as S_Finished and,
    // when done is given, to done on context's thread, unless context is
    // gone by then. Answers the job's ticket.
    quint64 Enqueue(const QString& key, Job job, QObject* context = nullptr, Done done = Done());
    // Enqueue for a job that changes the file: it takes no waiting job's
    // place, whatever that job holds still reaches the file first.
    quint64 EnqueueChange(const QString& key, Job job, QObject* context = nullptr, Done done = Done());
    // Queues job and waits for its result, so it runs after every job queued
    // before it and never beside one for the same file.
    bool RunAndWait(const QString& key, Job job);
    // Returns once every job queued so far has run.
    void Drain();
    // Jobs queued and not yet finished.
    int Pending() const;

signals:
    // Emitted on the writer's thread: receivers elsewhere get it queued.
    void S_Finished(quint64 ticket, bool written);

private:
    struct Entry
    {
        QString key;
        Job job;
        std::vector<quint64> tickets;
    };

    // Queues under the lock, or, for a whole write, takes the place of the
    // last job queued for the same key when it still waits.
    void Push(const QString& key, Job job, quint64 ticket, bool change);
    quint64 Queue(const QString& key, Job job, QObject* context, Done done, bool change);
    void Run();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Entry> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    quint64 m_lastTicket = 0;
    std::set<quint64> m_waited;       // tickets of RunAndWait
    std::map<quint64, bool> m_results; // their results, until taken
    std::thread m_thread;
};
