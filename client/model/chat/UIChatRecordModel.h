#pragma once

#include "UIBaseChatRecordModel.h"
#include "UISingleton.h"

// The transcript model of editions 1 to 3: the open-chat list drives which
// chats it keeps and which one is current.
class UIChatRecordModel : public UIBaseChatRecordModel, public UISingleton<UIChatRecordModel>
{
    Q_OBJECT

public:
    using UIBaseChatRecordModel::UIBaseChatRecordModel;

    void Init();
};
