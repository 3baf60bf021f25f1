#include "UIBaseWndPresenter.h"

#include "BaseWnd.h"

QWidget* UIBaseWndPresenter::Frame(QWidget* content, const QString& title)
{
    auto* frame = new BaseWnd();
    frame->SetContentWidget(content);
    frame->SetTitle(title);
    // Placed by the caller at its full size: the title bar is in before it measures.
    frame->ShowOwnTitleBarWithoutManager();
    return frame;
}

QWidget* UIBaseWndPresenter::ShowCentred(QWidget* content, const QString& title, bool applicationModal)
{
    auto* frame = new BaseWnd();
    frame->SetContentWidget(content);
    frame->SetTitle(title);
    if (applicationModal)
        frame->setWindowModality(Qt::ApplicationModal);
    frame->CenterShow();
    return frame;
}
