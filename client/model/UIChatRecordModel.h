#pragma once

#include "UIBaseChatRecordModel.h"
#include "UISingleton.h"

class MChatItemData;
class UIChatInfo;

// The transcript model of editions 1 to 3: the open-chat list drives which
// chats it keeps and which one is current.
class UIChatRecordModel : public UIBaseChatRecordModel, public UISingleton<UIChatRecordModel>
{
    Q_OBJECT

public:
    UIChatRecordModel();

    void Init();

public slots:
    void R_RemoveChatItem(QString vid);
    void R_OnChatItemCloseClicked(QString vid, QString cid);
    void R_OnRemoveChatItemData(MChatItemData* obj);
    void R_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void R_OnAddChatItemData(MChatItemData* obj);
    void R_OnSelectedChatItemData(MChatItemData* obj);
    void R_OnCopyAllByVid(QString vid);
    void R_SendAutoRobotReplyMessage(MChatItemData* objData, QString message, bool isJoin, QString actionId);
    void R_Inputting(MChatItemData* objData, QString message);
    void R_CreateTempChat(UIChatInfo* pInfo);
    void R_CreateTransferChat(UIChatInfo* pinfo, QString msgData);
};
