#include "UIWSRecentChatTreeModel.h"
#include "GlobalConstants.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "MobileNumberMask.h"

#include "DbUiCacheService.h"
#include "DbUiChatRecordService.h"
#include "DbUiService.h"
#include "UIChatUserInfo.h"

#include <QMap>

UIWSRecentChatTreeModel::UIWSRecentChatTreeModel() = default;

void UIWSRecentChatTreeModel::Init()
{
    UIBaseChatTreeModel::Init();
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_GetChatHistoryRecordFinished, this,
            &UIWSRecentChatTreeModel::R_GetChatHistoryRecordFinished);
}

void UIWSRecentChatTreeModel::UpdateMessageTime(const QString& userId)
{
    NotifyMessageTime(userId);
}

void UIWSRecentChatTreeModel::OnChatItemCloseClicked(QString vid)
{
    if (MChatItemData* item = GetChatItemByUserId(vid))
        CloseChatItem(item);
}

void UIWSRecentChatTreeModel::OnAddChat(UIChatInfo info)
{
    AddRecentChatItem(&info);
}

void UIWSRecentChatTreeModel::OnUpdateChat(UIChatInfo info)
{
    if (!m_userId.isEmpty() && info.CustomerID() == m_userId)
        UIBaseChatTreeModel::OnAddChat(info);
}

void UIWSRecentChatTreeModel::OnCreateTempChat(UIChatInfo* info)
{
    AddRecentChatItem(info);
}

void UIWSRecentChatTreeModel::OnCreateTransferChat(UIChatInfo* pinfo, QString)
{
    AddRecentChatItem(pinfo);
}

void UIWSRecentChatTreeModel::OnReceiveMessage(Im_Message msg)
{
    ReceiveEdition4Message(msg, false);
}

void UIWSRecentChatTreeModel::OnOtherSettingChanged()
{
}

void UIWSRecentChatTreeModel::AppendChatItem(MChatItemData* item)
{
    // Every road into the list passes here, so the cap holds for all of them.
    TrimRecentChatItems();
    m_itemList.prepend(item);
}

void UIWSRecentChatTreeModel::TrimRecentChatItems()
{
    // Room is made before an item is added, so the list never holds more
    // than kLimit items.
    while (m_itemList.size() >= kLimit) {
        MChatItemData* oldest = m_itemList.last();
        // Only this list's row: the chat's page and robot state belong to
        // the open-chat list, which may still hold the chat (a quiet one
        // after fifty newer ones); a removal told on the bus would end them.
        RemoveListRow(oldest->GetUserId());
        if (!m_itemList.contains(oldest))
            continue;
        // An older item of a party that got a second one is not under its
        // user id any more; it goes all the same.
        m_itemList.removeAll(oldest);
        m_chatIdIndex.Removed(oldest);
        if (m_currentItem == oldest)
            m_currentItem = nullptr;
        oldest->deleteLater();
    }
}

void UIWSRecentChatTreeModel::AddRecentChatItem(UIChatInfo* chat, const QString& activeTime)
{
    if (!chat || chat->TempChat() || m_userId.isEmpty() || chat->CustomerID() != m_userId)
        return;
    UIChatUserInfo* visitor = chat->GetVisitorInfo();
    if (!visitor)
        return;
    MChatItemData* item = GetChatItemByUserId(visitor->UserId());
    if (!item) {
        item = CreateCacheChatItem(chat);
        if (!item)
            return;
        if (!activeTime.isEmpty())
            item->SetValueByKey(QStringLiteral("ActiveTime"), activeTime);
        InsertChatItem(item);
        NotifyObject(ObserverCmd::AddChat, item);
        TwinkleChatItem(item);
        return;
    }
    item->SetChatId(chat->ChatId());
    item->SetValueByKey(QStringLiteral("CustomerID"), chat->CustomerID());
    item->SetValueByKey(QStringLiteral("CustomerName"), chat->CustomerName());
    item->SetName(MaskMobileNumbers(DbUiService::GetInstance()->CacheService()->GetDisplayName(chat)));
    item->SetValueByKey(QStringLiteral("VisitorMsgCount"), chat->VisitorMsgCount());
    item->SetValueByKey(QStringLiteral("UserMsgCount"), chat->UserMsgCount());
    ChangeChatItemState(item->GetUserId(), chat->ChatId(), E_CHATITEM_CHAT);
}

void UIWSRecentChatTreeModel::R_GetChatHistoryRecordFinished()
{
    const QString typeKey = GlobalConst::MapChat;
    QMap<QString, UIChatInfo*> records;
    DbUiService::GetInstance()->ChatRecordService()->GetChatRecord(typeKey, this, &records);
    for (UIChatInfo* record : qAsConst(records)) {
        UIChatUserInfo* visitor = record ? record->GetVisitorInfo() : nullptr;
        if (!visitor || HasChatItem(visitor->UserId()))
            continue;
        // Newest first: an earlier chat was last active when it began, not
        // when the list learnt of it.
        AddRecentChatItem(record, record->CreateTime());
        // Past chats enter the list as ended.
        SetChatItemState(GetChatItemByUserId(visitor->UserId()), E_CHATITEM_CLOSED);
    }
    Destroy(typeKey, &records);
}
