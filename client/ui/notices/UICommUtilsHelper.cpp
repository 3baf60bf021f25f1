#include "UICommUtilsHelper.h"

#include "IUIFramePresenter.h"
#include "IWindowControl.h"
#include "UIWindowLeave.h"
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "UINotifyMessageBox.h"
#include "UIPressGuard.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QRect PrimaryAvailableArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

constexpr int kBottomMargin = 40;

// A notice in the corner comes while the agent may be typing a reply: it must
// not take the keys, nor, clicked, become the window new windows open over.
// It stays above the main window: a window manager that shows the main window
// again from the tray would otherwise put it over a notice that came while it
// was away, and a click meant for the notice would land on the window below.
// Notices come over one another at the same spot: a press there acts only
// once what lies there has stood for a moment.
void KeepPassive(QWidget* notice)
{
    UIPressGuard::Watch(notice);
    notice->setAttribute(Qt::WA_ShowWithoutActivating, true);
    notice->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    notice->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// Against the bottom right corner of the area, whatever its origin.
QRect CornerRect(const QRect& available, int rightMargin, const QSize& size)
{
    return QRect(available.x() + available.width() - rightMargin - size.width(),
                 available.y() + available.height() - kBottomMargin - size.height(), size.width(), size.height());
}

// A frame holding the content at its corner size, moved there and shown.
template <class RectFn>
void ShowInCorner(QWidget* content, const QString& title, const QSize& size, RectFn rectOf)
{
    content->resize(size);
    IUIFramePresenter* frames = UIServiceSlot<IUIFramePresenter>::Get();
    if (!frames)
        return;
    QWidget* frame = frames->Frame(content, title);
    frame->move(rectOf(PrimaryAvailableArea(), frame->size()).topLeft());
    KeepPassive(frame);
    frame->show();
}

} // namespace

QRect UICommUtilsHelper::CornerTipRect(const QRect& available, const QSize& size)
{
    return CornerRect(available, 5, size);
}

QRect UICommUtilsHelper::NotifyToastRect(const QRect& available, const QSize& size)
{
    return CornerRect(available, 0, size);
}

QRect UICommUtilsHelper::NotifyBoxRect(const QRect& available, const QSize& size)
{
    return CornerRect(available, 5, size);
}

void UICommUtilsHelper::ShowMessageTip(const QString& title, const QString& text)
{
    UIMessageTip::Show(title, text);
}

void UICommUtilsHelper::ShowMessageBox(const QString& title, const QString& text)
{
    auto* box = new UIMessageBox();
    box->setWindowTitle(title);
    box->SetContent(text);
    box->exec();
}

void UICommUtilsHelper::ShowCornerMessageTip(const QString& title, const QString& text)
{
    auto* tip = new UIMessageTip();
    tip->SetContent(text);
    ShowInCorner(tip, title, QSize(280, 120),
                 [](const QRect& area, const QSize& size) { return CornerTipRect(area, size); });
}

void UICommUtilsHelper::ShowNotifyToast(const QString& title, const QString& text, const QString& url,
                                        const QString& btnText)
{
    auto* notice = new UINotifyMessageBox();
    notice->SetContent(text);
    notice->SetBtnText(btnText);
    notice->SetUrl(url);
    ShowInCorner(notice, title, QSize(350, 120),
                 [](const QRect& area, const QSize& size) { return NotifyToastRect(area, size); });
}

UINotifyMessageBox* UICommUtilsHelper::ShowNotifyMessageBox(const QString& title, const QString& text, const QString& url,
                                                            const QString& btnText, const QString& category,
                                                            bool autoClose)
{
    auto* notice = new UINotifyMessageBox();
    notice->SetContent(text);
    notice->SetBtnText(btnText);
    notice->SetUrl(url);
    notice->SetCategory(category);
    notice->SetAutoClose(autoClose);
    // Without a frame around it the notice closes, and goes, by itself; it is
    // still a window of its own, with the notice's title and a close control.
    notice->setWindowFlags(Qt::Window);
    notice->setWindowTitle(title);
    notice->setAttribute(Qt::WA_DeleteOnClose, true);
    QObject::connect(notice, SIGNAL(S_Closed()), notice, SLOT(close()));
    notice->resize(280, 120);
    KeepPassive(notice);
    // Without a window manager the notice draws that bar itself, before it is measured.
    UIWindowLeave::Attach(notice, !IWindowControl::Instance().HasWindowManager());
    notice->setGeometry(NotifyBoxRect(PrimaryAvailableArea(), notice->size()));
    notice->show();
    return notice;
}
