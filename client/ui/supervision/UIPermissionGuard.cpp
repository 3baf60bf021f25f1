/*
 * Answers whether the user holds a permission key; a refusal is logged with the key and shown to
 * the user here, so callers just stop on false.
 */
#include "UIPermissionGuard.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "LogHelper.h"
#include "UIMessageTip.h"

bool UIPermissionGuard::Permitted(const QString& key)
{
    if (DbUiService::GetInstance()->PersonalConfigService()->HasPermissionByKey(key))
        return true;
    LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__,
                                       QStringLiteral("action refused, missing permission %1").arg(key));
    UIMessageTip::Show(QStringLiteral("提示"), QStringLiteral("您没有该操作的权限！"));
    return false;
}
