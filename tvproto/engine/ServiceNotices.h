#pragma once

#include "CommInfo.h"

#include <QList>

// The service's notice list, which the agent's client shows among its chats.
class ServiceNotices
{
public:
    // The notices that carry an id go to the agent, their pages on the
    // service's own address; the others are left out with a log line. The
    // records stay the service's until the next list.
    static void Announce(const QList<CommInfo>& notices);
};
