#pragma once

#include "UIRelayModelBase.h"
#include "UISingleton.h"

class MMonitorVisitorData;

// The monitored-visitor track page follows the clicked supervised visitor.
// The item stays its sender's: it is neither copied nor kept.
class UIWSMonitorVisitorTrackHistoryModel : public UIRelayModelBase, public UISingleton<UIWSMonitorVisitorTrackHistoryModel>
{
    Q_OBJECT

public:
    UIWSMonitorVisitorTrackHistoryModel();

    void Init();

public slots:
    void R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj);
};
