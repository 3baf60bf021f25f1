/*
 * Collects how a visitor is to be blocked and reports it by signal, without contacting the service
 * itself. Open checks the permission, fills the dialog from the chat and has it shown in a frame.
 * Both confirming buttons run through Finish, which validates with CheckInput and then emits
 * S_ShieldVisitorFinished followed by S_Closed; cancelling emits S_Closed alone.
 */
#include "UIShieldVisitorWnd.h"
#include "ui_UIShieldVisitorWnd.h"

#include "IUIFramePresenter.h"
#include "GlobalConstants.h"
#include "UIPermissionGuard.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

#include <QDate>

namespace {
// Shared by display and result: Finish sends the date field's text, so changing this format also
// changes what receivers of the signal get.
const QString kShieldDateFormat = QStringLiteral("yyyy-MM-dd");
const int kDaysWithoutSettings = 3;
} // namespace

UIShieldVisitorWnd::UIShieldVisitorWnd(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UIShieldVisitorWnd)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint
                   & ~Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    ui->setupUi(this);
    ui->m_errorLabel->hide();
    connect(ui->m_shieldBtn, &QToolButton::clicked, this, &UIShieldVisitorWnd::R_OnShieldClick);
    connect(ui->m_okBtn, &QToolButton::clicked, this, &UIShieldVisitorWnd::R_OnOkClick);
    connect(ui->m_cancelBtn, &QToolButton::clicked, this, &UIShieldVisitorWnd::R_OnCancelClick);
    ui->m_dateEdit->setDisplayFormat(kShieldDateFormat);
    SetDefaultExpiry();
    ui->m_dateEdit->setCalendarPopup(true);
}

UIShieldVisitorWnd::~UIShieldVisitorWnd()
{
    delete ui;
}

// Presets the date to today plus the configured number of days, or plus 3 without a settings
// record: 30 May then gives 2 June.
void UIShieldVisitorWnd::SetDefaultExpiry()
{
    CommInfo* settings = DbUiService::GetInstance()->PersonalConfigService()->GetUserOtherSetting();
    // An unreadable count gives 0: the block ends today.
    const int days = settings ? settings->GetValueByKey(QStringLiteral("seieldnums")).toInt() : kDaysWithoutSettings;
    ui->m_dateEdit->setDate(QDate::currentDate().addDays(days));
}

void UIShieldVisitorWnd::SetVisitorInfo(const QString& id, const QString& ip, const QString& chatId)
{
    m_id = id;
    m_ip = ip;
    m_chatId = chatId;
    ui->m_ipLineEdit->setText(ip);
    ui->m_idLineEdit->setText(id);
}

UIShieldVisitorWnd* UIShieldVisitorWnd::Open(const QString& staticId, const QString& ip, const QString& chatId)
{
    // Refused before the agent fills the dialog in, not after.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermShieldVisitor))
        return nullptr;
    auto* shield = new UIShieldVisitorWnd();
    shield->SetVisitorInfo(staticId, ip, chatId);
    // The dialog is returned whether or not a presenter is registered; without one it is not shown
    // here.
    if (IUIFramePresenter* frames = UIServiceSlot<IUIFramePresenter>::Get())
        frames->ShowCentred(shield, QStringLiteral("屏蔽访客"), true);
    return shield;
}

// The checks run in order and the first problem wins. Today itself is accepted, and a blank IP
// matters only when blocking by IP.
QString UIShieldVisitorWnd::CheckInput() const
{
    if (ui->m_dateEdit->date() < QDate::currentDate())
        return QStringLiteral("过期时间不能早于今天！");
    if (ui->m_ipRadioBtn->isChecked() && ui->m_ipLineEdit->text().trimmed().isEmpty())
        return QStringLiteral("该访客没有IP，无法按IP屏蔽！");
    return QString();
}

void UIShieldVisitorWnd::Finish(int flag)
{
    const QString problem = CheckInput();
    if (!problem.isEmpty()) {
        ui->m_errorLabel->setText(problem);
        ui->m_errorLabel->show();
        return;
    }
    const QString expires = ui->m_dateEdit->text();
    const QString type = ui->m_idRadioBtn->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    // Goes out before S_Closed, so the receiver has the choice before anyone reacts to the
    // closing.
    emit S_ShieldVisitorFinished(ui->m_idLineEdit->text(), ui->m_ipLineEdit->text(), type, expires,
                                 ui->m_bakTextEdit->toPlainText(), m_chatId, flag);
    emit S_Closed();
}

void UIShieldVisitorWnd::R_OnShieldClick()
{
    Finish(1);
}

void UIShieldVisitorWnd::R_OnOkClick()
{
    Finish(0);
}

void UIShieldVisitorWnd::R_OnCancelClick()
{
    emit S_Closed();
}
