/*
 * Opens, selects and closes the record views of supervised chats in response to bus events. A
 * click on a table row either selects the view the visitor already has or builds a new item and
 * runs the opening steps in a fixed order. Items are found by visitor id, and m_currentChatUserId
 * remembers which one is current. Deleted and transferred chats share one removal path.
 */
#include "UIWSMonitorChatRecordModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "IUIChatRecordRequester.h"
#include "MChatItemData.h"
#include "MMonitorChatData.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"

UIWSMonitorChatRecordModel::UIWSMonitorChatRecordModel() = default;

void UIWSMonitorChatRecordModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIWSMonitorChatRecordModel;
    using B = CommonSignalController;
    // These connections are not unique, so a second Init would make each slot run twice per
    // signal.
    connect(bus, &B::S_DelChat, this, &M::R_DelChat);
    connect(bus, &B::S_CreateTransferChat, this, &M::R_OnChatTransferredIn);
    connect(bus, &B::S_OnClickMonitorChatItem, this, &M::R_OnClickMonitorChatItem);
    connect(bus, &B::S_OnCopyAllByVid, this, &M::R_OnCopyAllByVid);
    InitBaseConnections();
}

MChatItemData* UIWSMonitorChatRecordModel::GetCurrentChatItem()
{
    // An empty id means that no chat has been selected yet.
    if (m_currentChatUserId.isEmpty())
        return nullptr;
    return GetChatItem(m_currentChatUserId);
}

MChatItemData* UIWSMonitorChatRecordModel::AddMonitorChatItem(MMonitorChatData* dataObj)
{
    // The local row ends with this call, so the caller gets the item looked up by user id and
    // never this address.
    MChatItemData row;
    row.CopyFromMonitorChatData(*dataObj);
    AddChatItem(&row);
    return GetChatItem(row.GetUserId());
}

void UIWSMonitorChatRecordModel::R_OnClickMonitorChatItem(MMonitorChatData* dataObj)
{
    if (!dataObj)
        return;
    // A visitor already listed is only selected again: no second view, timer, auto reply or record
    // request.
    if (MChatItemData* kept = GetChatItem(dataObj->GetUserId())) {
        NotifyObject(ObserverCmd::SelectChatRecordView, kept);
        m_currentChatUserId = kept->GetUserId();
        return;
    }
    MChatItemData* item = AddMonitorChatItem(dataObj);
    if (!item)
        return;
    // The view is announced before pending messages are flushed and the record is requested, so
    // both come after the view was asked for.
    NotifyObject(ObserverCmd::AddChatRecordView, item);
    StartBaiduBcpTimer(item);
    SendAutoReplyAtConnected(item);
    FlushPendingMessages(item->GetChatId());
    // With no requester registered the chat still opens, just without asking for its record.
    if (IUIChatRecordRequester* records = UIServiceSlot<IUIChatRecordRequester>::Get())
        records->GetCurrentChatRecord(item->GetChatId());
    NotifyObject(ObserverCmd::SelectChatRecordView, item);
    m_currentChatUserId = item->GetUserId();
}

void UIWSMonitorChatRecordModel::R_DelChat(QString chatId, QString vid)
{
    // Every line of a chat comes here, watched or not; once it has ended
    // nobody can click it any more, so what waited for that goes.
    DropPendingMessages(chatId);
    // Pending messages go by chat id but items are listed by visitor id, which is why both are
    // needed.
    RemoveListedChatItem(vid);
    if (vid == m_currentChatUserId)
        ShowDefaultView();
}

void UIWSMonitorChatRecordModel::R_OnChatTransferredIn(UIChatInfo* info, QString)
{
    const UIChatUserInfo* visitor = info ? info->GetVisitorInfo() : nullptr;
    // Only a visitor listed here is affected; for others the pending messages stay untouched.
    if (visitor && HasChatItem(visitor->UserId()))
        R_DelChat(info->ChatId(), visitor->UserId());
}
