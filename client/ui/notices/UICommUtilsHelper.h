#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class UINotifyMessageBox;

// The client's standard ways of telling the agent something. The pop-ups
// look after themselves: a frame deletes itself and its content when it
// closes, and the message box deletes itself when closed.
class UICommUtilsHelper : public QObject
{
    Q_OBJECT

public:
    // A centred, application-modal tip; returns at once.
    static void ShowMessageTip(const QString& title, const QString& text);
    // A question box run modally; returns when the agent closed it.
    static void ShowMessageBox(const QString& title, const QString& text);
    // A tip in the bottom right corner, not modal.
    static void ShowCornerMessageTip(const QString& title, const QString& text);
    // A framed notice in the bottom right corner whose button opens url.
    static void ShowNotifyToast(const QString& title, const QString& text, const QString& url,
                                const QString& btnText);
    // A notice in the bottom right corner in a window of its own (no frame
    // of the client's), titled and closeable; the caller connects to its
    // S_GotoUrlBegin(QString).
    static UINotifyMessageBox* ShowNotifyMessageBox(const QString& title, const QString& text, const QString& url,
                                                    const QString& btnText, const QString& category,
                                                    bool autoClose);

    // Where the corner pop-ups go in the given available screen area: 280 x
    // 120 (the toast 350 x 120), 40 pixels above the bottom and 5 pixels from
    // the right (the toast 0). A content that cannot be that small keeps the
    // same margins.
    static QRect CornerTipRect(const QRect& available, const QSize& size = QSize(280, 120));
    static QRect NotifyToastRect(const QRect& available, const QSize& size = QSize(350, 120));
    static QRect NotifyBoxRect(const QRect& available, const QSize& size = QSize(280, 120));
};
