/*
 * Merges a visitor's ids and IP into the agent's members and hands the map over for sending once
 * the page is shown.
 */
#include "JsNewTrackHelper.h"

JsNewTrackHelper::JsNewTrackHelper() = default;

void JsNewTrackHelper::InitData(const QString& staticId, const QString& vid, const QString& ip)
{
    m_token = CurrentToken();
    QMap<QString, QString> members = AgentMembers();
    members.insert(QStringLiteral("ip"), ip);
    members.insert(QStringLiteral("staticid"), staticId);
    members.insert(QStringLiteral("vid"), vid);
    SendInitDataWhenShown(members);
}
