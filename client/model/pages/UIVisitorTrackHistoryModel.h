#pragma once

#include "UIRelayModelBase.h"
#include "UISingleton.h"

class MChatItemData;

// The visitor-track page follows the chat selected in the chat list.
// The item stays its sender's: it is neither copied nor kept.
class UIVisitorTrackHistoryModel : public UIRelayModelBase, public UISingleton<UIVisitorTrackHistoryModel>
{
    Q_OBJECT

public:
    UIVisitorTrackHistoryModel();

    void Init();

public slots:
    void R_OnSelectedChatItemData(MChatItemData* currObj);
    void R_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
};
