#pragma once

#include "UIRelayModelBase.h"
#include "UISingleton.h"

// Behind the colleague-monitoring page of edition 4: the page fetches its own
// data, so the model only tells its panel when to load it.
class UICustomerMonitorModel : public UIRelayModelBase, public UISingleton<UICustomerMonitorModel>
{
    Q_OBJECT

public:
    UICustomerMonitorModel();

    void Init();
    // "INIT_DATA" with no object, at once, to every attached panel.
    void InitData();
};
