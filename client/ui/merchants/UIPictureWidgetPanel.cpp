/*
 * Shows the agent's presence as an icon and lets the agent change it, or quit, from a pop-up menu.
 * A menu choice is turned into a status and emitted as the panel's own S_DoSetState, which is
 * chained to the signal of the same name on the shared CommonSignalController. The icon changes
 * only when that bus signal comes back to R_DoSetState, so a status sent on the bus from elsewhere
 * updates it too. Quitting takes the same bus, but only after a confirmation box.
 */
#include "UIPictureWidgetPanel.h"
#include "ui_UIPictureWidgetPanel.h"

#include "CommonSignalController.h"
#include "SessionService.h"
#include "UILoginData.h"
#include "UIMessageBox.h"
#include "UISingleton.h"
#include "UtilsHelper.h"

#include <QAction>
#include <QMenu>

namespace {
const char kOnlinePicture[] = ":/Resources/Image/a_online_state.png";
const char kBusyPicture[] = ":/Resources/Image/a_busy_state.png";
const char kLeavePicture[] = ":/Resources/Image/a_leave_state.png";

// Maps the numeric login state to a picture: 1 gives busy, 2 gives leave, and any other number,
// such as 0 or 7, falls back to online.
QString IconOfLoginState(int state)
{
    switch (state) {
    case 1:
        return QString::fromLatin1(kBusyPicture);
    case 2:
        return QString::fromLatin1(kLeavePicture);
    default:
        return QString::fromLatin1(kOnlinePicture);
    }
}
} // namespace

UIPictureWidgetPanel::UIPictureWidgetPanel(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UIPictureWidgetPanel)
{
    ui->setupUi(this);
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(ui->m_pictureIcon, &WidgetButtonPanel::S_OnClicked, this, &UIPictureWidgetPanel::R_OnClickPicture);
    connect(this, &UIPictureWidgetPanel::S_DoQuit, bus, &CommonSignalController::S_DoQuit);
    connect(this, &UIPictureWidgetPanel::S_DoSetState, bus, &CommonSignalController::S_DoSetState);
    // This closes the loop: without it a menu choice would still reach the bus, but the icon here
    // would stay as it was.
    connect(bus, &CommonSignalController::S_DoSetState, this, &UIPictureWidgetPanel::R_DoSetState);
    StyleStateButton();
    UILoginData* login = SessionService::GetInstance()->LoginData();
    // With no login data the state counts as 0, so the button starts with the online picture. This
    // sets the icon directly and emits nothing on the bus.
    SetStateIcon(IconOfLoginState(login ? login->UserState() : 0));
    BuildStateMenu();
}

UIPictureWidgetPanel::~UIPictureWidgetPanel()
{
    // The menu is a top-level pop-up without a parent.
    delete m_stateMenu;
    delete ui;
}

void UIPictureWidgetPanel::StyleStateButton()
{
    const QString bare = QStringLiteral(
        "QToolButton{image:none;border-image:none;border:none;color:#FFFFFF;background:rgba(244, 244, 244, 0);}"
        "QToolButton:hover{image:none;border-image:none;border:none;color:#FFFFFF;background:rgba(244, 244, 244, 0);}"
        "QToolButton:pressed{image:none;border-image:none;border:none;color:#FFFFFF;"
        "background:rgba(244, 244, 244, 0);}");
    ui->m_stateBtn->SetMainBtnStyleSheet(bare);
    ui->m_stateBtn->SetBkPanelStyleSheet(
        QStringLiteral("background-color: rgba(244, 244, 244, 0);image:none;border-image:none;"));
    ui->m_stateBtn->SetArrawBtnVisible(false);
    // Both halves of the button lead to the same slot, so a click on either opens the menu.
    connect(ui->m_stateBtn, &UITwoPartMenuButton::S_MainBtnClicked, this, &UIPictureWidgetPanel::R_OnUserStateBtnClick);
    connect(ui->m_stateBtn, &UITwoPartMenuButton::S_ArrawBtnClicked, this,
            &UIPictureWidgetPanel::R_OnUserStateBtnClick);
    connect(ui->m_stateBtn, &UITwoPartMenuButton::S_MoveOnButton, this, &UIPictureWidgetPanel::R_MoveOnMenuButton);
}

