/*
 * Joins two panels and two buttons made elsewhere into one widget with a menu. AttachParts comes
 * first, since the setters and MenuPosition use the parts unchecked. Hovers and clicks on the
 * buttons go out as this widget's signals, while the menu opens through ShowMenu.
 */
#include "UITwoPartMenuButton.h"

#include "CustomToolBtn.h"

#include <QMenu>

UITwoPartMenuButton::UITwoPartMenuButton(QWidget* parent)
    : QWidget(parent)
{
}

UITwoPartMenuButton::~UITwoPartMenuButton() = default;

// Meant for one call: attaching the same buttons again would connect them twice, and each click
// would be told twice.
void UITwoPartMenuButton::AttachParts(QWidget* bkPanel, QWidget* innerPanel, CustomToolBtn* mainBtn,
                                      CustomToolBtn* arrawBtn)
{
    m_bkPanel = bkPanel;
    m_innerPanel = innerPanel;
    m_mainBtn = mainBtn;
    m_arrawBtn = arrawBtn;
    connect(m_mainBtn, &CustomToolBtn::S_MoveOnButton, this, &UITwoPartMenuButton::S_MoveOnButton);
    connect(m_arrawBtn, &CustomToolBtn::S_MoveOnButton, this, &UITwoPartMenuButton::S_MoveOnButton);
    connect(m_mainBtn, &QToolButton::clicked, this, &UITwoPartMenuButton::S_MainBtnClicked);
    connect(m_arrawBtn, &QToolButton::clicked, this, &UITwoPartMenuButton::S_ArrawBtnClicked);
}

void UITwoPartMenuButton::SetMainBtnStyleSheet(const QString& style)
{
    m_mainBtn->setStyleSheet(style);
}

void UITwoPartMenuButton::SetArrawBtnStyleSheet(const QString& style)
{
    m_arrawBtn->setStyleSheet(style);
}

void UITwoPartMenuButton::SetInnerPanelStyleSheet(const QString& style)
{
    m_innerPanel->setStyleSheet(style);
}

void UITwoPartMenuButton::SetBkPanelStyleSheet(const QString& style)
{
    m_bkPanel->setStyleSheet(style);
}

void UITwoPartMenuButton::SetMainBtnIconText(const QString& iconFile, const QString& text, Qt::ToolButtonStyle style)
{
    // An empty text gives icon only, whatever style was passed; a text without an icon file gives
    // text only. With both, the caller's style stands.
    if (text.isEmpty())
        style = Qt::ToolButtonIconOnly;
    else if (iconFile.isEmpty())
        style = Qt::ToolButtonTextOnly;
    m_mainBtn->setToolButtonStyle(style);
    m_mainBtn->setIcon(QIcon(iconFile));
    m_mainBtn->setText(text);
}

void UITwoPartMenuButton::SetArrawBtnIcon(const QString& iconFile)
{
    m_arrawBtn->setIcon(QIcon(iconFile));
}

void UITwoPartMenuButton::SetMainBtnIconSize(int width, int height)
{
    m_mainBtn->setIconSize(QSize(width, height));
}

void UITwoPartMenuButton::SetArrawBtnVisible(bool visible)
{
    m_arrawBtn->setVisible(visible);
}

void UITwoPartMenuButton::SetMenu(QMenu* menu)
{
    m_menu = menu;
}

QPoint UITwoPartMenuButton::MenuPosition() const
{
    QPoint pos = m_bkPanel->mapToGlobal(QPoint(0, 0));
    // The left edge is the back panel's, the height this widget's: a panel at (100, 200) and a
    // height of 30 give (100, 230).
    pos.ry() += height();
    return pos;
}

void UITwoPartMenuButton::ShowMenu()
{
    if (!m_menu)
        return;
    // Returns only once the menu has closed.
    m_menu->exec(MenuPosition());
}
