#pragma once

#include <QString>

// Refuses an action the agent has no right to: logs it and tells
// the agent with a tip.
class UIPermissionGuard
{
public:
    static bool Permitted(const QString& key);
};
