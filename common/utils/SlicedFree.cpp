/*
 * Queues things with their deleters and frees them in order, from a zero-interval single-shot
 * timer. Push starts the timer, and R_OnTurn restarts it while anything still waits. FreeAll
 * empties the queue at once instead.
 */
#include "SlicedFree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

SlicedFree* SlicedFree::GetInstance()
{
    // QPointer turns null when the application deletes the instance, so it never dangles.
    static QPointer<SlicedFree> instance;
    if (!instance)
        instance = new SlicedFree(QCoreApplication::instance());
    return instance;
}

SlicedFree::SlicedFree(QObject* parent)
    : QObject(parent)
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &SlicedFree::R_OnTurn);
}

SlicedFree::~SlicedFree()
{
    FreeAll();
}

void SlicedFree::Free(QObject* object)
{
    Push(object, [](SlicedFree*, void* p) { delete static_cast<QObject*>(p); });
}

void SlicedFree::Push(void* thing, Deleter free)
{
    if (!thing)
        return;
    m_pending.emplace_back(thing, free);
    if (!m_draining && !m_turn.isActive())
        m_turn.start();
}

void SlicedFree::FreeAll()
{
    m_turn.stop();
    // A deleter may call FreeAll again; only the outermost call clears the flag.
    const bool outer = !m_draining;
    m_draining = true;
    while (!m_pending.empty()) {
        const std::pair<void*, Deleter> next = m_pending.front();
        m_pending.pop_front();
        next.second(this, next.first);
    }
    if (outer)
        m_draining = false;
}

void SlicedFree::R_OnTurn()
{
    QElapsedTimer spent;
    spent.start();
    // The clock is read every few objects: one object is cheap to free.
    while (!m_pending.empty()) {
        for (int i = 0; i < 64 && !m_pending.empty(); ++i) {
            // The entry leaves the queue before its deleter runs, because the deleter may push
            // more.
            const std::pair<void*, Deleter> next = m_pending.front();
            m_pending.pop_front();
            next.second(this, next.first);
        }
        if (spent.elapsed() >= kSliceMs)
            break;
    }
    if (!m_pending.empty())
        m_turn.start();
}
