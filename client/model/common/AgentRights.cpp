/*
 * Answers what the logged-in agent may do, asking the services afresh on each call and keeping no
 * answer here.
 */
#include "AgentRights.h"

#include "GlobalConstants.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "LogHelper.h"
#include "UIUserInfo.h"

namespace AgentRights {

bool Has(const QString& key)
{
    return DbUiService::GetInstance()->PersonalConfigService()->HasPermissionByKey(key);
}

bool Permitted(const QString& key, const Teller& tell)
{
    if (Has(key))
        return true;
    LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), __LINE__,
                                       QStringLiteral("action refused, missing permission %1").arg(key));
    // An empty teller is allowed and must be skipped, as calling an empty std::function throws.
    if (tell)
        tell(QStringLiteral("提示"), QStringLiteral("您没有该操作的权限！"));
    return false;
}

bool MayMonitor()
{
    return Has(GlobalConst::PermMonitorVisitorChat);
}

bool MayActOnChatOf(const QString& agentId)
{
    const UIUserInfo* agent = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    // Without a user record or an agent id the chat is not the agent's own, so the monitor right
    // alone decides.
    const bool own = agent && !agentId.isEmpty() && agent->UserId() == agentId;
    return own || MayMonitor();
}

} // namespace AgentRights
