/*
 * Moves the automatic-reply settings between a form's controls and the personal configuration.
 * Load fills the controls with values read through the UI controller, IsChanged reads the same
 * keys again and compares, and Save hands the map from Values to the personal configuration
 * service. No copy of the loaded values is kept, so a comparison runs against what the controller
 * returns at that moment.
 */
#include "UIAutoReplyFields.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "IUIController.h"
#include "UINumberField.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>

namespace {

const char kAutoReply[] = "autoReplyAtConnected";
const char kCustomerTimer[] = "replyTimerOfCustomer";
const char kVisitorTimer[] = "replyTimerOfVisitor";
const char kGreeting[] = "replyMsgAtConnected";
const char kVisitorMessage[] = "replyMsgOfVisitor";
const char kCustomerMessage[] = "replyMsgOfCustomer";
const char kDefaultSeconds[] = "300";
const int kSecondsDigits = 5;

QString Value(const char* key, const char* defaultValue = "")
{
    return UISingleton<IUIController>::GetInstance()->GetAutoReplyConfigValue(QLatin1String(key),
                                                                              QLatin1String(defaultValue));
}

// Load and IsChanged count only "1" as on, so the flag has to be written in exactly this form.
QString ReplyFlag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void UIAutoReplyFields::Init()
{
    UINumberField::DigitsOnly(m_customerTime, kSecondsDigits);
    UINumberField::DigitsOnly(m_visitorTime, kSecondsDigits);
}

QList<QTextEdit*> UIAutoReplyFields::TextBoxes() const
{
    return {m_greeting, m_customerMessage, m_visitorMessage};
}

void UIAutoReplyFields::Load()
{
    m_autoReply->setChecked(Value(kAutoReply, "0") == QLatin1String("1"));
    m_customerTime->setText(Value(kCustomerTimer, kDefaultSeconds));
    m_visitorTime->setText(Value(kVisitorTimer, kDefaultSeconds));
    m_greeting->setPlainText(Value(kGreeting));
    m_visitorMessage->setPlainText(Value(kVisitorMessage));
    m_customerMessage->setPlainText(Value(kCustomerMessage));
}

bool UIAutoReplyFields::IsChanged() const
{
    // Compared as on or off, not as text: a stored "0" and any other value but "1" both match an
    // unchecked box.
    if ((Value(kAutoReply, "0") == QLatin1String("1")) != m_autoReply->isChecked())
        return true;
    // The defaults repeat those of Load: a timer that falls back to 300 there falls back to 300
    // here, so an untouched box is no edit. The shown text is trimmed, so blanks typed around a
    // message do not count.
    const struct
    {
        const char* key;
        const char* defaultValue;
        QString shown;
    } fields[] = {
        {kCustomerTimer, kDefaultSeconds, m_customerTime->text().trimmed()},
        {kVisitorTimer, kDefaultSeconds, m_visitorTime->text().trimmed()},
        {kGreeting, "", m_greeting->toPlainText().trimmed()},
        {kVisitorMessage, "", m_visitorMessage->toPlainText().trimmed()},
        {kCustomerMessage, "", m_customerMessage->toPlainText().trimmed()},
    };
    for (const auto& field : fields) {
        if (Value(field.key, field.defaultValue) != field.shown)
            return true;
    }
    return false;
}

QMap<QString, QString> UIAutoReplyFields::Values() const
{
    return {{QLatin1String(kAutoReply), ReplyFlag(m_autoReply->isChecked())},
            {QLatin1String(kCustomerTimer), m_customerTime->text()},
            {QLatin1String(kVisitorTimer), m_visitorTime->text()},
            {QLatin1String(kGreeting), m_greeting->toPlainText().trimmed()},
            {QLatin1String(kVisitorMessage), m_visitorMessage->toPlainText().trimmed()},
            {QLatin1String(kCustomerMessage), m_customerMessage->toPlainText().trimmed()}};
}

// Writes all six values in one call, whether or not they were edited.
bool UIAutoReplyFields::Save() const
{
    return DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherValues(Values());
}
