/*
 * A repeated call overwrites the held info in place, keeping earlier pointers valid.
 */
#include "Im_Queue.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

void Im_Queue::SetVisitorInfo(const Im_VisitorInfo& info)
{
    m_visitorInfo.Assign(info);
}
