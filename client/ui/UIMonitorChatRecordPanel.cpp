/*
 * Filters update commands before they reach the base transcript panel, so that it shows other
 * agents' chats and not the logged-in agent's own. Each command falls into one of three groups:
 * chat items are checked by agent, messages need a chat page that is already open, and general
 * notices pass unchecked. A command in none of the groups is dropped.
 */
#include "UIMonitorChatRecordPanel.h"

#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"
#include "SessionService.h"
#include "UIUserInfo.h"

namespace {

// Command names match without regard to case, so "SendMsg" and "SENDMSG" are the same command.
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

UIMonitorChatRecordPanel::UIMonitorChatRecordPanel(QWidget* parent)
    : UIChatRecordWidgetPanel(parent)
{
}

bool UIMonitorChatRecordPanel::IsOtherAgentChatItem(MChatItemData* item) const
{
    // A null item counts as another agent's, so a chat-item command carrying no item, or an object
    // of another type, still reaches the base panel.
    if (!item)
        return true;
    UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    // Without a logged-in user there is no own chat to exclude, and every item passes.
    return !user || item->GetValueByKey(QStringLiteral("CustomerID")) != user->UserId();
}

bool UIMonitorChatRecordPanel::HasChatPage(MMessageItemData* message) const
{
    return message && FindChatPage(message->GetChatUserId());
}

void UIMonitorChatRecordPanel::UpdateObject(QString type, QObject* info)
{
    MChatItemData* item = qobject_cast<MChatItemData*>(info);
    if (IsOneOf(type, {"ADD_CHATRECORDVIEW", "SELECT_CHATRECORDVIEW", "CREATE_TRANSFERCHAT", "AUTOJOIN_CHATITEM",
                       "UPDATECHATITEM", "NOTIFY_JSCHAT"})) {
        // The base handlers of the last two use this panel's record-list and closing variants.
        if (IsOtherAgentChatItem(item))
            UIChatRecordWidgetPanel::UpdateObject(type, info);
    } else if (IsOneOf(type, {"ReceiveOfflineMessage", "DoReceiveColleagueMessage", "DoReceiveVisitorMessage",
                              "SendMsg", "SendRichTextMsg", "SendFileMsg"})) {
        // A message for a chat without a page here is ignored; it does not open one.
        if (HasChatPage(qobject_cast<MMessageItemData*>(info)))
            UIChatRecordWidgetPanel::UpdateObject(type, info);
    } else if (IsOneOf(type, {"DEFAULT_CHATRECORDVIEW", "NOTIFY_FONTCHANGED", "R_RecvReplyMsgOfVisitor",
                              "R_SendReplyMsgOfCustomer", "OTHERSETTINGCHANGED"})) {
        UIChatRecordWidgetPanel::UpdateObject(type, info);
    }
}

void UIMonitorChatRecordPanel::UpdateValue(QString type, QString value)
{
    UIChatRecordWidgetPanel::UpdateValue(type, value);
}

void UIMonitorChatRecordPanel::ShowChatRecordResult(JsNewChatHelper* page, MChatItemData* item)
{
    // Both pointers are used unchecked, so the caller must pass a real page and item.
    page->JsCurrentChatRecorder(item->GetChatId(), item->GetValueByKey(QStringLiteral("ChatRecordResult")));
}
