#pragma once

#include "UIRelayModelBase.h"
#include "UISingleton.h"

class MMonitorChatData;

// The monitored-chat track page follows the clicked supervised chat.
// The item stays its sender's: it is neither copied nor kept.
class UIWSMonitorChatTrackHistoryModel : public UIRelayModelBase, public UISingleton<UIWSMonitorChatTrackHistoryModel>
{
    Q_OBJECT

public:
    UIWSMonitorChatTrackHistoryModel();

    void Init();

public slots:
    void R_OnClickMonitorChatItem(MMonitorChatData* dataObj);
};
