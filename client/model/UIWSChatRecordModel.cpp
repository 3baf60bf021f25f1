#include "UIWSChatRecordModel.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"

UIWSChatRecordModel::UIWSChatRecordModel() = default;

void UIWSChatRecordModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIWSChatRecordModel;
    using B = CommonSignalController;
    connect(bus, &B::S_RemoveChatItem, this, &M::R_RemoveChatItem);
    connect(bus, &B::S_OnSelectedChatItemData, this, &M::R_OnSelectedChatItemData);
    connect(bus, &B::S_OnAddChatItemData, this, &M::R_OnAddChatItemData);
    connect(bus, &B::S_OnChatItemSelectChanged, this, &M::R_OnChatItemSelectChanged);
    connect(bus, &B::S_OnRemoveChatItemData, this, &M::R_OnRemoveChatItemData);
    connect(bus, &B::S_OnChatItemCloseClicked, this, &M::R_OnChatItemCloseClicked);
    connect(bus, &B::S_OnCopyAllByVid, this, &M::R_OnCopyAllByVid);
    connect(bus, &B::S_SendAutoRobotReplyMessage, this, &M::R_SendAutoRobotReplyMessage);
    connect(bus, &B::S_Inputting, this, &M::R_Inputting);
    connect(bus, &B::S_CreateTempChat, this, &M::R_CreateTempChat);
    connect(bus, &B::S_CreateTransferChat, this, &M::R_CreateTransferChat);
    connect(bus, &B::S_OnChatItemUnreadNumber, this, &M::R_OnChatItemUnreadNumber);
    InitBaseConnections();
}

void UIWSChatRecordModel::R_RemoveChatItem(QString vid)
{
    RemoveListedChatItem(vid);
}

void UIWSChatRecordModel::R_OnChatItemCloseClicked(QString vid, QString)
{
    StopReplyTimers(vid);
    RemoveListedChatItem(vid);
}

void UIWSChatRecordModel::R_OnRemoveChatItemData(MChatItemData* obj)
{
    if (obj)
        RemoveListedChatItem(obj->GetUserId());
}

void UIWSChatRecordModel::R_OnChatItemSelectChanged(MChatItemData*, MChatItemData* currObj)
{
    ChangeListedSelection(currObj);
}

void UIWSChatRecordModel::R_OnChatItemUnreadNumber(MChatItemData* curObj, int unreadNumber)
{
    MChatItemData* kept = curObj ? GetChatItem(curObj->GetUserId()) : nullptr;
    if (!kept)
        return;
    kept->SetValueByKey(QStringLiteral("unread_message_number"), QString::number(unreadNumber));
    NotifyObject(QStringLiteral("SETUNREADMESSAGE"), kept);
}

void UIWSChatRecordModel::R_OnAddChatItemData(MChatItemData* obj)
{
    AddListedChatItem(obj);
}

void UIWSChatRecordModel::R_OnSelectedChatItemData(MChatItemData* obj)
{
    SelectListedChatItem(obj);
}

void UIWSChatRecordModel::R_OnCopyAllByVid(QString vid)
{
    CopyAll(vid);
}

void UIWSChatRecordModel::R_SendAutoRobotReplyMessage(MChatItemData* objData, QString message, bool isJoin,
                                                    QString actionId)
{
    SendRobotReply(objData, isJoin, message, actionId);
}

void UIWSChatRecordModel::R_Inputting(MChatItemData* objData, QString message)
{
    AddItemSystemLog(objData, message);
}

void UIWSChatRecordModel::R_CreateTempChat(UIChatInfo* pInfo)
{
    AddChat(pInfo);
}

void UIWSChatRecordModel::R_CreateTransferChat(UIChatInfo* pinfo, QString msgData)
{
    CreateTransferChat(pinfo, msgData);
}
