/*
 * Builds the form before wiring the two parts, because AttachParts needs the widgets that setupUi
 * creates.
 */
#include "UIMenuButton.h"
#include "ui_UIMenuButton.h"

UIMenuButton::UIMenuButton(QWidget* parent)
    : UITwoPartMenuButton(parent)
    , m_ui(new Ui::UIMenuButton)
{
    m_ui->setupUi(this);
    AttachParts(m_ui->m_bkPanel, m_ui->widget, m_ui->m_mainbtn, m_ui->m_arrawBtn);
}

UIMenuButton::~UIMenuButton()
{
    delete m_ui;
}
