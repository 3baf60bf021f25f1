/*
 * Lets through only what concerns the logged-in agent's own chats and keeps their pages' unread
 * state. UpdateObject checks chat items by agent and messages by an existing page, passes general
 * notices on, and handles the unread command itself; other commands are dropped. Selecting another
 * chat first tells the page being left that it is read, then lets the base switch.
 */
#include "UIMyChatRecordPanel.h"

#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"
#include "SessionService.h"
#include "UIUserInfo.h"

#include <QWebView>

namespace {

bool Is(const QString& word, const char* known)
{
    return word.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
}

bool IsOneOf(const QString& word, std::initializer_list<const char*> known)
{
    for (const char* k : known) {
        if (Is(word, k))
            return true;
    }
    return false;
}

} // namespace

UIMyChatRecordPanel::UIMyChatRecordPanel(QWidget* parent)
    : UIChatRecordWidgetPanel(parent)
{
}

bool UIMyChatRecordPanel::IsOwnChatItem(MChatItemData* item) const
{
    // A null item, or no logged-in user, counts as not own, so the command is dropped.
    if (!item)
        return false;
    UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    return user && item->GetValueByKey(QStringLiteral("CustomerID")) == user->UserId();
}

bool UIMyChatRecordPanel::HasChatPage(MMessageItemData* message) const
{
    // Pages are keyed by the chat's user id, and only an existing page lets a message through.
    return message && FindChatPage(message->GetChatUserId());
}

void UIMyChatRecordPanel::UpdateObject(QString type, QObject* info)
{
    MChatItemData* item = qobject_cast<MChatItemData*>(info);
    if (IsOneOf(type, {"ADD_CHATRECORDVIEW", "SELECT_CHATRECORDVIEW", "UPDATECHATITEM", "CREATE_TRANSFERCHAT",
                       "AUTOJOIN_CHATITEM", "NOTIFY_JSCHAT"})) {
        if (IsOwnChatItem(item))
            UIChatRecordWidgetPanel::UpdateObject(type, info);
    } else if (IsOneOf(type, {"ReceiveOfflineMessage", "DoReceiveColleagueMessage", "DoReceiveVisitorMessage",
                              "SendMsg", "SendRichTextMsg", "SendFileMsg"})) {
        if (HasChatPage(qobject_cast<MMessageItemData*>(info)))
            UIChatRecordWidgetPanel::UpdateObject(type, info);
    } else if (IsOneOf(type, {"DEFAULT_CHATRECORDVIEW", "NOTIFY_FONTCHANGED", "R_RecvReplyMsgOfVisitor",
                              "R_SendReplyMsgOfCustomer", "OTHERSETTINGCHANGED"})) {
        UIChatRecordWidgetPanel::UpdateObject(type, info);
    } else if (Is(type, "SETUNREADMESSAGE")) {
        // No agent check applies here; SetUnreadMessage ignores a null item and a user without a
        // page.
        SetUnreadMessage(item);
    }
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
    // A missing or non-numeric count becomes 0, while "3" reaches the page as JsSetUnread(true,
    // 3).
    if (!ok)
        count = 0;
    if (JsNewChatHelper* page = FindChatPage(item->GetUserId()))
        page->JsSetUnread(true, count);
}

// Clears the unread state on the page now in view. It does so in one tab type only, and finds the
// page by tracing the current view back to its key.
void UIMyChatRecordPanel::TellCurrentPageRead()
{
    if (GetTabType() != E_TABTYPE(1))
        return;
    if (JsNewChatHelper* page = FindChatPage(FindKeyOfView(CurrentView())))
        page->JsSetUnread(false, 0);
}

void UIMyChatRecordPanel::SelectChatRecordView(MChatItemData* item)
{
    // A null item means no chat is selected: the current view is hidden, its page is marked read
    // and the empty view is shown.
    if (!item) {
        HideCurrentView();
        TellCurrentPageRead();
        ShowView(nullptr);
        return;
    }
    // An unknown chat leaves the current selection and its unread state untouched.
    if (!HasChatItem(item->GetUserId()))
        return;
    // This must come before the base call, which changes the current view; afterwards the newly
    // chosen page would be marked instead.
    TellCurrentPageRead();
    UIChatRecordWidgetPanel::SelectChatRecordView(item);
}
