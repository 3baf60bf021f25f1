#pragma once

#include "DataEnums.h"
#include "TvdataGlobal.h"

#include <QMap>
#include <QString>

// Presence rules shared by the protocol-side colleague service and the
// colleague store of the views.
class TVDATA_EXPORT ColleaguePresence
{
public:
    // Online, busy and away count as present; offline and unknown do not.
    static bool IsPresent(EPRESENCESTATUS status);
    // How many colleagues of the map are present, as the text the views show.
    static QString OnlineCount(const QMap<QString, EPRESENCESTATUS>& presence);
};
