/*
 * Shows the chat history of whatever chat was selected last. The constructor makes the bridge and
 * hands it to the base panel, which loads the page; UpdateObject then turns each selection command
 * into one InitData call on that bridge.
 */
#include "UIChatHistoryWidgetPanel.h"
#include "ObserverCommands.h"

#include "JsHistoryHelper.h"
#include "MChatItemData.h"
#include "MMonitorChatData.h"

// Made in its place: a panel moved in afterwards had its page's widgets styled again.
UIChatHistoryWidgetPanel::UIChatHistoryWidgetPanel(QWidget* parent)
    : UIWebPagePanel(parent)
{
    setObjectName(QStringLiteral("UIChatHistoryWidgetPanel"));
    setWindowTitle(QStringLiteral("UIChatHistoryWidgetPanel"));
    // Made without a parent: the base panel takes it in AttachBridge and releases it in its
    // destructor.
    m_helper = new JsHistoryHelper();
    AttachBridge(m_helper, QStringLiteral("historyObj"), QStringLiteral("newhistory"));
}

void UIChatHistoryWidgetPanel::UpdateObject(QString type, QObject* info)
{
    // The cast gives null for a null or different object, and the page then keeps the chat it has.
    if (ObserverCmd::Is(type, ObserverCmd::SelectChatItem)) {
        if (auto* item = qobject_cast<MChatItemData*>(info))
            m_helper->InitData(item->GetChatId(), item->GetStaticId(), item->GetUserId(),
                               item->GetValueByKey(QStringLiteral("ip")));
    } else if (ObserverCmd::Is(type, ObserverCmd::SelectMonitorChatItem)) {
        // A monitored chat keeps the address under "visitor_ip", not "ip".
        if (auto* row = qobject_cast<MMonitorChatData*>(info))
            m_helper->InitData(row->GetChatId(), row->GetStaticId(), row->GetUserId(),
                               row->GetInfoByKey(QStringLiteral("visitor_ip")));
    }
}

void UIChatHistoryWidgetPanel::ScrollBottom()
{
    m_helper->ScrollBottom();
}
