#include "UIWSMenuButton.h"
#include "ui_UIWSMenuButton.h"

namespace {
const char kPanelSheet[] = "QToolButton{border-image: url(:/Resources/Ws/btn_normal.png);color: #ffffff;}\n"
                           "QToolButton:hover{border-image: url(:/Resources/Ws/btn_over.png);color: #ffffff;}\n"
                           "QToolButton:pressed{border-image: url(:/Resources/Ws/btn_over.png);color: #ffffff;}";
const char kPartSheet[] = "QToolButton{border-image: url(:/Resources/Image/toolbtn_normal.png);color: #999999;}\n"
                          "QToolButton:hover{border-image: url(:/Resources/Image/toolbtn_normal.png);color: #999999;}\n"
                          "QToolButton:pressed{border-image: url(:/Resources/Image/toolbtn_normal.png);color: #999999;}";
} // namespace

UIWSMenuButton::UIWSMenuButton(QWidget* parent)
    : UITwoPartMenuButton(parent)
    , m_ui(new Ui::UIWSMenuButton)
{
    m_ui->setupUi(this);
    // Set once all the parts are made, the panel's first: set as each part
    // is made, the parts' own sheets paint them white over the panel's image.
    m_ui->m_bkPanel->setStyleSheet(QString::fromLatin1(kPanelSheet));
    m_ui->m_mainbtn->setStyleSheet(QString::fromLatin1(kPartSheet));
    m_ui->m_arrawBtn->setStyleSheet(QString::fromLatin1(kPartSheet));
    AttachParts(m_ui->m_bkPanel, m_ui->widget, m_ui->m_mainbtn, m_ui->m_arrawBtn);
    // The buttons show the panel's image through them: a white page behind
    // the button must not paint their backgrounds.
    m_ui->widget->setStyleSheet(QStringLiteral("QToolButton{background: transparent;}"));
}

UIWSMenuButton::~UIWSMenuButton()
{
    delete m_ui;
}
