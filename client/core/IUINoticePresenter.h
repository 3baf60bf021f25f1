#pragma once

#include <QString>

class QObject;

// How the view services controller shows its corner notices. The frame's
// pop-up helpers implement it; tests give a recording one.
class IUINoticePresenter
{
public:
    virtual ~IUINoticePresenter();

    // A corner toast whose button opens url.
    virtual void ShowNotifyToast(const QString& title, const QString& text, const QString& buttonText,
                                 const QString& url) = 0;
    // A tip in a modal frame that returns at once.
    virtual void ShowMessageTip(const QString& title, const QString& text) = 0;
    // A server notice. The returned box emits S_GotoUrlBegin(QString) when it
    // is viewed, times out or is closed; null when nothing could be shown.
    virtual QObject* ShowNotifyMessageBox(const QString& title, const QString& text, const QString& url,
                                          const QString& buttonText, const QString& category, bool closeable) = 0;
};
