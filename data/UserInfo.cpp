/*
 * Reads the agent's id, token and names from the CommInfo base on each call, caching nothing.
 */
#include "UserInfo.h"

QString UserInfo::GetUserId() const
{
    return GetValueByKey(QStringLiteral("userName"));
}

QString UserInfo::Token() const
{
    return GetValueByKey(QStringLiteral("token"));
}

QString UserInfo::GetDisplayName() const
{
    const QString realName = GetValueByKey(QStringLiteral("realName"));
    // An empty value counts as missing, so the search moves on.
    if (!realName.isEmpty())
        return realName;
    const QString nickName = GetValueByKey(QStringLiteral("nikeName"));
    if (!nickName.isEmpty())
        return nickName;
    return GetUserId();
}
