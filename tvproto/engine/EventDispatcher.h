#pragma once

#include "DataEnums.h"

struct ScenarioEvent;

// Carries out one scenario event: writes the data library's stores through
// the data sink and emits the agent's or the session's signal for it.
class EventDispatcher
{
public:
    // False for an event type this stand-in does not know (with a log line).
    static bool Run(const ScenarioEvent& event);
    // The session's connection state as the service reports it.
    static void ChangeSessionStatus(ELOGINSTATUS status);
};
