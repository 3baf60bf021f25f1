/*
 * Shows the track of whichever visitor was selected last, from a chat, a monitored chat or the
 * visitor monitor. The constructor hands a new bridge to the base panel, which owns it and loads
 * the page. Each selection command then ends in one InitData call with the visitor's static id, id
 * and IP, read from a different data class per command.
 */
#include "UIVisitorTrackHistoryWidgetPanel.h"
#include "ObserverCommands.h"

#include "JsNewTrackHelper.h"
#include "MChatItemData.h"
#include "MMonitorChatData.h"
#include "MMonitorVisitorData.h"

// Made in its place: a panel moved in afterwards had its page's widgets styled again.
UIVisitorTrackHistoryWidgetPanel::UIVisitorTrackHistoryWidgetPanel(QWidget* parent)
    : UIWebPagePanel(parent)
{
    setObjectName(QStringLiteral("UIVisitorTrackHistoryWidgetPanel"));
    setWindowTitle(QStringLiteral("UIVisitorTrackHistoryWidgetPanel"));
    m_helper = new JsNewTrackHelper();
    AttachBridge(m_helper, QStringLiteral("trackObj"), QStringLiteral("newtrack"));
}

void UIVisitorTrackHistoryWidgetPanel::UpdateObject(QString type, QObject* info)
{
    // Each command is tied to one data class. An object of another class, or null, casts to null
    // and leaves the page as it is.
    if (ObserverCmd::Is(type, ObserverCmd::SelectChatItem)) {
        if (auto* item = qobject_cast<MChatItemData*>(info))
            m_helper->InitData(item->GetStaticId(), item->GetUserId(), item->GetValueByKey(QStringLiteral("ip")));
    } else if (ObserverCmd::Is(type, ObserverCmd::SelectWsMonitorChatChatItem)) {
        if (auto* row = qobject_cast<MMonitorChatData*>(info))
            m_helper->InitData(row->GetStaticId(), row->GetUserId(), row->GetInfoByKey(QStringLiteral("visitor_ip")));
    } else if (ObserverCmd::Is(type, ObserverCmd::SelectWsMonitorVisitorChatItem)) {
        // Here the visitor's id comes from GetVid, where the chat rows use GetUserId, and the IP
        // key is plain "ip" again.
        if (auto* row = qobject_cast<MMonitorVisitorData*>(info))
            m_helper->InitData(row->GetStaticId(), row->GetVid(), row->GetInfoByKey(QStringLiteral("ip")));
    }
}
