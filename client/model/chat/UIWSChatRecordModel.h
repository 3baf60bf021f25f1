#pragma once

#include "UIBaseChatRecordModel.h"
#include "UISingleton.h"

class MChatItemData;

// The transcript model of the edition-4 chat pages: the open-chat list drives which
// chats it keeps, which one is current and the unread counts.
class UIWSChatRecordModel : public UIBaseChatRecordModel, public UISingleton<UIWSChatRecordModel>
{
    Q_OBJECT

public:
    UIWSChatRecordModel();

    void Init();

public slots:
    void R_OnChatItemUnreadNumber(MChatItemData* curObj, int unreadNumber);
};
