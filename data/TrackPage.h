#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

#include <QDateTime>
#include <QList>

// One browsing visit of a monitored visitor: the pages in order, and whether
// and when the visit ended. Owns its pages; a copy keeps the end state.
struct TVDATA_EXPORT TrackPage
{
    TrackPage() = default;
    TrackPage(const TrackPage& other);
    TrackPage& operator=(const TrackPage& other);
    ~TrackPage();

    QList<CommInfo*> PageList;
    bool IsEnd = false;
    QDateTime EndTime;
};
