/*
 * Parts wait in one list with at most one turn queued for them: BuildNext builds the first, then
 * asks for another turn while parts remain. Ensure takes a part out of order through the same
 * Build, which handles its needs first. No turn is queued until Start; parts added after it
 * schedule themselves.
 */
#include "UIDeferredBuilder.h"

#include "UILaterTurns.h"
#include "UIPutOffViews.h"

UIDeferredBuilder::UIDeferredBuilder(QObject* parent)
    : QObject(parent)
{
}

void UIDeferredBuilder::Add(int key, std::function<void()> build)
{
    Add(key, {}, std::move(build));
}

void UIDeferredBuilder::Add(int key, QList<int> needs, std::function<void()> build)
{
    if (IsBuilt(key))
        return;
    m_pending.append(Part{key, std::move(needs), std::move(build)});
    if (m_started)
        ScheduleNext();
}

void UIDeferredBuilder::Start()
{
    m_started = true;
    ScheduleNext();
}

void UIDeferredBuilder::Ensure(int key)
{
    for (int i = 0; i < m_pending.size(); ++i) {
        if (m_pending.at(i).key == key) {
            Build(i);
            return;
        }
    }
}

bool UIDeferredBuilder::IsBuilt(int key) const
{
    return m_built.contains(key);
}

void UIDeferredBuilder::ScheduleNext()
{
    if (m_scheduled || m_pending.isEmpty())
        return;
    m_scheduled = true;
    UILaterTurns* turns = UILaterTurns::GetInstance();
    if (m_inFront)
        turns->PostNext(this, [this] { BuildNext(); });
    else
        turns->Post(this, [this] { BuildNext(); });
}

void UIDeferredBuilder::BuildNext()
{
    m_scheduled = false;
    // The list may be empty by now, when Ensure built the last parts after this turn was queued.
    if (!m_pending.isEmpty()) {
        // Its web views come on turns of their own, their first pages one at a time.
        UIPutOffViews::Set(true);
        Build(0);
        UIPutOffViews::Set(false);
    }
    ScheduleNext();
}

void UIDeferredBuilder::Build(int index)
{
    // Taken off the list first: a part that needs another one builds it through Ensure.
    const Part part = m_pending.takeAt(index);
    // Counts as built from here, while its needs and its own build still run, so an Add of the
    // same key meanwhile is ignored.
    m_built.append(part.key);
    for (int need : part.needs)
        Ensure(need);
    part.build();
    if (m_pending.isEmpty())
        emit S_AllBuilt();
}
