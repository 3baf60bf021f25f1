/*
 * Copies and frees a visit together with its page records, so two visits never share a page
 * pointer.
 */
#include "TrackPage.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

TrackPage::TrackPage(const TrackPage& other)
    : PageList(CloneList(other.PageList))
    , IsEnd(other.IsEnd)
    , EndTime(other.EndTime)
{
}

TrackPage& TrackPage::operator=(const TrackPage& other)
{
    // On self-assignment PageList would be both source and target.
    if (this != &other) {
        AssignListCopy(PageList, other.PageList);
        IsEnd = other.IsEnd;
        EndTime = other.EndTime;
    }
    return *this;
}

TrackPage::~TrackPage()
{
    DeleteAll(PageList);
}
