/*
 * Sends a chat's visitor features to the match-rule service and passes the answer to the robot
 * base's result handling. StartRobotChat first has the base hold an item for the chat, then sends
 * one "create" request; the answer comes back later through the slot, tied to the chat by its id.
 * The empty overrides switch off the base's other robot paths.
 */
#include "UIMatchRuleModel.h"

#include "IUIController.h"
#include "UIChatRecordModel.h"

#include "IProtocolAgent.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"

// Meant to run once: this connection is not a unique one, so a second call would handle each
// answer twice.
void UIMatchRuleModel::Init()
{
    connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetGetMatchRuleActionFinished, this,
            &UIMatchRuleModel::R_GetGetMatchRuleActionFinished);
    UIBaseRobotModel::Init();
}

void UIMatchRuleModel::StartRobotChat(UIChatInfo* chat)
{
    if (!chat || chat->TempChat())
        return;
    // A missing setting reads as "0", so match rules stay off until some other value is stored.
    if (IUIController::GetInstance()->GetConfigValue(QStringLiteral("isMatchRule"), QStringLiteral("0"))
        == QLatin1String("0"))
        return;
    bool replaced = false;
    MChatItemData* item = AdoptChatItem(chat, &replaced);
    if (!item)
        return;
    // Flushed only when the user had no item held before; AdoptChatItem sets the flag.
    if (!replaced)
        FlushRobotMessages(chat->ChatId());
    // Empty also when the chat has no visitor, so GetVisitorInfo() can be used without a check
    // below.
    const QString features = BuildVisitorFeatures(chat);
    if (features.isEmpty())
        return;
    IProtocolAgent::GetInstance()->GetMatchRuleAction(QStringLiteral("create"), chat->GetVisitorInfo()->UserId(),
                                                      chat->ChatId(), features, {});
}

void UIMatchRuleModel::R_GetGetMatchRuleActionFinished(QString code, QString reason, QString body, QString type,
                                                       QString, QString chatid)
{
    // Calls the handler directly: DispatchAutoReplyResult is empty in this class and would drop
    // the answer.
    HandleAutoReplyResult(chatid, type, code, reason, body);
}

// Shows the code and ignores the text: code "500" gives a line with "code:500". Silent unless the
// setting holds something other than "0".
void UIMatchRuleModel::ReportRobotError(MChatItemData* item, const QString&, const QString& code)
{
    if (!item
        || IUIController::GetInstance()->GetConfigValue(QStringLiteral("isautoreplayremind"), QStringLiteral("0"))
               == QLatin1String("0"))
        return;
    UIChatRecordModel::GetInstance()->AddSystemInfo(
        item, QStringLiteral("智能识别异常：code:%1, 请联系管理员或反馈Tovira客服！").arg(code));
}

void UIMatchRuleModel::JoinInChatById(const QString&) {}

void UIMatchRuleModel::CloseRobotChat(const QString&, const QString&, const QString&) {}

void UIMatchRuleModel::ReceiveMessage(const Im_Message&) {}

void UIMatchRuleModel::ReceiveAIMessage(const QString&, const QString&, const QString&, const QString&,
                                        const QString&, const QString&)
{
}

void UIMatchRuleModel::DispatchAutoReplyResult(const QString&, const QString&, const QString&, const QString&,
                                               const QString&)
{
}
