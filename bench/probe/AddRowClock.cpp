/*
 * Turns arrival notices into samples: the first mark stores the thread's busy time, and Stop,
 * called by the second mark or earlier by the owner, keeps the difference in microseconds for
 * Report.
 */
#include "AddRowClock.h"

#include "IUISubjectImp.h"
#include "ObserverCommands.h"
#include "ProbeClock.h"

#include <algorithm>

namespace {
bool IsArrival(const QString& type)
{
    return type == ObserverCmd::AddChat || type == ObserverCmd::AddChatItem;
}
} // namespace

AddRowClock::AddRowClock(IUISubjectImp* model)
    : m_model(model)
{
    m_model->Attach(&m_before);
}

void AddRowClock::AttachAfterList()
{
    if (m_attached)
        return;
    m_attached = true;
    m_model->Attach(&m_after);
}

void AddRowClock::Mark::UpdateObject(QString type, QObject*)
{
    if (!IsArrival(type))
        return;
    if (m_before) {
        m_clock->m_startNs = ProbeClock::BusyNs();
        return;
    }
    m_clock->Stop();
}

void AddRowClock::Stop()
{
    // A negative start means no arrival is being timed, so a second Stop for the same arrival adds
    // nothing.
    if (m_startNs >= 0)
        m_us.push_back((ProbeClock::BusyNs() - m_startNs) / 1e3);
    m_startNs = -1;
}

QString AddRowClock::Report(const QString& name) const
{
    std::vector<double> us = m_us;
    std::sort(us.begin(), us.end());
    // Of 4 samples, 0.5 picks index 2 and 0.9 index 3; min keeps the index inside the list.
    const auto at = [&](double share) { return us.empty() ? -1.0 : us[std::min(us.size() - 1, size_t(us.size() * share))]; };
    return QStringLiteral("%1_adds=%2 %1_add_median_us=%3 %1_add_p90_us=%4 %1_add_max_us=%5")
        .arg(name)
        .arg(us.size())
        .arg(at(0.5), 0, 'f', 0)
        .arg(at(0.9), 0, 'f', 0)
        .arg(us.empty() ? -1.0 : us.back(), 0, 'f', 0);
}
