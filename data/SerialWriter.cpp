#include "SerialWriter.h"

#include <QCoreApplication>

#include <memory>

SerialWriter* SerialWriter::GetInstance()
{
    // Never deleted: it must outlive every store that queues into it. Its
    // jobs are finished when the application quits and when a store goes.
    static SerialWriter* writer = new SerialWriter;
    return writer;
}

SerialWriter::SerialWriter()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SerialWriter::Drain, Qt::DirectConnection);
}

SerialWriter::~SerialWriter()
{
    Drain();
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

quint64 SerialWriter::Enqueue(const QString& key, Job job, QObject* context, Done done)
{
    return Queue(key, std::move(job), context, std::move(done), false);
}

quint64 SerialWriter::EnqueueChange(const QString& key, Job job, QObject* context, Done done)
{
    return Queue(key, std::move(job), context, std::move(done), true);
}

quint64 SerialWriter::Queue(const QString& key, Job job, QObject* context, Done done, bool change)
{
    quint64 ticket = 0;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        ticket = ++m_lastTicket;
    }
    if (done) {
        // Connected before the job is queued, so the result cannot come first.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(
            this, &SerialWriter::S_Finished, context ? context : this,
            [connection, ticket, done](quint64 finished, bool written) {
                if (finished != ticket)
                    return;
                QObject::disconnect(*connection);
                done(written);
            },
            Qt::QueuedConnection);
    }
    std::lock_guard<std::mutex> locker(m_lock);
    Push(key, std::move(job), ticket, change);
    return ticket;
}

bool SerialWriter::RunAndWait(const QString& key, Job job)
{
    std::unique_lock<std::mutex> locker(m_lock);
    if (std::this_thread::get_id() == m_thread.get_id()) {
        locker.unlock();
        return job(); // a job that saves again: it is the writer already
    }
    const quint64 ticket = ++m_lastTicket;
    m_waited.insert(ticket);
    Push(key, std::move(job), ticket, false);
    m_idle.wait(locker, [&] { return m_results.count(ticket) > 0; });
    const bool written = m_results[ticket];
    m_results.erase(ticket);
    m_waited.erase(ticket);
    return written;
}

void SerialWriter::Push(const QString& key, Job job, quint64 ticket, bool change)
{
    // The lock is held. Only the last job of the file: one queued before a
    // change would write over the change with what it does not hold.
    for (auto waiting = m_queue.rbegin(); !change && waiting != m_queue.rend(); ++waiting) {
        if (waiting->key == key) {
            waiting->job = std::move(job);
            waiting->tickets.push_back(ticket);
            return;
        }
    }
    m_queue.push_back(Entry{key, std::move(job), {ticket}});
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
    m_wake.notify_one();
}

void SerialWriter::Drain()
{
    std::unique_lock<std::mutex> locker(m_lock);
    if (std::this_thread::get_id() == m_thread.get_id())
        return; // the writer would wait for itself
    m_idle.wait(locker, [this] { return m_queue.empty() && !m_busy; });
}

int SerialWriter::Pending() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return int(m_queue.size()) + (m_busy ? 1 : 0);
}

void SerialWriter::Run()
{
    std::unique_lock<std::mutex> locker(m_lock);
    for (;;) {
        m_wake.wait(locker, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopped with nothing left
        Entry entry = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        locker.unlock();
        bool written = false;
        try {
            written = entry.job && entry.job();
        } catch (...) {
            written = false; // a job that throws wrote nothing whole
        }
        for (quint64 ticket : entry.tickets)
            emit S_Finished(ticket, written);
        entry.job = nullptr; // what the job holds goes before the writer reports idle
        locker.lock();
        for (quint64 ticket : entry.tickets) {
            if (m_waited.count(ticket) > 0)
                m_results[ticket] = written;
        }
        m_busy = false;
        m_idle.notify_all();
    }
}
