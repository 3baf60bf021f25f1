/*
 * Keeps when each row last came and, at each Judge call, settles the rows still without a verdict.
 */
#include "ArrivalsInSight.h"

#include <gtest/gtest.h>

#include <utility>

ArrivalsInSight::ArrivalsInSight(qint64 withinMs, InSight inSight, Describe describe)
    : m_withinMs(withinMs)
    , m_inSight(std::move(inSight))
    , m_describe(std::move(describe))
{
}

void ArrivalsInSight::Came(const QString& key, qint64 atMs)
{
    m_cameAt.insert(key, atMs);
    // A row that comes again is judged afresh, from its new time.
    m_judged.remove(key);
}

void ArrivalsInSight::Judge(qint64 nowMs)
{
    for (auto it = m_cameAt.constBegin(); it != m_cameAt.constEnd(); ++it) {
        if (m_judged.contains(it.key()))
            continue;
        // Sight is asked before time, so a row first judged after its limit still passes if it is
        // in sight now.
        if (m_inSight(it.key())) {
            m_judged.insert(it.key());
        } else if (nowMs - it.value() >= m_withinMs) {
            m_judged.insert(it.key());
            ADD_FAILURE() << it.key().toStdString() << " out of sight " << nowMs - it.value() << " ms after it came; "
                          << m_describe();
        }
    }
}
