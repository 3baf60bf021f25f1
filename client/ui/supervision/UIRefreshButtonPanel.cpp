/*
 * Keeps the tick box, the two mode labels and the refresh button in step through ShowMode, whether
 * the mode comes from the owner or from a click. Only clicks are passed on as signals.
 */
#include "UIRefreshButtonPanel.h"

#include "ui_UIRefreshButtonPanel.h"

UIRefreshButtonPanel::UIRefreshButtonPanel(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIRefreshButtonPanel)
{
    m_ui->setupUi(this);
    connect(m_ui->m_refreshBtn, &QToolButton::clicked, this, &UIRefreshButtonPanel::R_OnRefreshClicked);
    // clicked fires for the user's action, not for setChecked, so ShowMode can set the box without
    // announcing a new setting.
    connect(m_ui->m_refreshCheckbox, &QCheckBox::clicked, this, &UIRefreshButtonPanel::R_OnRefreshCheckBoxClicked);
    StyleLabel(m_ui->m_noautoRefreshBtn);
    StyleLabel(m_ui->m_autoRefreshBtn);
    // Automatic holds until SetRefreshSetting says otherwise.
    ShowMode(true);
}

UIRefreshButtonPanel::~UIRefreshButtonPanel()
{
    delete m_ui;
}

void UIRefreshButtonPanel::StyleLabel(SwitchButton* label)
{
    // Both states share the image; only the colour put in for %1 tells them apart.
    const QString style = QStringLiteral(
        "QToolButton,QToolButton:hover,QToolButton:pressed{border-image: url(:/Resources/Ws/btn56x36_normal.png);"
        "color:%1;}");
    label->SetCheckedStyle(style.arg(QStringLiteral("#333333")));
    label->SetUncheckedStyle(style.arg(QStringLiteral("#999999")));
    label->SetChecked(false);
    label->RefreshStyle();
}

void UIRefreshButtonPanel::SetRefreshSetting(const QString& value)
{
    ShowMode(value == QLatin1String("1"));
}

void UIRefreshButtonPanel::ShowMode(bool isAuto)
{
    m_ui->m_refreshCheckbox->setChecked(isAuto);
    m_ui->m_refreshBtn->setVisible(!isAuto);
    m_ui->m_noautoRefreshBtn->SetChecked(!isAuto);
    m_ui->m_autoRefreshBtn->SetChecked(isAuto);
}

void UIRefreshButtonPanel::R_OnRefreshClicked()
{
    emit S_OnRefreshClicked();
}

void UIRefreshButtonPanel::R_OnRefreshCheckBoxClicked()
{
    const bool isAuto = m_ui->m_refreshCheckbox->isChecked();
    ShowMode(isAuto);
    emit S_OnRefreshSetting(isAuto);
}
