/*
 * Edits the automatic replies: a switch, two timers and three texts. The constructor loads them
 * through the UI controller, while saving adds all six values to a copy of the settings held by
 * the personal config service. The save and apply buttons belong to an outer frame, so they reach
 * this page only after S_SetConnect has handed that frame in.
 */
#include "UiAutoReplySetting.h"
#include "ui_UiAutoReplySetting.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "IUIController.h"
#include "UINumberField.h"
#include "UITextLimiter.h"
#include "UiCommonApplyWidget.h"

namespace {

// Loading and saving share these keys; a renamed one would no longer find the value stored under
// the old name.
const char kAutoReply[] = "autoReplyAtConnected";
const char kCustomerTimer[] = "replyTimerOfCustomer";
const char kVisitorTimer[] = "replyTimerOfVisitor";
const char kGreeting[] = "replyMsgAtConnected";
const char kVisitorMessage[] = "replyMsgOfVisitor";
const char kCustomerMessage[] = "replyMsgOfCustomer";
const char kDefaultSeconds[] = "300";

QString Value(const char* key, const char* defaultValue = "")
{
    return UISingleton<IUIController>::GetInstance()->GetAutoReplyConfigValue(QLatin1String(key),
                                                                              QLatin1String(defaultValue));
}

} // namespace

UiAutoReplySetting::UiAutoReplySetting(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UiAutoReplySetting)
{
    m_ui->setupUi(this);
    UINumberField::DigitsOnly(m_ui->m_customerStepTime, 5);
    UINumberField::DigitsOnly(m_ui->m_visitorStepTime, 5);
    LoadSetting();
}

UiAutoReplySetting::~UiAutoReplySetting()
{
    delete m_ui;
}

void UiAutoReplySetting::LoadSetting()
{
    connect(this, &UiAutoReplySetting::S_SetConnect, this, &UiAutoReplySetting::R_SetConnect);
    // Connected before the boxes are filled, so loaded text passes through the length limit just
    // as typed text does.
    for (QTextEdit* box : {m_ui->m_startChatMessage, m_ui->m_customerTimeOutMessage, m_ui->m_visitorTimeOutMessage})
        connect(box, &QTextEdit::textChanged, this, &UiAutoReplySetting::R_OnMaxLength);
    // Only the exact text "1" ticks the box.
    m_ui->m_autoReplyCBox->setChecked(Value(kAutoReply, "0") == QLatin1String("1"));
    m_ui->m_customerStepTime->setText(Value(kCustomerTimer, kDefaultSeconds));
    m_ui->m_visitorStepTime->setText(Value(kVisitorTimer, kDefaultSeconds));
    m_ui->m_startChatMessage->setPlainText(Value(kGreeting));
    m_ui->m_visitorTimeOutMessage->setPlainText(Value(kVisitorMessage));
    m_ui->m_customerTimeOutMessage->setPlainText(Value(kCustomerMessage));
}

void UiAutoReplySetting::SaveSetting()
{
    DbUiPersonalConfigService* personal = DbUiService::GetInstance()->PersonalConfigService();
    const CommInfo* settings = personal->GetUserOtherSetting();
    // The stored settings may be null, in which case an empty set is used. Otherwise the copy
    // carries along whatever else is kept in the same set, which is written back as a whole below.
    CommInfo copy = settings ? CommInfo(*settings) : CommInfo();
    QMap<QString, QString> values;
    values.insert(QLatin1String(kAutoReply), m_ui->m_autoReplyCBox->isChecked() ? QStringLiteral("1")
                                                                               : QStringLiteral("0"));
    values.insert(QLatin1String(kCustomerTimer), m_ui->m_customerStepTime->text());
    values.insert(QLatin1String(kVisitorTimer), m_ui->m_visitorStepTime->text());
    // Blanks and line breaks around the three texts are dropped, so a box with nothing but spaces
    // is saved as empty.
    values.insert(QLatin1String(kGreeting), m_ui->m_startChatMessage->toPlainText().trimmed());
    values.insert(QLatin1String(kVisitorMessage), m_ui->m_visitorTimeOutMessage->toPlainText().trimmed());
    values.insert(QLatin1String(kCustomerMessage), m_ui->m_customerTimeOutMessage->toPlainText().trimmed());
    copy.AddCommInfo(values);
    personal->SetUserOtherSetting(copy);
}

void UiAutoReplySetting::R_ClickSave()
{
    SaveSetting();
}

void UiAutoReplySetting::R_ClickApply()
{
    SaveSetting();
}

void UiAutoReplySetting::R_SetConnect(QWidget* frame)
{
    // A frame of another class is ignored and connects nothing.
    auto* applyFrame = qobject_cast<UiCommonApplyWidget*>(frame);
    if (!applyFrame)
        return;
    connect(applyFrame, &UiCommonApplyWidget::S_ClickSave, this, &UiAutoReplySetting::R_ClickSave);
    connect(applyFrame, &UiCommonApplyWidget::S_ClickApply, this, &UiAutoReplySetting::R_ClickApply);
}

void UiAutoReplySetting::R_OnMaxLength()
{
    // One slot serves the three text boxes, so sender() tells which of them changed. It is null
    // when the slot is called directly and not by a signal.
    UITextLimiter::Cut(qobject_cast<QTextEdit*>(sender()));
}
