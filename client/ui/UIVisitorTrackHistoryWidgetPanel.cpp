/*
 * Passes the visitor selected in one of three lists on to a single helper object, which the
 * constructor attaches through AttachBridge. UpdateObject reduces the three item classes to the
 * same three values: a static id, a user id and an ip.
 */
#include "UIVisitorTrackHistoryWidgetPanel.h"

#include "JsNewTrackHelper.h"
#include "MChatItemData.h"
#include "MMonitorChatData.h"
#include "MMonitorVisitorData.h"

UIVisitorTrackHistoryWidgetPanel::UIVisitorTrackHistoryWidgetPanel(QWidget*)
{
    setObjectName(QStringLiteral("UIVisitorTrackHistoryWidgetPanel"));
    setWindowTitle(QStringLiteral("UIVisitorTrackHistoryWidgetPanel"));
    m_helper = new JsNewTrackHelper();
    AttachBridge(m_helper, QStringLiteral("trackObj"), QStringLiteral("newtrack"));
}

void UIVisitorTrackHistoryWidgetPanel::UpdateObject(QString type, QObject* info)
{
    if (IsWord(type, "SELECT_CHATITEM")) {
        if (auto* item = qobject_cast<MChatItemData*>(info))
            m_helper->InitData(item->GetStaticId(), item->GetUserId(), item->GetValueByKey(QStringLiteral("ip")));
    } else if (IsWord(type, "SELECT_WSMONITORCHAT_CHATITEM")) {
        // A monitored chat keeps the address under "visitor_ip", where the other two kinds use
        // "ip".
        if (auto* row = qobject_cast<MMonitorChatData*>(info))
            m_helper->InitData(row->GetStaticId(), row->GetUserId(), row->GetInfoByKey(QStringLiteral("visitor_ip")));
    } else if (IsWord(type, "SELECT_WSMONITORVISITOR_CHATITEM")) {
        // For a monitored visitor the vid takes the place of the user id.
        if (auto* row = qobject_cast<MMonitorVisitorData*>(info))
            m_helper->InitData(row->GetStaticId(), row->GetVid(), row->GetInfoByKey(QStringLiteral("ip")));
    }
}
