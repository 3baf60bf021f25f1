#pragma once

#include "UIBaseCommonWordListModel.h"
#include "UISingleton.h"

// The phrase search list of the main windows.
class UICommonWordListModel : public UIBaseCommonWordListModel, public UISingleton<UICommonWordListModel>
{
    Q_OBJECT
};
