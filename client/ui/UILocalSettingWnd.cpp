/*
 * Lets the user edit the machine-local start-up and login options. LoadValues fills the form from
 * the local configuration, the check-box slots keep dependent options consistent, and OK writes
 * the form into a copy of the configuration and stores that. Both buttons end with S_Closed, on
 * which the surrounding frame closes. Automatic login implies remembering the password, and this
 * rule is kept in the slots as well as on loading and saving.
 */
#include "UILocalSettingWnd.h"
#include "ui_UILocalSettingWnd.h"

#include "CommInfo.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "UILoginData.h"
#include "UINumberField.h"
#include "UtilsHelper.h"

namespace {

const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");

QString Flag(bool on)
{
    return on ? kOn : kOff;
}

} // namespace

UILocalSettingWnd::UILocalSettingWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UILocalSettingWnd)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    UINumberField::DigitsOnly(m_ui->m_timelineEdit);
    connect(m_ui->m_okBtn, &QToolButton::clicked, this, &UILocalSettingWnd::R_OnOkClick);
    connect(m_ui->m_cancelBtn, &QToolButton::clicked, this, &UILocalSettingWnd::R_OnCancelClick);
    connect(m_ui->m_autoLoginCBox, &QCheckBox::stateChanged, this, &UILocalSettingWnd::R_AutoLoginStateChanged);
    connect(m_ui->m_saveUserNameCBox, &QCheckBox::stateChanged, this, &UILocalSettingWnd::R_RememberStateChanged);
    connect(m_ui->m_autoLeaveCBox, &QCheckBox::stateChanged, this, &UILocalSettingWnd::R_AutoLeaveStateChanged);
    // Runs after the connections, so the slots already react to the values being loaded.
    LoadValues();
}

UILocalSettingWnd::~UILocalSettingWnd()
{
    delete m_ui;
}

void UILocalSettingWnd::LoadValues()
{
    const CommInfo* local = DbUiService::GetInstance()->SystemConfigService()->LocalConfig();
    // Without a local configuration the check boxes keep the form's own state.
    if (!local) {
        m_ui->m_timelineEdit->clear();
        ShowLeaveMinutes(false);
        return;
    }
    const bool autoLogin = local->GetValueByKey(QStringLiteral("autologin")) == kOn;
    m_ui->m_autoStartCBox->setChecked(local->GetValueByKey(QStringLiteral("autostrat")) == kOn);
    m_ui->m_autoLoginCBox->setChecked(autoLogin);
    // Automatic login counts as remembered whatever is stored. With "autologin" 1 and
    // "rememberpassword" 0, the stored value alone would untick this box, and
    // R_RememberStateChanged would then switch automatic login off.
    m_ui->m_saveUserNameCBox->setChecked(autoLogin
                                         || local->GetValueByKey(QStringLiteral("rememberpassword")) == kOn);
    // The minutes double as the switch: an empty value means automatic leave is off, so "10" ticks
    // the box and shows the field.
    const QString minutes = local->GetValueByKey(QStringLiteral("autoleavestate"));
    m_ui->m_autoLeaveCBox->setChecked(!minutes.isEmpty());
    m_ui->m_timelineEdit->setText(minutes);
    ShowLeaveMinutes(!minutes.isEmpty());
}

void UILocalSettingWnd::ShowLeaveMinutes(bool visible)
{
    m_ui->m_timelineEdit->setVisible(visible);
    m_ui->m_timeTip->setVisible(visible);
}

void UILocalSettingWnd::R_OnOkClick()
{
    DbUiService* data = DbUiService::GetInstance();
    const CommInfo* local = data->SystemConfigService()->LocalConfig();
    // Starts from a copy of the present configuration, or an empty one, so the form's keys are
    // laid over the values already there.
    CommInfo copy = local ? CommInfo(*local) : CommInfo();

    const UILoginData* login = data->UserInfoService()->LoginData();
    const QString password = login ? login->Password() : QString();
    const bool remember = m_ui->m_autoLoginCBox->isChecked() || m_ui->m_saveUserNameCBox->isChecked();
    QMap<QString, QString> changes;
    // Without a login the stored name is kept.
    changes.insert(QStringLiteral("username"), login ? login->UserName() : copy.GetValueByKey(QStringLiteral("username")));
    changes.insert(QStringLiteral("autologin"), Flag(m_ui->m_autoLoginCBox->isChecked()));
    changes.insert(QStringLiteral("rememberpassword"), Flag(remember));
    // Unticking both boxes overwrites a stored password with an empty one.
    changes.insert(QStringLiteral("password"), remember ? password : QString());

    const bool autoStart = m_ui->m_autoStartCBox->isChecked();
    // This key must stay spelled as in LoadValues, or the stored choice is no longer found.
    changes.insert(QStringLiteral("autostrat"), Flag(autoStart));
    UtilsHelper::SetAutoStart(autoStart);

    // Unticking the box stores an empty value, which LoadValues reads as off; hidden minutes are
    // not kept.
    changes.insert(QStringLiteral("autoleavestate"),
                   m_ui->m_autoLeaveCBox->isChecked() ? m_ui->m_timelineEdit->text() : QString());
    copy.AddCommInfo(changes);
    data->SystemConfigService()->SetLocalConfig(copy);
    // Comes last, after the configuration is stored, because the frame may delete this window on
    // closing.
    emit S_Closed();
}

// The edits live only in the form, so closing without storing discards them.
void UILocalSettingWnd::R_OnCancelClick()
{
    emit S_Closed();
}

// This slot and the next enforce one rule from both sides: ticking automatic login ticks remember,
// and unticking remember unticks automatic login. Each changes the other box in one direction
// only, so they cannot trigger each other endlessly.
void UILocalSettingWnd::R_AutoLoginStateChanged(int)
{
    if (m_ui->m_autoLoginCBox->isChecked())
        m_ui->m_saveUserNameCBox->setChecked(true);
}

void UILocalSettingWnd::R_RememberStateChanged(int)
{
    if (!m_ui->m_saveUserNameCBox->isChecked())
        m_ui->m_autoLoginCBox->setChecked(false);
}

// Hides the field without clearing it, so ticking the box again brings back the typed minutes.
void UILocalSettingWnd::R_AutoLeaveStateChanged(int)
{
    ShowLeaveMinutes(m_ui->m_autoLeaveCBox->isChecked());
}
