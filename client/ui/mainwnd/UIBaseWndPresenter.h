#pragma once

#include "IUIFramePresenter.h"
#include "UISingleton.h"

// Frames the lower rooms' contents in a BaseWnd.
class UIBaseWndPresenter : public IUIFramePresenter, public UISingleton<UIBaseWndPresenter>
{
public:
    QWidget* Frame(QWidget* content, const QString& title) override;
    QWidget* ShowCentred(QWidget* content, const QString& title, bool applicationModal) override;
};
