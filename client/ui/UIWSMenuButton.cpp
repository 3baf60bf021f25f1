#include "UIWSMenuButton.h"
#include "ui_UIWSMenuButton.h"

#include <QMenu>

UIWSMenuButton::UIWSMenuButton(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIWSMenuButton)
{
    m_ui->setupUi(this);
    m_menu = nullptr;
    connect(m_ui->m_mainbtn, &CustomToolBtn::S_MoveOnButton, this, &UIWSMenuButton::S_MoveOnButton);
    connect(m_ui->m_arrawBtn, &CustomToolBtn::S_MoveOnButton, this, &UIWSMenuButton::S_MoveOnButton);
    connect(m_ui->m_mainbtn, &QToolButton::clicked, this, &UIWSMenuButton::S_MainBtnClicked);
    connect(m_ui->m_arrawBtn, &QToolButton::clicked, this, &UIWSMenuButton::S_ArrawBtnClicked);
}

UIWSMenuButton::~UIWSMenuButton()
{
    delete m_ui;
}

void UIWSMenuButton::SetMainBtnStyleSheet(const QString& style)
{
    m_ui->m_mainbtn->setStyleSheet(style);
}

void UIWSMenuButton::SetArrawBtnStyleSheet(const QString& style)
{
    m_ui->m_arrawBtn->setStyleSheet(style);
}

void UIWSMenuButton::SetInnerPanelStyleSheet(const QString& style)
{
    m_ui->widget->setStyleSheet(style);
}

void UIWSMenuButton::SetBkPanelStyleSheet(const QString& style)
{
    m_ui->m_bkPanel->setStyleSheet(style);
}

void UIWSMenuButton::SetMainBtnIconText(const QString& iconFile, const QString& text, Qt::ToolButtonStyle style)
{
    if (text.isEmpty())
        style = Qt::ToolButtonIconOnly;
    else if (iconFile.isEmpty())
        style = Qt::ToolButtonTextOnly;
    m_ui->m_mainbtn->setToolButtonStyle(style);
    m_ui->m_mainbtn->setIcon(QIcon(iconFile));
    m_ui->m_mainbtn->setText(text);
}

void UIWSMenuButton::SetArrawBtnIcon(const QString& iconFile)
{
    m_ui->m_arrawBtn->setIcon(QIcon(iconFile));
}

void UIWSMenuButton::SetMainBtnIconSize(int width, int height)
{
    m_ui->m_mainbtn->setIconSize(QSize(width, height));
}

void UIWSMenuButton::SetArrawBtnVisible(bool visible)
{
    m_ui->m_arrawBtn->setVisible(visible);
}

void UIWSMenuButton::SetMenu(QMenu* menu)
{
    m_menu = menu;
}

QPoint UIWSMenuButton::MenuPosition() const
{
    QPoint pos = m_ui->m_bkPanel->mapToGlobal(QPoint(0, 0));
    pos.ry() += height();
    return pos;
}

void UIWSMenuButton::ShowMenu()
{
    if (!m_menu)
        return;
    m_menu->exec(MenuPosition());
}
