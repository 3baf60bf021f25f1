/*
 * Shows four on/off settings as pairs of radio buttons and stores them as "1" or "0" in the user's
 * personal configuration. Switches() ties each key to its two buttons, and both loading and saving
 * loop over it. The all-on and all-off buttons save at once without emitting S_Closed, OK and
 * default save and then emit it, and cancel only emits it, so cancel does not take back an earlier
 * all-on or all-off.
 */
#include "UIWendelSetting.h"
#include "ui_UIWendelSetting.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "IProtocolAgent.h"

namespace {

// These spellings are the stored keys, "replay" in kRemind included: after a change here, values
// saved under the old key would no longer be found.
const char kRobot[] = "isautoreply";
const char kRemind[] = "isautoreplayremind";
const char kPush[] = "pushrobotmsg";
const char kJoin[] = "autojoinchat";

} // namespace

UIWendelSetting::UIWendelSetting(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIWendelSetting)
{
    m_ui->setupUi(this);
    connect(m_ui->m_autoOpenBtn, &QToolButton::clicked, this, &UIWendelSetting::R_OnAutoOpenBtnClick);
    connect(m_ui->m_autoCloseBtn, &QToolButton::clicked, this, &UIWendelSetting::R_OnAutoCloseBtnClick);
    connect(m_ui->m_okBtn, &QToolButton::clicked, this, &UIWendelSetting::R_OnOkClick);
    connect(m_ui->m_defaultBtn, &QToolButton::clicked, this, &UIWendelSetting::R_OnDefaultClick);
    connect(m_ui->m_cancelBtn, &QToolButton::clicked, this, &UIWendelSetting::R_OnCancelClick);
    LoadValues();
}

UIWendelSetting::~UIWendelSetting()
{
    delete m_ui;
}

QList<UIWendelSetting::Switch> UIWendelSetting::Switches() const
{
    return {{kRobot, m_ui->m_autoRobotRBtn, m_ui->m_noAutoRobotRBtn},
            {kRemind, m_ui->m_autoRobotRemindRBtn, m_ui->m_noAutoRobotRemindRBtn},
            {kPush, m_ui->m_pushRobotMsgBtn, m_ui->m_noPushRobotMsgBtn},
            {kJoin, m_ui->m_joinInBtn, m_ui->m_noJoinInBtn}};
}

bool UIWendelSetting::RobotProduct()
{
    return DbUiService::GetInstance()->SystemConfigService()->GetSystemConfigByKey(QStringLiteral("iswendel"),
                                                                                   QStringLiteral("0"))
        == QLatin1String("1");
}

// Stored settings win, and any value other than "1" shows as off. Without them the choice matches
// R_OnDefaultClick but is not saved: with "iswendel" at "1", three switches show on and kJoin off.
void UIWendelSetting::LoadValues()
{
    const CommInfo* settings = DbUiService::GetInstance()->PersonalConfigService()->GetUserOtherSetting();
    const bool robot = RobotProduct();
    for (const Switch& s : Switches()) {
        const bool on = settings ? settings->GetValueByKey(QLatin1String(s.key)) == QLatin1String("1")
                                 : robot && qstrcmp(s.key, kJoin) != 0;
        (on ? s.on : s.off)->setChecked(true);
    }
}

void UIWendelSetting::Save(const QMap<QString, bool>& values)
{
    // The map sorts by key, so autojoinchat comes first here although Switches() lists it last.
    QMap<QString, QString> stored;
    for (const Switch& s : Switches()) {
        // A key missing from the argument reads as false and is stored as "0", so callers must
        // pass all four.
        const bool on = values.value(QLatin1String(s.key));
        (on ? s.on : s.off)->setChecked(true);
        stored.insert(QLatin1String(s.key), on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherValues(stored);
    IProtocolAgent::GetInstance()->CreateGetCurrentChatListTimer();
}

void UIWendelSetting::R_OnAutoOpenBtnClick()
{
    Save({{kRobot, true}, {kRemind, true}, {kPush, true}, {kJoin, true}});
}

void UIWendelSetting::R_OnAutoCloseBtnClick()
{
    Save({{kRobot, false}, {kRemind, false}, {kPush, false}, {kJoin, false}});
}

void UIWendelSetting::R_OnOkClick()
{
    QMap<QString, bool> values;
    for (const Switch& s : Switches())
        values.insert(QLatin1String(s.key), s.on->isChecked());
    Save(values);
    emit S_Closed();
}

void UIWendelSetting::R_OnDefaultClick()
{
    const bool robot = RobotProduct();
    Save({{kRobot, robot}, {kRemind, robot}, {kPush, robot}, {kJoin, false}});
    emit S_Closed();
}

void UIWendelSetting::R_OnCancelClick()
{
    emit S_Closed();
}
