/*
 * Builds its form first, then hands the form's four widgets to the two-part button base class.
 */
#include "UIWSMenuButton.h"
#include "ui_UIWSMenuButton.h"

UIWSMenuButton::UIWSMenuButton(QWidget* parent)
    : UITwoPartMenuButton(parent)
    , m_ui(new Ui::UIWSMenuButton)
{
    m_ui->setupUi(this);
    AttachParts(m_ui->m_bkPanel, m_ui->widget, m_ui->m_mainbtn, m_ui->m_arrawBtn);
}

UIWSMenuButton::~UIWSMenuButton()
{
    delete m_ui;
}
