/*
 * Adds one chat's ids and ip to the agent's copied members and sends them as InitData, at once or
 * when the page shows.
 */
#include "JsHistoryHelper.h"

JsHistoryHelper::JsHistoryHelper() = default;

void JsHistoryHelper::InitData(const QString& chatId, const QString& staticId, const QString& vid,
                               const QString& ip)
{
    QMap<QString, QString> members = AgentMembers();
    members.insert(QStringLiteral("ip"), ip);
    members.insert(QStringLiteral("staticid"), staticId);
    members.insert(QStringLiteral("vid"), vid);
    members.insert(QStringLiteral("chatid"), chatId);
    SendInitDataWhenShown(members);
}
