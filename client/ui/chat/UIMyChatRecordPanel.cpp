/*
 * Narrows the inherited transcript panel to chats whose CustomerID equals the logged-in user's id,
 * and tells chat pages how many messages are unread. An object notice goes first to
 * UpdateFilteredObject, and one it does not take is tried as an unread notice. Selecting a chat
 * marks the page being left as read before the new one is shown.
 */
#include "UIMyChatRecordPanel.h"
#include "ObserverCommands.h"

#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"
#include "SessionService.h"
#include "UIUserInfo.h"

#include "UIWebView.h"

UIMyChatRecordPanel::UIMyChatRecordPanel(QWidget* parent)
    : UIChatRecordWidgetPanel(parent)
{
}

bool UIMyChatRecordPanel::IsOwnChatItem(MChatItemData* item) const
{
    if (!item)
        return false;
    UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    return user && item->GetValueByKey(QStringLiteral("CustomerID")) == user->UserId();
}

void UIMyChatRecordPanel::UpdateObject(QString type, QObject* info)
{
    if (UpdateFilteredObject(type, info))
        return;
    if (ObserverCmd::Is(type, ObserverCmd::SetUnreadMessage))
        SetUnreadMessage(qobject_cast<MChatItemData*>(info));
}

void UIMyChatRecordPanel::UpdateValue(QString type, QString value)
{
    UIChatRecordWidgetPanel::UpdateValue(type, value);
}

void UIMyChatRecordPanel::SetUnreadMessage(MChatItemData* item)
{
    if (!item)
        return;
    bool ok = false;
    int count = item->GetValueByKey(QStringLiteral("unread_message_number")).toInt(&ok);
    // A missing or non-numeric count is passed on as 0.
    if (!ok)
        count = 0;
    if (JsNewChatHelper* page = FindChatPage(item->GetUserId()))
        page->JsSetUnread(true, count);
}

void UIMyChatRecordPanel::TellCurrentPageRead()
{
    if (GetTabType() != E_TABTYPE(1))
        return;
    if (JsNewChatHelper* page = FindChatPage(FindKeyOfView(CurrentView())))
        page->JsSetUnread(false, 0);
}

void UIMyChatRecordPanel::SelectChatRecordView(MChatItemData* item)
{
    if (!item) {
        HideCurrentView();
        TellCurrentPageRead();
        ShowView(nullptr);
        return;
    }
    if (!HasChatItem(item->GetUserId()))
        return;
    // Has to run while CurrentView() is still the page being left; after the switch the new page
    // would be told instead.
    TellCurrentPageRead();
    UIChatRecordWidgetPanel::SelectChatRecordView(item);
}
