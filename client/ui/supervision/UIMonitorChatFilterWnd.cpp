/*
 * Connects a form with six text conditions to the shared filter logic of UIMonitorFilterWndBase,
 * which reads and fills them by key.
 */
#include "UIMonitorChatFilterWnd.h"

#include "ui_UIMonitorChatFilterWnd.h"

UIMonitorChatFilterWnd::UIMonitorChatFilterWnd(QWidget* parent)
    : UIMonitorFilterWndBase(parent)
    , m_ui(new Ui::UIMonitorChatFilterWnd)
{
    m_ui->setupUi(this);
    Bind(m_ui->m_okBtn, m_ui->m_cancelBtn, m_ui->m_checkBox,
         {{QStringLiteral("chatUrl"), m_ui->m_chatUrlLineEdit},
          {QStringLiteral("keyWord"), m_ui->m_keyWordLineEdit},
          {QStringLiteral("refUrl"), m_ui->m_refUrlLineEdit},
          {QStringLiteral("ip"), m_ui->m_ipLineEdit},
          {QStringLiteral("department"), m_ui->m_departmentLineEdit},
          {QStringLiteral("customer"), m_ui->m_customerLineEdit}});
}

UIMonitorChatFilterWnd::~UIMonitorChatFilterWnd()
{
    delete m_ui;
}

// Runs from the base's OK handler, before S_Closed is emitted.
void UIMonitorChatFilterWnd::AnnounceFilter(bool isSave, const CommInfo& info)
{
    emit S_OnSettingMCFilter(isSave, info);
}
