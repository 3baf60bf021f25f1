/*
 * Joins a main button and an arrow button into one widget with an optional popup menu. Clicks and
 * hover notices from the inner buttons leave as this widget's own signals, and no click handler
 * here opens the menu: the owner hands one over with SetMenu and calls ShowMenu when it wants it
 * shown.
 */
#include "UIMenuButton.h"
#include "ui_UIMenuButton.h"

#include <QMenu>

UIMenuButton::UIMenuButton(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIMenuButton)
{
    m_ui->setupUi(this);
    m_menu = nullptr;
    connect(m_ui->m_mainbtn, &CustomToolBtn::S_MoveOnButton, this, &UIMenuButton::S_MoveOnButton);
    connect(m_ui->m_arrawBtn, &CustomToolBtn::S_MoveOnButton, this, &UIMenuButton::S_MoveOnButton);
    connect(m_ui->m_mainbtn, &QToolButton::clicked, this, &UIMenuButton::S_MainBtnClicked);
    connect(m_ui->m_arrawBtn, &QToolButton::clicked, this, &UIMenuButton::S_ArrawBtnClicked);
}

UIMenuButton::~UIMenuButton()
{
    // Only the form is deleted; a menu given to SetMenu stays with its owner.
    delete m_ui;
}

void UIMenuButton::SetMainBtnStyleSheet(const QString& style)
{
    m_ui->m_mainbtn->setStyleSheet(style);
}

void UIMenuButton::SetArrawBtnStyleSheet(const QString& style)
{
    m_ui->m_arrawBtn->setStyleSheet(style);
}

void UIMenuButton::SetInnerPanelStyleSheet(const QString& style)
{
    m_ui->widget->setStyleSheet(style);
}

void UIMenuButton::SetBkPanelStyleSheet(const QString& style)
{
    m_ui->m_bkPanel->setStyleSheet(style);
}

void UIMenuButton::SetMainBtnIconText(const QString& iconFile, const QString& text, Qt::ToolButtonStyle style)
{
    // A missing part overrides the style asked for: empty text gives icon only, text without an
    // icon file gives text only. With both empty the first test wins.
    if (text.isEmpty())
        style = Qt::ToolButtonIconOnly;
    else if (iconFile.isEmpty())
        style = Qt::ToolButtonTextOnly;
    m_ui->m_mainbtn->setToolButtonStyle(style);
    m_ui->m_mainbtn->setIcon(QIcon(iconFile));
    m_ui->m_mainbtn->setText(text);
}

void UIMenuButton::SetArrawBtnIcon(const QString& iconFile)
{
    m_ui->m_arrawBtn->setIcon(QIcon(iconFile));
}

void UIMenuButton::SetMainBtnIconSize(int width, int height)
{
    m_ui->m_mainbtn->setIconSize(QSize(width, height));
}

void UIMenuButton::SetArrawBtnVisible(bool visible)
{
    m_ui->m_arrawBtn->setVisible(visible);
}

void UIMenuButton::SetMenu(QMenu* menu)
{
    m_menu = menu;
}

QPoint UIMenuButton::MenuPosition() const
{
    QPoint pos = m_ui->m_bkPanel->mapToGlobal(QPoint(0, 0));
    // The panel's top-left corner moves down by the whole widget's height, so a corner at (100,
    // 200) with a height of 30 puts the menu at (100, 230).
    pos.ry() += height();
    return pos;
}

void UIMenuButton::ShowMenu()
{
    if (!m_menu)
        return;
    // exec runs its own event loop, so ShowMenu returns only once the menu has closed.
    m_menu->exec(MenuPosition());
}
