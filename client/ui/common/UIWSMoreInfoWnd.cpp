/*
 * A frameless window whose five buttons each open a web page in the system's browser. Each click
 * slot picks its address from the Addresses list by a Row value and passes it to OpenUrl. The
 * window also filters its own events, leaving it to UIHoverPopup to hide it on deactivation.
 */
#include "UIWSMoreInfoWnd.h"
#include "ui_UIWSMoreInfoWnd.h"

#include "UIHoverPopup.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
// These values are positions in the list Addresses returns, so both must keep the same order:
// AboutRow is 4 and picks the fifth address.
enum Row { SystemRow, RobotRow, WendelRow, AiSystemRow, AboutRow };
}

UIWSMoreInfoWnd::UIWSMoreInfoWnd(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UIWSMoreInfoWnd)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    // Being its own filter, the window sees its events in eventFilter before its ordinary handlers
    // do.
    installEventFilter(this);
    connect(ui->m_systemBtn, &QToolButton::clicked, this, &UIWSMoreInfoWnd::R_OnSystemBtnClick);
    connect(ui->m_robotBtn, &QToolButton::clicked, this, &UIWSMoreInfoWnd::R_OnRobotBtnClick);
    connect(ui->m_wendelRobotBtn, &QToolButton::clicked, this, &UIWSMoreInfoWnd::R_OnWendelRobotBtnClick);
    connect(ui->m_toviraSystemBtn, &QToolButton::clicked, this, &UIWSMoreInfoWnd::R_OnToviraSystemBtnClick);
    connect(ui->m_aboutBtn, &QToolButton::clicked, this, &UIWSMoreInfoWnd::R_OnAboutBtnClick);
}

UIWSMoreInfoWnd::~UIWSMoreInfoWnd()
{
    delete ui;
}

QStringList UIWSMoreInfoWnd::Addresses()
{
    return {QStringLiteral("https://www.tovira.com/product/kefu.html"),
            QStringLiteral("https://www.tovira.com/product/robot.html"),
            QStringLiteral("https://www.tovira.com/product/wendel.html"),
            QStringLiteral("https://www.tovira.com/product/aikefu.html"),
            QStringLiteral("https://www.tovira.com/about.html")};
}

bool UIWSMoreInfoWnd::eventFilter(QObject* watched, QEvent* event)
{
    return UIHoverPopup::HideOnDeactivate(this, watched, event);
}

void UIWSMoreInfoWnd::OpenUrl(const QString& url)
{
    // QStringList::value returns an empty string for a position outside the list, so a Row without
    // an address opens nothing.
    if (url.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl(url));
}

void UIWSMoreInfoWnd::R_OnSystemBtnClick() { OpenUrl(Addresses().value(SystemRow)); }
void UIWSMoreInfoWnd::R_OnRobotBtnClick() { OpenUrl(Addresses().value(RobotRow)); }
void UIWSMoreInfoWnd::R_OnWendelRobotBtnClick() { OpenUrl(Addresses().value(WendelRow)); }
void UIWSMoreInfoWnd::R_OnToviraSystemBtnClick() { OpenUrl(Addresses().value(AiSystemRow)); }
void UIWSMoreInfoWnd::R_OnAboutBtnClick() { OpenUrl(Addresses().value(AboutRow)); }
