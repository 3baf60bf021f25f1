/*
 * Edits a chat filter as a CommInfo of named text values. SetFilterInfo fills the form, and OK
 * builds a fresh CommInfo from it and emits that before the closing signal. Cancel emits only the
 * closing signal. Neither button hides the window itself, so the receiver of S_Closed has to do
 * that.
 */
#include "UIMonitorChatFilterWnd.h"

#include "ui_UIMonitorChatFilterWnd.h"

#include <QLineEdit>
#include <utility>
#include <vector>

namespace {
// The single table of key and edit box, used for both filling and reading; a condition added here
// is handled in both directions.
std::vector<std::pair<QString, QLineEdit*>> Fields(Ui::UIMonitorChatFilterWnd* ui)
{
    return {{QStringLiteral("chatUrl"), ui->m_chatUrlLineEdit},      {QStringLiteral("keyWord"), ui->m_keyWordLineEdit},
            {QStringLiteral("refUrl"), ui->m_refUrlLineEdit},        {QStringLiteral("ip"), ui->m_ipLineEdit},
            {QStringLiteral("department"), ui->m_departmentLineEdit}, {QStringLiteral("customer"), ui->m_customerLineEdit}};
}
} // namespace

UIMonitorChatFilterWnd::UIMonitorChatFilterWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIMonitorChatFilterWnd)
{
    m_ui->setupUi(this);
    connect(m_ui->m_okBtn, &QToolButton::clicked, this, &UIMonitorChatFilterWnd::R_OnOkClick);
    connect(m_ui->m_cancelBtn, &QToolButton::clicked, this, &UIMonitorChatFilterWnd::R_OnCancelClick);
}

UIMonitorChatFilterWnd::~UIMonitorChatFilterWnd()
{
    delete m_ui;
}

void UIMonitorChatFilterWnd::SetFilterInfo(bool isSave, CommInfo info)
{
    m_ui->m_checkBox->setChecked(isSave);
    // A condition whose value is empty clears its box, so nothing is left over from an earlier
    // filter.
    for (const auto& [key, edit] : Fields(m_ui))
        edit->setText(info.GetValueByKey(key));
}

void UIMonitorChatFilterWnd::R_OnOkClick()
{
    CommInfo info;
    for (const auto& [key, edit] : Fields(m_ui))
        info.SetValueByKey(key, edit->text().trimmed());
    const bool isSave = m_ui->m_checkBox->isChecked();
    // The check box travels twice, as the signal's flag and inside the record as "1" or "0".
    info.SetValueByKey(QStringLiteral("isSave"), isSave ? QStringLiteral("1") : QStringLiteral("0"));
    emit S_OnSettingMCFilter(isSave, info);
    emit S_Closed();
}

void UIMonitorChatFilterWnd::R_OnCancelClick()
{
    emit S_Closed();
}
