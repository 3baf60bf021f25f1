#pragma once

#include "CommInfo.h"
#include "Scenario.h"

// A field of a scenario's attribute map by the service's own name ("chatId",
// "vid", ...); empty when absent.
inline QString FieldValue(const CommInfo& data, const char* key)
{
    return data.GetValueByKey(QLatin1String(key));
}

inline QString FieldValue(const ScenarioEvent& event, const char* key)
{
    return FieldValue(event.data, key);
}
