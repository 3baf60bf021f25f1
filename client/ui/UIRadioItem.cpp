/*
 * One row of a single-choice list: a radio button with an id, a text and an optional icon. A click
 * sends the row's id out, and R_ItemClicked takes the chosen id back, so each connected row checks
 * itself only if the id is its own.
 */
#include "UIRadioItem.h"

#include "UIPlainText.h"
#include "ui_UIRadioItem.h"

UIRadioItem::UIRadioItem(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIRadioItem)
{
    m_ui->setupUi(this);
    // Rows sit in separate parents; the dialog keeps one choice, and a checked
    // button must be uncheckable by the broadcast.
    m_ui->m_radioBtn->setAutoExclusive(false);
    connect(m_ui->m_radioBtn, &QRadioButton::clicked, this, &UIRadioItem::R_RadioBtnClicked);
}

UIRadioItem::~UIRadioItem()
{
    delete m_ui;
}

void UIRadioItem::SetChecked(bool checked)
{
    m_ui->m_radioBtn->setChecked(checked);
}

bool UIRadioItem::IsChecked() const
{
    return m_ui->m_radioBtn->isChecked();
}

void UIRadioItem::SetIconStyle(const QString& style)
{
    m_iconStyle = style;
    if (style.isEmpty()) {
        m_ui->m_iconLabel->hide();
        return;
    }
    m_ui->m_iconLabel->show();
    m_ui->m_iconLabel->setStyleSheet(style);
}

bool UIRadioItem::IsIconShown() const
{
    // isHidden reports the label's own state, so the answer is right even before the row's window
    // is shown.
    return !m_ui->m_iconLabel->isHidden();
}

void UIRadioItem::SetText(const QString& text)
{
    m_text = text;
    UIPlainText::Set(m_ui->m_textLabel, text, UIPlainText::kTextChars);
}

void UIRadioItem::SetId(const QString& id)
{
    m_id = id;
}

void UIRadioItem::ClickRadio()
{
    // Acts like a user's click and so emits the id, unlike SetChecked, which changes the button
    // silently.
    m_ui->m_radioBtn->click();
}

void UIRadioItem::R_ItemClicked(QString id)
{
    m_ui->m_radioBtn->setChecked(id == m_id);
}

void UIRadioItem::R_RadioBtnClicked()
{
    // Without auto-exclusion a second click would uncheck the button; this keeps the chosen row
    // chosen.
    m_ui->m_radioBtn->setChecked(true);
    emit S_RadioItemClicked(m_id);
}
