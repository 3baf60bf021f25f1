#include "UIWSMenuButton.h"
#include "ui_UIWSMenuButton.h"

UIWSMenuButton::UIWSMenuButton(QWidget* parent)
    : UITwoPartMenuButton(parent)
    , m_ui(new Ui::UIWSMenuButton)
{
    m_ui->setupUi(this);
    AttachParts(m_ui->m_bkPanel, m_ui->widget, m_ui->m_mainbtn, m_ui->m_arrawBtn);
    // The buttons show the panel's image through them: a white page behind
    // the button must not paint their backgrounds.
    m_ui->widget->setStyleSheet(QStringLiteral("QToolButton{background: transparent;}"));
}

UIWSMenuButton::~UIWSMenuButton()
{
    delete m_ui;
}
