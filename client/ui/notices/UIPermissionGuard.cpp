/*
 * Leaves the check to AgentRights, giving it UIMessageTip::Show as callback.
 */
#include "UIPermissionGuard.h"

#include "AgentRights.h"
#include "UIMessageTip.h"

bool UIPermissionGuard::Permitted(const QString& key)
{
    return AgentRights::Permitted(key, &UIMessageTip::Show);
}
