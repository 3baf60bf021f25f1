/*
 * A two-part button, main and arrow, that relays its inner buttons' hover and click signals and
 * can pop up a menu below itself. It behaves like UIMenuButton but shares no code with it, so a
 * change to one does not reach the other. The menu appears only through ShowMenu, after SetMenu
 * has supplied one.
 */
#include "UIMenuUserStateButton.h"
#include "ui_UIMenuUserStateButton.h"

#include <QMenu>

UIMenuUserStateButton::UIMenuUserStateButton(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIMenuUserStateButton)
{
    m_ui->setupUi(this);
    // Until SetMenu is called there is no menu, and ShowMenu does nothing.
    m_menu = nullptr;
    connect(m_ui->m_mainbtn, &CustomToolBtn::S_MoveOnButton, this, &UIMenuUserStateButton::S_MoveOnButton);
    connect(m_ui->m_arrawBtn, &CustomToolBtn::S_MoveOnButton, this, &UIMenuUserStateButton::S_MoveOnButton);
    connect(m_ui->m_mainbtn, &QToolButton::clicked, this, &UIMenuUserStateButton::S_MainBtnClicked);
    connect(m_ui->m_arrawBtn, &QToolButton::clicked, this, &UIMenuUserStateButton::S_ArrawBtnClicked);
}

UIMenuUserStateButton::~UIMenuUserStateButton()
{
    delete m_ui;
}

void UIMenuUserStateButton::SetMainBtnStyleSheet(const QString& style)
{
    // setStyleSheet replaces the button's earlier sheet, so the caller must pass the complete
    // style each time.
    m_ui->m_mainbtn->setStyleSheet(style);
}

void UIMenuUserStateButton::SetArrawBtnStyleSheet(const QString& style)
{
    m_ui->m_arrawBtn->setStyleSheet(style);
}

void UIMenuUserStateButton::SetInnerPanelStyleSheet(const QString& style)
{
    m_ui->widget->setStyleSheet(style);
}

void UIMenuUserStateButton::SetBkPanelStyleSheet(const QString& style)
{
    m_ui->m_bkPanel->setStyleSheet(style);
}

void UIMenuUserStateButton::SetMainBtnIconText(const QString& iconFile, const QString& text, Qt::ToolButtonStyle style)
{
    // The requested style holds only when both icon file and text are given; for instance an empty
    // iconFile with the text "A" turns any style into text only.
    if (text.isEmpty())
        style = Qt::ToolButtonIconOnly;
    else if (iconFile.isEmpty())
        style = Qt::ToolButtonTextOnly;
    m_ui->m_mainbtn->setToolButtonStyle(style);
    m_ui->m_mainbtn->setIcon(QIcon(iconFile));
    m_ui->m_mainbtn->setText(text);
}

void UIMenuUserStateButton::SetArrawBtnIcon(const QString& iconFile)
{
    m_ui->m_arrawBtn->setIcon(QIcon(iconFile));
}

void UIMenuUserStateButton::SetMainBtnIconSize(int width, int height)
{
    m_ui->m_mainbtn->setIconSize(QSize(width, height));
}

void UIMenuUserStateButton::SetArrawBtnVisible(bool visible)
{
    m_ui->m_arrawBtn->setVisible(visible);
}

void UIMenuUserStateButton::SetMenu(QMenu* menu)
{
    // The pointer is stored without taking ownership; passing null turns ShowMenu off again.
    m_menu = menu;
}

QPoint UIMenuUserStateButton::MenuPosition() const
{
    // Menus are placed in screen coordinates, hence the mapping from the panel's own origin.
    QPoint pos = m_ui->m_bkPanel->mapToGlobal(QPoint(0, 0));
    pos.ry() += height();
    return pos;
}

void UIMenuUserStateButton::ShowMenu()
{
    if (!m_menu)
        return;
    // Blocks in the menu's event loop until the user picks an entry or dismisses it.
    m_menu->exec(MenuPosition());
}
