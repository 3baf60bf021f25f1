/*
 * Shows a user's stored options as radio buttons and number fields and writes them back as
 * strings. The constructor fills the widgets through LoadValues when stored settings exist; OK
 * reads the widgets into one map, while the default button sends a fixed map instead. Both maps go
 * through Store, which saves them and then emits S_Closed. The tables in Questions and
 * MonitorChoices tie keys and values to buttons, so loading and saving work from the same pairs.
 */
#include "UIOtherSettingWnd.h"
#include "ui_UIOtherSettingWnd.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UINumberField.h"

namespace {

const char kMonitorNumber[] = "monitorvisitornumber";
const char kCloseMinutes[] = "autoclosechattime";
const char kQueueSeconds[] = "queuetimetip";
const char kBlockDays[] = "seieldnums";

DbUiPersonalConfigService* OtherPersonalConfig()
{
    return DbUiService::GetInstance()->PersonalConfigService();
}

QString OrDefault(const QString& value, const char* defaultValue)
{
    return value.isEmpty() ? QLatin1String(defaultValue) : value;
}

} // namespace

UIOtherSettingWnd::UIOtherSettingWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIOtherSettingWnd)
{
    m_ui->setupUi(this);
    // With the default limit of 4 digits these fields take typed numbers up to 9999, and they may
    // also be left empty.
    for (QLineEdit* field : {m_ui->m_closeChatTimeEdit, m_ui->m_queueTimeTip, m_ui->m_seieldnums})
        UINumberField::DigitsOnly(field);
    connect(m_ui->m_okBtn, &QToolButton::clicked, this, &UIOtherSettingWnd::R_OnOkClick);
    connect(m_ui->m_defaultBtn, &QToolButton::clicked, this, &UIOtherSettingWnd::R_OnDefaultClick);
    connect(m_ui->m_cancelBtn, &QToolButton::clicked, this, &UIOtherSettingWnd::R_OnCancelClick);
    if (const CommInfo* settings = OtherPersonalConfig()->GetUserOtherSetting()) {
        LoadValues(*settings);
    } else {
        m_ui->m_aliasDisplayBtn->setChecked(true);
        m_ui->m_closeChatTimeEdit->setText(QStringLiteral("2"));
    }
}

UIOtherSettingWnd::~UIOtherSettingWnd()
{
    delete m_ui;
}

// A row added here is loaded and saved without further code, but R_OnDefaultClick keeps its own
// list and needs the new key as well.
QList<UIOtherSettingWnd::Question> UIOtherSettingWnd::Questions() const
{
    return {{"noShowVisitor", m_ui->m_noShowVisitorRBtn, m_ui->m_showVisitorRBtn, false},
            {"autosavecardtip", m_ui->m_autoSaveCardTipRBtn, m_ui->m_noAutoSaveCardTipRBtn, true},
            {"automobile", m_ui->m_autoMobileRBtn, m_ui->m_noAutoMobileRBtn, false},
            {"autotelephone", m_ui->m_autoTelephoneRBtn, m_ui->m_noAutoTelephoneRBtn, false},
            {"newcard", m_ui->m_displayNewCardBtn, m_ui->m_noDisplayNewCardBtn, false},
            {"alias", m_ui->m_aliasDisplayBtn, m_ui->m_aliasNoDisplayBtn, false},
            {"isautoclosechat", m_ui->m_clearRBtn, m_ui->m_noclearRBtn, false},
            {"commondoubleclick", m_ui->m_commonSendBtn, m_ui->m_commonUnsendBtn, false}};
}

QList<UIOtherSettingWnd::MonitorChoice> UIOtherSettingWnd::MonitorChoices() const
{
    return {{m_ui->m_50RBtn, "50"},    {m_ui->m_100RBtn, "100"},   {m_ui->m_200RBtn, "200"},
            {m_ui->m_500RBtn, "500"}, {m_ui->m_1000RBtn, "1000"}, {m_ui->m_nodisplayRBtn, "0"}};
}

void UIOtherSettingWnd::LoadValues(const CommInfo& settings)
{
    const auto value = [&settings](const char* key) { return settings.GetValueByKey(QLatin1String(key)); };
    for (const Question& q : Questions()) {
        const QString stored = value(q.key);
        // An empty "autosavecardtip" is not "0" and so shows on, while an empty "newcard" is not
        // "1" and shows off.
        const bool on = q.onUnlessZero ? stored != QLatin1String("0") : stored == QLatin1String("1");
        (on ? q.on : q.off)->setChecked(true);
    }
    // 50 is checked first so that an empty or unlisted stored number still leaves a choice; a
    // stored "200" then checks m_200RBtn.
    m_ui->m_50RBtn->setChecked(true);
    for (const MonitorChoice& choice : MonitorChoices()) {
        if (value(kMonitorNumber) == QLatin1String(choice.value))
            choice.button->setChecked(true);
    }
    // Unlike the two fields below, this one has no fallback: an empty stored value is shown as
    // empty.
    m_ui->m_closeChatTimeEdit->setText(value(kCloseMinutes));
    m_ui->m_queueTimeTip->setText(OrDefault(value(kQueueSeconds), "60"));
    m_ui->m_seieldnums->setText(OrDefault(value(kBlockDays), "3"));
}

void UIOtherSettingWnd::Store(const QMap<QString, QString>& values)
{
    OtherPersonalConfig()->SetUserOtherValues(values);
    emit S_Closed();
}

void UIOtherSettingWnd::R_OnOkClick()
{
    QMap<QString, QString> values;
    for (const Question& q : Questions())
        values.insert(QLatin1String(q.key), q.on->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Stays "50" when none of the buttons is checked, the same fallback as in LoadValues.
    QString monitor = QStringLiteral("50");
    for (const MonitorChoice& choice : MonitorChoices()) {
        if (choice.button->isChecked()) {
            monitor = QLatin1String(choice.value);
            break;
        }
    }
    values.insert(QLatin1String(kMonitorNumber), monitor);
    values.insert(QLatin1String(kCloseMinutes), m_ui->m_closeChatTimeEdit->text());
    values.insert(QLatin1String(kQueueSeconds), m_ui->m_queueTimeTip->text().trimmed());
    values.insert(QLatin1String(kBlockDays), m_ui->m_seieldnums->text());
    Store(values);
}

void UIOtherSettingWnd::R_OnDefaultClick()
{
    // Bypasses the widgets, so edits made in the window are dropped. The map names the same twelve
    // keys as R_OnOkClick, so no earlier choice of this window is left standing.
    Store({{"autosavecardtip", "1"},      {"noShowVisitor", "1"},    {"automobile", "1"},
           {"autotelephone", "0"},        {kMonitorNumber, "50"},    {"isautoclosechat", "0"},
           {"commondoubleclick", "0"},    {kCloseMinutes, "2"},      {kBlockDays, "3"},
           {"newcard", "0"},              {"alias", "1"},            {kQueueSeconds, "60"}});
}

void UIOtherSettingWnd::R_OnCancelClick()
{
    emit S_Closed();
}
