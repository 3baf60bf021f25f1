/*
 * Decides which presence states count as present and counts a presence map by that one rule, so an
 * empty map gives "0".
 */
#include "ColleaguePresence.h"

bool ColleaguePresence::IsPresent(EPRESENCESTATUS status)
{
    return status == E_PRESENCE_ONLINE || status == E_PRESENCE_BUSY || status == E_PRESENCE_LEAVE;
}

QString ColleaguePresence::OnlineCount(const QMap<QString, EPRESENCESTATUS>& presence)
{
    int count = 0;
    for (EPRESENCESTATUS status : presence) {
        if (IsPresent(status))
            ++count;
    }
    return QString::number(count);
}
