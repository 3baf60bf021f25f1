#include "HistoryMessageController.h"

#include "ClientEnums.h"
#include "CommonSignalController.h"
#include "MChatItemData.h"

#include "DbUiHistoryService.h"
#include "DbUiService.h"
#include "IProtocolAgent.h"
#include "Im_Message.h"
#include "UIHistoryInfo.h"

#include <QDateTime>

namespace {

// The message value that carries the body of each stored type; empty for
// types that are not stored.
QString BodyKeyOfType(EMESSAGETYPE type)
{
    switch (type) {
    case E_MSG_FILE:
        return QStringLiteral("fileName");
    case E_MSG_MESSAGE:
        return QStringLiteral("msg");
    case E_MSG_SCREENSHOTS:
        return QStringLiteral("screenShotPic");
    default:
        return QString();
    }
}

// The monitor model asks for chat records through IUIChatRecordRequester.
const bool kChatRecordRequesterInstalled = UIServiceSlot<IUIChatRecordRequester>::InstallSingleton<HistoryMessageController>();
} // namespace

HistoryMessageController::HistoryMessageController()
    : QObject(nullptr)
{
}

void HistoryMessageController::Init()
{
    // A second wiring would ask for every record twice.
    if (m_wired)
        return;
    m_wired = true;
    connect(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_OnAddChatItemData, this,
            &HistoryMessageController::R_OnAddChatItemData);
}

void HistoryMessageController::AddHistoryRecord(const QString& body, const QString& chatId, const QString& senderId,
                                                EMESSAGETYPE type)
{
    UIHistoryInfo record;
    record.Body(body);
    record.ChatId(chatId);
    record.From(senderId);
    record.Type(type);
    record.Time(QDateTime::currentDateTime());
    DbUiService::GetInstance()->HistoryService()->AddHistoryMessage(record);
}

void HistoryMessageController::GetCurrentChatRecord(const QString& chatId)
{
    IProtocolAgent::GetInstance()->GetCurrentChatRecord(chatId);
}

void HistoryMessageController::StoreReceivedMessage(const Im_Message& message)
{
    // A colleague's words in a watched chat are not the visitor's history.
    if (message.GetValueByKey(QStringLiteral("colleagueMessage")) != QLatin1String("0"))
        return;
    const EMESSAGETYPE type = message.GetMsgType();
    const QString bodyKey = BodyKeyOfType(type);
    if (bodyKey.isEmpty())
        return;
    AddHistoryRecord(message.GetValueByKey(bodyKey), message.GetValueByKey(QStringLiteral("chatId")),
                     message.GetValueByKey(QStringLiteral("fromUserId")), type);
}

void HistoryMessageController::R_OnAddChatItemData(MChatItemData* row)
{
    if (!row)
        return;
    const bool monitored = row->GetItemType() == E_CHATITEMTYPE_MONITOR && row->GetChatState() == E_CHATITEM_MONITOR;
    // A chat that has just begun has no earlier records.
    if (monitored || row->AsksForEarlierRecord())
        GetCurrentChatRecord(row->GetChatId());
}
