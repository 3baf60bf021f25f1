/*
 * Implements the notice interface on top of the client's pop-up helpers and keeps no state.
 */
#pragma once

#include "IUINoticePresenter.h"

// The view services controller's notices, shown with the client's pop-up helpers.
class UICommNoticePresenter : public IUINoticePresenter
{
public:
    void ShowNotifyToast(const QString& title, const QString& text, const QString& buttonText,
                         const QString& url) override;
    void ShowMessageTip(const QString& title, const QString& text) override;
    // Mind the order: url comes before buttonText here, but after it in ShowNotifyToast.
    QObject* ShowNotifyMessageBox(const QString& title, const QString& text, const QString& url,
                                  const QString& buttonText, const QString& category, bool closeable) override;
};