void UIPictureWidgetPanel::SetStateIcon(const QString& iconFile)
{
    m_stateIcon = iconFile;
    ui->m_stateBtn->SetMainBtnIconText(iconFile, QString(), Qt::ToolButtonIconOnly);
}

void UIPictureWidgetPanel::BuildStateMenu()
{
    m_stateMenu = new QMenu();
    AddStateAction(QStringLiteral("上线"), QString::fromLatin1(kOnlinePicture), QStringLiteral("online"));
    AddStateAction(QStringLiteral("忙碌"), QString::fromLatin1(kBusyPicture), QStringLiteral("buzy"));
    AddStateAction(QStringLiteral("离开"), QString::fromLatin1(kLeavePicture), QStringLiteral("leave"));
    AddStateAction(QStringLiteral("退出"), QString(), QStringLiteral("quit"));
    ui->m_stateBtn->SetMenu(m_stateMenu);
}

void UIPictureWidgetPanel::AddStateAction(const QString& text, const QString& icon, const QString& word)
{
    // The panel owns the action, because QMenu::addAction(QAction*) does not take ownership.
    // Deleting the menu in the destructor therefore leaves the actions to be deleted with the
    // panel's children.
    auto* action = new QAction(text, this);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    // The word, not the visible text, identifies the choice later, so the caption can change
    // without touching R_OnStateMenuClicked.
    action->setData(word);
    connect(action, &QAction::triggered, this, &UIPictureWidgetPanel::R_OnStateMenuClicked);
    m_stateMenu->addAction(action);
}

void UIPictureWidgetPanel::SetStateByName(const QString& word)
{
    emit S_DoSetState(UtilsHelper::GetPresenceStatusByString(word));
}

void UIPictureWidgetPanel::R_DoSetState(EPRESENCESTATUS status)
{
    switch (status) {
    case E_PRESENCE_ONLINE:
        SetStateIcon(QString::fromLatin1(kOnlinePicture));
        break;
    case E_PRESENCE_BUSY:
        SetStateIcon(QString::fromLatin1(kBusyPicture));
        break;
    case E_PRESENCE_LEAVE:
        SetStateIcon(QString::fromLatin1(kLeavePicture));
        break;
    // Any other status leaves the current icon in place, unlike IconOfLoginState, which falls back
    // to online.
    default:
        break;
    }
}

void UIPictureWidgetPanel::R_OnClickPicture()
{
    emit UISingleton<CommonSignalController>::GetInstance()->S_OnShowPersonalSetting();
}

void UIPictureWidgetPanel::R_OnStateMenuClicked()
{
    // All the menu's actions share this slot, so sender() tells which one fired; a direct call has
    // no sender and does nothing.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QString word = action->data().toString();
    // "quit" is no presence status and must be caught here, before the word goes to the status
    // lookup.
    if (word == QLatin1String("quit"))
        ConfirmQuit();
    else
        SetStateByName(word);
}

void UIPictureWidgetPanel::ConfirmQuit()
{
    // Only the OK button: closing the box by its title bar answers nothing.
    auto* box = new UIMessageBox();
    // The box is deleted once it closes, so it must not be touched after exec() returns.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("提示"));
    box->SetContent(QStringLiteral("确定退出当前系统。"));
    connect(box, &UIMessageBox::S_ResultOK, this, &UIPictureWidgetPanel::R_ResultOK);
    box->exec();
}

void UIPictureWidgetPanel::R_ResultOK(bool ok)
{
    if (ok)
        emit S_DoQuit();
}

void UIPictureWidgetPanel::R_OnUserStateBtnClick()
{
    ui->m_stateBtn->ShowMenu();
}

void UIPictureWidgetPanel::R_MoveOnMenuButton(bool) {}
