#include "AgentRights.h"

#include "GlobalConstants.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

namespace AgentRights {

bool Has(const QString& key)
{
    return DbUiService::GetInstance()->PersonalConfigService()->HasPermissionByKey(key);
}

bool MayMonitor()
{
    return Has(GlobalConst::PermMonitorVisitorChat);
}

} // namespace AgentRights
