#pragma once

#include "UIBaseChatRecordModel.h"
#include "UISingleton.h"

class MChatItemData;
class UIChatInfo;
class MMonitorChatData;

// The transcript of a colleague's chat that an edition-4 supervisor watches:
// rows of the monitored-chat table come and go, and the model keeps the item
// of each watched chat itself.
class UIWSMonitorChatRecordModel : public UIBaseChatRecordModel, public UISingleton<UIWSMonitorChatRecordModel>
{
    Q_OBJECT

public:
    UIWSMonitorChatRecordModel();

    void Init();

    MChatItemData* GetCurrentChatItem() override;

public slots:
    void R_OnClickMonitorChatItem(MMonitorChatData* dataObj);
    void R_DelChat(QString chatID, QString vid);
    // A watched chat transferred to the agent (taken over) is watched no more.
    void R_OnChatTransferredIn(UIChatInfo* info, QString msgData);

private:
    MChatItemData* AddMonitorChatItem(MMonitorChatData* dataObj);
};
