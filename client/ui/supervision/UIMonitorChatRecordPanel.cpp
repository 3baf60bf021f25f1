/*
 * Adapts the chat transcript panel to chats handled by other agents, deciding which items pass and
 * sending a chat's recorded result to the page.
 */
#include "UIMonitorChatRecordPanel.h"

#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"
#include "SessionService.h"
#include "UIUserInfo.h"

UIMonitorChatRecordPanel::UIMonitorChatRecordPanel(QWidget* parent)
    : UIChatRecordWidgetPanel(parent)
{
}

// A null item, or no logged-in user, counts as another agent's, so ShowsChatItem lets it through;
// only a CustomerID equal to the user's own id is held back.
bool UIMonitorChatRecordPanel::IsOtherAgentChatItem(MChatItemData* item) const
{
    if (!item)
        return true;
    UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    return !user || item->GetValueByKey(QStringLiteral("CustomerID")) != user->UserId();
}

void UIMonitorChatRecordPanel::UpdateObject(QString type, QObject* info)
{
    // The base handlers of UPDATECHATITEM and NOTIFY_JSCHAT use this panel's
    // record-list and closing variants.
    UpdateFilteredObject(type, info);
}

void UIMonitorChatRecordPanel::UpdateValue(QString type, QString value)
{
    UIChatRecordWidgetPanel::UpdateValue(type, value);
}

void UIMonitorChatRecordPanel::ShowChatRecordResult(JsNewChatHelper* page, MChatItemData* item)
{
    page->JsCurrentChatRecorder(item->GetChatId(), item->GetValueByKey(QStringLiteral("ChatRecordResult")));
}
