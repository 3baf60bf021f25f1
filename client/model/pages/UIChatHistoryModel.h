#pragma once

#include "UIRelayModelBase.h"
#include "UISingleton.h"

class MChatItemData;

// The history page follows the chat selected in the chat list.
// The item stays its sender's: it is neither copied nor kept.
class UIChatHistoryModel : public UIRelayModelBase, public UISingleton<UIChatHistoryModel>
{
    Q_OBJECT

public:
    UIChatHistoryModel();

    void Init();

public slots:
    void R_OnSelectedChatItemData(MChatItemData* currObj);
    void R_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
};
