/*
 * Sets up the presence button from its generated form and passes the form's four parts to the
 * two-part base class.
 */
#include "UIMenuUserStateButton.h"
#include "ui_UIMenuUserStateButton.h"

UIMenuUserStateButton::UIMenuUserStateButton(QWidget* parent)
    : UITwoPartMenuButton(parent)
    , m_ui(new Ui::UIMenuUserStateButton)
{
    m_ui->setupUi(this);
    AttachParts(m_ui->m_bkPanel, m_ui->widget, m_ui->m_mainbtn, m_ui->m_arrawBtn);
}

UIMenuUserStateButton::~UIMenuUserStateButton()
{
    delete m_ui;
}
