#include "SlicedFree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

SlicedFree* SlicedFree::GetInstance()
{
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
    if (!object)
        return;
    m_pending.push_back(object);
    if (!m_turn.isActive())
        m_turn.start();
}

void SlicedFree::FreeAll()
{
    m_turn.stop();
    while (!m_pending.empty()) {
        QObject* object = m_pending.front();
        m_pending.pop_front();
        delete object;
    }
}

void SlicedFree::R_OnTurn()
{
    QElapsedTimer spent;
    spent.start();
    // The clock is read every few objects: one object is cheap to free.
    while (!m_pending.empty()) {
        for (int i = 0; i < 64 && !m_pending.empty(); ++i) {
            QObject* object = m_pending.front();
            m_pending.pop_front();
            delete object;
        }
        if (spent.elapsed() >= kSliceMs)
            break;
    }
    if (!m_pending.empty())
        m_turn.start();
}
