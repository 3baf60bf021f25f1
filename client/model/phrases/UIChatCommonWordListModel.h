#pragma once

#include "UIBaseCommonWordListModel.h"
#include "UISingleton.h"

// The phrase search list of the edition-4 chat pages and their pop-ups.
class UIChatCommonWordListModel : public UIBaseCommonWordListModel, public UISingleton<UIChatCommonWordListModel>
{
    Q_OBJECT
};
