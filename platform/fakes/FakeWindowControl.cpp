/*
 * Logs each request in order, so a test can count them by kind.
 */
#include "FakeWindowControl.h"

#include <algorithm>

void FakeWindowControl::Alert(QWidget* window)
{
    m_calls.append({Op::Alert, window});
}

void FakeWindowControl::BringToFront(QWidget* window)
{
    m_calls.append({Op::BringToFront, window});
}

void FakeWindowControl::RestackBelowPages(const QString&, const std::function<void()>& restack)
{
    m_calls.append({Op::Restack, nullptr});
    // Runs after the logging, so requests made inside restack come later in the log.
    if (restack)
        restack();
}

int FakeWindowControl::Count(Op op) const
{
    return int(std::count_if(m_calls.begin(), m_calls.end(), [op](const Call& c) { return c.op == op; }));
}
