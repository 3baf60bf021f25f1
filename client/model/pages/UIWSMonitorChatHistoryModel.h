#pragma once

#include "UIRelayModelBase.h"
#include "UISingleton.h"

class MMonitorChatData;

// The monitored-chat history page follows the clicked supervised chat; a
// null row still reaches it, with no object.
// The item stays its sender's: it is neither copied nor kept.
class UIWSMonitorChatHistoryModel : public UIRelayModelBase, public UISingleton<UIWSMonitorChatHistoryModel>
{
    Q_OBJECT

public:
    UIWSMonitorChatHistoryModel();

    void Init();

public slots:
    void R_OnClickMonitorChatItem(MMonitorChatData* dataObj);
};
