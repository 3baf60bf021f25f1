/*
 * Turns clicks on the shortcut buttons into S_OnShowUriByType signals, one for each click,
 * carrying the code of a page kind. It opens no page itself; that is left to whatever is connected
 * to the signal. The constructor builds the form, wires the buttons and then hides those the agent
 * has no right to, so a right that changes later does not show here. The pop-up also filters its
 * own events, which lets UIHoverPopup decide when it hides.
 */
#include "UIWsMoreWnd.h"
#include "ui_UIWsMoreWnd.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UIHoverPopup.h"
#include "WebPageAddress.h"


UIWsMoreWnd::UIWsMoreWnd(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UIWsMoreWnd)
{
    ui->setupUi(this);
    // Set before the first show, because changing the flags of a shown widget hides it.
    setWindowFlags(Qt::FramelessWindowHint);
    installEventFilter(this);
    connect(ui->m_viewChatRecordBtn, &QToolButton::clicked, this, &UIWsMoreWnd::R_OnViewChatRecordBtnClick);
    connect(ui->m_viewCardBtn, &QToolButton::clicked, this, &UIWsMoreWnd::R_OnViewCardBtnClick);
    connect(ui->m_data_report_Btn, &QToolButton::clicked, this, &UIWsMoreWnd::R_OnViewReportBtnClick);
    connect(ui->m_registformBtn, &QToolButton::clicked, this, &UIWsMoreWnd::R_OnRegistFormBtnClick);
    connect(ui->m_cardAssignBtn, &QToolButton::clicked, this, &UIWsMoreWnd::R_OnCardAssignBtnClick);
    connect(ui->m_bill_queryBtn, &QToolButton::clicked, this, &UIWsMoreWnd::R_OnBillQueryBtnClick);
    connect(ui->m_process_dianosis_Btn, &QToolButton::clicked, this, &UIWsMoreWnd::R_OnProcessDianosisBtnClick);
    connect(ui->m_viewMessageBtn, &QToolButton::clicked, this, &UIWsMoreWnd::R_OnViewMessageBtnClick);
    // Comes after setupUi, which makes the buttons it hides; buttons without a key there are left
    // as the form made them.
    HideWithoutPermission();
}

UIWsMoreWnd::~UIWsMoreWnd()
{
    delete ui;
}

void UIWsMoreWnd::HideWithoutPermission()
{
    // Read once: the pop-up lives as long as its window and is never rebuilt.
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    if (!config->HasPermissionByKey(QStringLiteral("visitorCard")))
        ui->m_viewCardBtn->hide();
    if (!config->HasPermissionByKey(QStringLiteral("registryForm")))
        ui->m_registformBtn->hide();
    if (!config->HasPermissionByKey(QStringLiteral("CARD_ALLOCATION")))
        ui->m_cardAssignBtn->hide();
}

bool UIWsMoreWnd::eventFilter(QObject* watched, QEvent* event)
{
    // The answer is passed on unchanged: true would stop the event from reaching the pop-up.
    return UIHoverPopup::HideOnDeactivate(this, watched, event);
}

void UIWsMoreWnd::R_OnViewChatRecordBtnClick() { emit S_OnShowUriByType(E_URI_CHAT_RECORD); }
void UIWsMoreWnd::R_OnViewCardBtnClick() { emit S_OnShowUriByType(E_URI_VISITOR_CARD); }
void UIWsMoreWnd::R_OnViewReportBtnClick() { emit S_OnShowUriByType(E_URI_REPORT); }
void UIWsMoreWnd::R_OnRegistFormBtnClick() { emit S_OnShowUriByType(E_URI_FORM); }
void UIWsMoreWnd::R_OnCardAssignBtnClick() { emit S_OnShowUriByType(E_URI_CARD_ALLOCATION); }
// This button's signal carries E_URI_AI, so a receiver has to map that code to its page.
void UIWsMoreWnd::R_OnBillQueryBtnClick() { emit S_OnShowUriByType(E_URI_AI); }
void UIWsMoreWnd::R_OnProcessDianosisBtnClick() { emit S_OnShowUriByType(E_URI_DIAGNOSIS); }
void UIWsMoreWnd::R_OnViewMessageBtnClick() { emit S_OnShowUriByType(E_URI_LEAVE_MESSAGE); }
