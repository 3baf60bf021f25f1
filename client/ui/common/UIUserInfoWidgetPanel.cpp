/*
 * Shows the logged-in user's name and turns button events into signals. Clicks on lock and help
 * leave through the panel's own signals, which InitConnect ties to the shared bus, so the panel
 * needs no knowledge of who handles them. Hovering the third button brings up a pop-up that is
 * built on the first hover and reused afterwards. In the other direction, the bus reports tab
 * changes, and the panel records the new tab type.
 */
#include "UIUserInfoWidgetPanel.h"

#include "UIPlainText.h"
#include "ui_UIUserInfoWidgetPanel.h"

#include "CommonSignalController.h"
#include "SessionService.h"
#include "UIHoverPopup.h"
#include "UISingleton.h"
#include "UIUserInfo.h"
#include "UIWSMoreInfoWnd.h"

UIUserInfoWidgetPanel::UIUserInfoWidgetPanel(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UIUserInfoWidgetPanel)
{
    ui->setupUi(this);
    if (UIUserInfo* user = SessionService::GetInstance()->UserInfo())
        UIPlainText::Set(ui->m_userNameLabel, user->RealName());
    connect(ui->m_lockBtn, &QToolButton::clicked, this, &UIUserInfoWidgetPanel::R_OnLockBtnClick);
    connect(ui->m_helpBtn, &QToolButton::clicked, this, &UIUserInfoWidgetPanel::R_OnHelpBtnClick);
    connect(ui->m_customerHelpBtn, &CustomToolBtn::S_MoveOnButton, this, &UIUserInfoWidgetPanel::R_MoveOnButton);
    InitConnect();
}

UIUserInfoWidgetPanel::~UIUserInfoWidgetPanel()
{
    // The pop-up has no parent, so Qt does not delete it along with the panel. The QPointer is
    // null if it was never made or is already gone.
    if (m_moreInfoWnd)
        m_moreInfoWnd->deleteLater();
    delete ui;
}

void UIUserInfoWidgetPanel::InitConnect()
{
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(this, &UIUserInfoWidgetPanel::S_OnLockBtnClick, bus, &CommonSignalController::S_OnLockBtnClick);
    connect(this, &UIUserInfoWidgetPanel::S_OnHelpBtnClick, bus, &CommonSignalController::S_OnHelpBtnClick);
    connect(bus, &CommonSignalController::S_CurrentTabPageChanged, this,
            &UIUserInfoWidgetPanel::R_CurrentTabPageChanged);
}

void UIUserInfoWidgetPanel::R_OnLockBtnClick()
{
    emit S_OnLockBtnClick();
}

void UIUserInfoWidgetPanel::R_OnHelpBtnClick()
{
    emit S_OnHelpBtnClick();
}

void UIUserInfoWidgetPanel::R_MoveOnButton(bool isOn)
{
    if (!isOn) {
        UIHoverPopup::HideUnlessPointerInside(m_moreInfoWnd);
        return;
    }
    if (!m_moreInfoWnd)
        m_moreInfoWnd = new UIWSMoreInfoWnd(nullptr);
    // The pop-up goes 220 to the left of the button's corner and 24 below it: a button at global
    // (1000, 50) puts it at (780, 74).
    const QPoint g = mapToGlobal(ui->m_customerHelpBtn->pos());
    UIHoverPopup::ShowAt(m_moreInfoWnd, QPoint(g.x() - 220, g.y() + 24));
}

void UIUserInfoWidgetPanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}

UIWSMoreInfoWnd* UIUserInfoWidgetPanel::MoreInfoWnd() const
{
    return m_moreInfoWnd;
}
