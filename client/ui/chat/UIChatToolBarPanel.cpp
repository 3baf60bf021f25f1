/*
 * Turns clicks on the chat tool bar into signals about the selected chat, which are relayed to the
 * shared signal bus for others to act on. UpdateObject keeps a private copy of the selected chat
 * item, and the button handlers read its state and type to decide what is allowed. Sending a file
 * or a screenshot remembers the chat first and checks it again before the signal goes out, because
 * a dialog or the capture overlay lies in between. SetTabType has to run once a user is signed in,
 * since transfers and screenshot paths use the user id it stores.
 */
#include "UIChatToolBarPanel.h"
#include "ObserverCommands.h"
#include "ui_UIChatToolBarPanel.h"

#include "IUIFramePresenter.h"
#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "IProtocolAgent.h"
#include "IUIController.h"
#include "LogHelper.h"
#include "MChatItemData.h"
#include "SessionService.h"
#include "UIChatInfo.h"
#include "UIChatSummaryWnd.h"
#include "UICommUtilsHelper.h"
#include "UICommonDataModel.h"
#include "UIMessageBox.h"
#include "UIEmotionWnd.h"
#include "UIOpenFileDialog.h"
#include "GlobalConstants.h"
#include "UIPermissionGuard.h"
#include "UIShieldVisitorWnd.h"
#include "UISingleton.h"
#include "UITransitDialogueWnd.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"
#include "UIChatOnShow.h"
#include "fullScreenWidget.h"


#include <QAction>
#include <QMenu>

namespace {

const char kToolBarSource[] = "ui\\UIChatToolBarPanel";
// The words the send box gives a text the chat cannot take.
const char kCannotSend[] = "当前对话不能发送消息";
// Holds "hide" when the main window is to vanish during a capture; any other value, or none,
// leaves it on screen.
const QString kScreenType = QStringLiteral("screentype");
// "1" asks before a screenshot is sent and is also the default when nothing is stored; any other
// value sends at once.
const QString kAskSend = QStringLiteral("isasksend");
const QString kToolMenuSelectIcon = QStringLiteral(":/Resources/Image/menu_select.png");

QString Config(const QString& key, const QString& fallback)
{
    return UISingleton<IUIController>::GetInstance()->GetConfigValue(key, fallback);
}

QString ToolSwitchStyle(bool checked)
{
    // Checked: the hover picture in every state; unchecked: the plain one until hovered.
    return checked ? QStringLiteral("QToolButton{border-image: url(:/Resources/Ws/btn_over2.png); color: #666666;}"
                                    " QToolButton:hover{border-image: url(:/Resources/Ws/btn_over2.png); color: #666666;}"
                                    " QToolButton:pressed{border-image: url(:/Resources/Ws/btn_over2.png); color: #666666;}")
                   : QStringLiteral("QToolButton{border-image: url(:/Resources/Ws/btn_normal2.png); color: #666666;}"
                                    " QToolButton:hover{border-image: url(:/Resources/Ws/btn_over2.png); color: #666666;}"
                                    " QToolButton:pressed{border-image: url(:/Resources/Ws/btn_over2.png); color: #666666;}");
}

void SetSwitchButtonStyle(SwitchButton* button)
{
    button->SetCheckedStyle(ToolSwitchStyle(true));
    button->SetUncheckedStyle(ToolSwitchStyle(false));
    button->SetChecked(false);
}

// False for a null item, so callers may use the item without a further check once this has
// returned true.
bool IsState(const MChatItemData* item, ECHATITEMSTATE state)
{
    return item && item->GetChatState() == state;
}

// The panel works on its own copy, so the sender of the notification may drop its item at any
// time. The copy's state is as old as the last CurrentChatItem notification.
MChatItemData* CopyOfChatItem(const MChatItemData* item)
{
    return item ? new MChatItemData(*item) : nullptr;
}

// Deletion is deferred because the item may still be in use further up the stack, for example by a
// receiver of S_OnSendFile that causes another chat to be selected. The pointer is cleared at
// once, so a second call does nothing.
void Release(MChatItemData*& item)
{
    if (item)
        item->deleteLater();
    item = nullptr;
}

} // namespace

UIChatToolBarPanel::UIChatToolBarPanel(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIChatToolBarPanel)
{
    m_ui->setupUi(this);
    // Needs the widgets that setupUi makes, so it has to come after it.
    InitConnect();
}

UIChatToolBarPanel::~UIChatToolBarPanel()
{
    // Now rather than deferred: nothing may run the deferred delete after the panel goes.
    delete m_screenMenu.data();
    delete m_screenWidget.data();
    delete m_emotionWnd.data();
    delete m_currentChatItem;
    // Frees only the struct of pointers; the widgets themselves are children of the panel and go
    // with the QWidget base.
    delete m_ui;
}

// Meant to run once, from the constructor: Qt does not merge repeated connections, so a second run
// would make each click act twice.
void UIChatToolBarPanel::InitConnect()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    connect(bus, &CommonSignalController::S_CurrentTabPageChanged, this, &UIChatToolBarPanel::R_CurrentTabPageChanged);
    ConnectToBus();
    BuildScreenShotMenu();
    m_ui->m_screenShotBtn->SetMainBtnIconText(QStringLiteral(":/Resources/Ws/btn_screenshot.png"), QString(),
                                             Qt::ToolButtonIconOnly);

    using P = UIChatToolBarPanel;
    connect(m_ui->m_screenShotBtn, &UIMenuButton::S_MoveOnButton, this, &P::R_MoveOnMenuButton);
    connect(m_ui->m_screenShotBtn, &UIMenuButton::S_MainBtnClicked, this, &P::R_OnScreenShotBtnClick);
    connect(m_ui->m_screenShotBtn, &UIMenuButton::S_ArrawBtnClicked, this, &P::R_OnScreenShotMenuClick);
    connect(m_ui->m_fontBtn, &QToolButton::clicked, this, &P::R_OnFontBtnClick);
    connect(m_ui->m_emotionBtn, &QToolButton::clicked, this, &P::R_OnEmotionBtnClick);
    connect(m_ui->m_fileBtn, &QToolButton::clicked, this, &P::R_OnSendFileBtnClick);
    connect(m_ui->m_pictureBtn, &QToolButton::clicked, this, &P::R_OnPictureBtnClick);
    connect(m_ui->m_btn_aa_copy, &QToolButton::clicked, this, &P::R_OnCopyBtnClick);
    connect(m_ui->m_btn_aa_shield, &QToolButton::clicked, this, &P::R_OnShieldVisitorBtnClick);
    connect(m_ui->m_btn_aa_invite, &QToolButton::clicked, this, &P::R_OnInviteEvaluationBtnClick);
    connect(m_ui->m_btn_aa_summary, &QToolButton::clicked, this, &P::R_OnChatSummaryBtnBtnClick);
    connect(m_ui->m_btn_aa_transfer, &QToolButton::clicked, this, &P::R_OnTransferBtnClick);
    connect(m_ui->m_btn_aa_history, &QToolButton::clicked, this, &P::R_OnHistoryBtnClick);
    // A block is done only when the service says so.
    connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_DoShieldVisitorFinished, this,
            &P::R_DoShieldVisitorFinished);

    SetSwitchButtonStyle(m_ui->m_fontBtn);
    SetSwitchButtonStyle(m_ui->m_btn_aa_history);
}

// Connects signal to signal, so the handlers below only emit the panel's own signals and need not
// know the bus. A new signal for the rest of the program has to be added here too, or nobody on
// the bus hears it.
void UIChatToolBarPanel::ConnectToBus()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using P = UIChatToolBarPanel;
    using B = CommonSignalController;
    connect(this, &P::S_OnInviteEvaluationBtnClick, bus, &B::S_OnInviteEvaluationBtnClick);
    connect(this, &P::S_OnSetMainWndVisible, bus, &B::S_OnSetMainWndVisible);
    connect(this, &P::S_OnCopyAllByVid, bus, &B::S_OnCopyAllByVid);
    connect(this, &P::S_OnFontBtnClicked, bus, &B::S_OnFontBtnClicked);
    connect(this, &P::S_OnTransferChat, bus, &B::S_OnTransferChat);
    connect(this, &P::S_OnSendFile, bus, &B::S_OnSendFile);
    connect(this, &P::S_DoShieldVisitor, bus, &B::S_DoShieldVisitor);
    connect(this, &P::S_OnSelectFace, bus, &B::S_OnSelectFace);
    connect(this, &P::S_OnHistoryBtnClicked, bus, &B::S_OnHistoryBtnClicked);
}

// Also refreshes the stored user id, which becomes empty when there is no user info. With an empty
// id, TransferChatItem refuses each chat whose record names a holder.
void UIChatToolBarPanel::SetTabType(int type)
{
    UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    m_userId = user ? user->UserId() : QString();
    IUIObserverImp::SetTabType(static_cast<E_TABTYPE>(type));
}

void UIChatToolBarPanel::SetHistoryBtnVisible(bool visible)
{
    m_ui->m_btn_aa_history->setVisible(visible);
}

void UIChatToolBarPanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}

void UIChatToolBarPanel::UpdateObject(QString type, QObject* info)
{
    if (ObserverCmd::Is(type, ObserverCmd::CurrentChatItem))
        SetCurrentChatItem(qobject_cast<MChatItemData*>(info));
}

// A null item, or an object of another type that the cast in UpdateObject turned into null, leaves
// the panel with no selected chat.
void UIChatToolBarPanel::SetCurrentChatItem(MChatItemData* item)
{
    Release(m_currentChatItem);
    m_currentChatItem = CopyOfChatItem(item);
}

void UIChatToolBarPanel::ShowTip(const QString& text)
{
    UICommUtilsHelper::ShowMessageTip(QStringLiteral("提示"), text);
}

// Two conditions: the selected chat is still the remembered one, and it can take a file right now.
// The second matters even for the same chat, as it may have ended in the meantime.
bool UIChatToolBarPanel::MaySendTo(const UIChatOnShow& chat) const
{
    return chat.IsStill(m_currentChatItem) && CanSendFile(m_currentChatItem);
}

// A monitored chat passes whatever its type. Otherwise the chat must be running, and a visitor's
// chat must also have a chat id: a visitor item in state E_CHATITEM_CHAT with an empty id gives
// false, while a colleague item in that state gives true without one.
bool UIChatToolBarPanel::CanSendFile(const MChatItemData* item)
{
    if (!item)
        return false;
    if (item->GetChatState() == E_CHATITEM_MONITOR)
        return true;
    if (item->GetChatState() != E_CHATITEM_CHAT)
        return false;
    if (item->GetItemType() == E_CHATITEMTYPE_VISITOR)
        return !item->GetChatId().isEmpty();
    return item->GetItemType() == E_CHATITEMTYPE_COLLEAGUE;
}

// ---- files and pictures ----

void UIChatToolBarPanel::SendChosenFile(const QString& filter, EMESSAGETYPE type)
{
    // Refused before the agent picks a file, not after.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermSendFile))
        return;
    // The list may show another chat once the agent has picked his file (the
    // chosen one ended and was cleared away): the file goes to the chat he
    // chose or nowhere.
    UIChatOnShow chosen;
    // Has to come before the file dialog, since the selection can change while that is open.
    chosen.Remember(m_currentChatItem);
    const QString path = UIOpenFileDialog::Ask(this, QStringLiteral("打开"), QString(), filter);
    // An empty path means that no file was chosen, so the handler ends without a tip.
    if (path.isEmpty())
        return;
    if (!MaySendTo(chosen)) {
        ShowTip(QString::fromUtf8(kCannotSend));
        return;
    }
    emit S_OnSendFile(m_currentChatItem, path, type);
}

void UIChatToolBarPanel::R_OnPictureBtnClick()
{
    // Picked pictures go out under the same message type as screenshots; only the filter and the
    // type set this apart from sending a file.
    SendChosenFile(QStringLiteral("*.png *.jpg *.bmp *.jpeg *mpeg"), E_MSG_SCREENSHOTS);
}

void UIChatToolBarPanel::R_OnSendFileBtnClick()
{
    SendChosenFile(QStringLiteral("*.*"), E_MSG_FILE);
}

// ---- screenshots ----

bool UIChatToolBarPanel::HidesWindowForScreenShot() const
{
    return Config(kScreenType, QString()) == QLatin1String("hide");
}

void UIChatToolBarPanel::R_OnScreenShotBtnClick()
{
    // A click during a running capture is ignored before anything else, so the window is not
    // hidden a second time.
    if (m_screenWidget && m_screenWidget->isVisible())
        return;
    // Refused before the desktop is cut, not after.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermSendFile))
        return;
    // A dialog that blocks the rest would block the overlay too: no capture then.
    if (!fullScreenWidget::MayOpen())
        return;
    // Hidden only after all the refusals above: the window comes back through R_HideScreenWnd,
    // which the overlay triggers, so a return after this point would leave it hidden with no
    // overlay to bring it back.
    if (HidesWindowForScreenShot())
        emit S_OnSetMainWndVisible(false);
    StartScreenShot();
}

void UIChatToolBarPanel::StartScreenShot()
{
    if (m_screenWidget && m_screenWidget->isVisible())
        return;
    if (!m_screenWidget) {
        // The overlay is made for the first capture and reused later. Its connections are made in
        // the same branch, so a later capture does not deliver its picture twice. It has no
        // parent, hence the explicit delete in the destructor.
        m_screenWidget = new fullScreenWidget();
        connect(this, &UIChatToolBarPanel::setPixmap, m_screenWidget.data(),
                qOverload<QPixmap>(&fullScreenWidget::loadBackgroundPixmap));
        connect(m_screenWidget.data(), &fullScreenWidget::finishPixmap, this, &UIChatToolBarPanel::R_FinishPixmap);
        connect(m_screenWidget.data(), &fullScreenWidget::HideScreenWnd, this, &UIChatToolBarPanel::R_HideScreenWnd);
    }
    // Taken at the start of the capture, so that R_FinishPixmap and SendScreenShot can both
    // compare against the chat that was selected then.
    m_captureChat.Remember(m_currentChatItem);
    // The desktop is grabbed before the overlay is shown, otherwise the overlay itself would be in
    // the picture.
    const QPixmap desktop = m_screenWidget->getFullScreenPixmap();
    m_screenWidget->show();
    emit setPixmap(desktop);
}

// Counterpart of the hiding in R_OnScreenShotBtnClick; both read the same setting, and a window
// that was not hidden is left alone.
void UIChatToolBarPanel::R_HideScreenWnd()
{
    if (HidesWindowForScreenShot())
        emit S_OnSetMainWndVisible(true);
}

void UIChatToolBarPanel::R_FinishPixmap(QPixmap pixmap)
{
    // Only into the chat on show when the capture began, and only while it takes pictures.
    if (!MaySendTo(m_captureChat)) {
        ShowTip(QString::fromUtf8(kCannotSend));
        return;
    }
    // Kept in a member because SendScreenShot needs the path after the question has been answered,
    // through a slot that receives only yes or no.
    m_screenShotFile = UtilsHelper::GetScreenShotFilePath(m_userId);
    // A picture that cannot be written is logged and dropped, so no signal goes out for a file
    // that is not there.
    if (!pixmap.save(m_screenShotFile, "PNG")) {
        LogHelper::GetInstance()->WriteErrorLog(QString::fromLatin1(kToolBarSource), __LINE__,
                                                QStringLiteral("screenshot not saved: %1").arg(m_screenShotFile));
        return;
    }
    // With nothing stored the fallback "1" leads to the question; a stored "0" sends straight
    // away.
    if (Config(kAskSend, QStringLiteral("1")) != QLatin1String("1")) {
        SendScreenShot();
        return;
    }
    UIMessageBox::Ask(QStringLiteral("提示"), QStringLiteral("确认要发送截图吗？"), this, &UIChatToolBarPanel::R_ResultOK);
}

// On a no, the signal is simply not sent; the saved picture stays on disk.
void UIChatToolBarPanel::R_ResultOK(bool isOk)
{
    if (isOk)
        SendScreenShot();
}

void UIChatToolBarPanel::SendScreenShot()
{
    // The question ran a loop of its own: the chat may have ended or gone meanwhile.
    if (!MaySendTo(m_captureChat)) {
        ShowTip(QString::fromUtf8(kCannotSend));
        return;
    }
    emit S_OnSendFile(m_currentChatItem, m_screenShotFile, E_MSG_SCREENSHOTS);
}

void UIChatToolBarPanel::R_OnScreenShotMenuClick()
{
    m_ui->m_screenShotBtn->ShowMenu();
}

// Relies on sender(), so it works only as a slot; called directly, it finds no button and returns.
// Both colours are the same grey, and only the alpha changes: 0 makes the panel transparent when
// the mouse leaves.
void UIChatToolBarPanel::R_MoveOnMenuButton(bool isOn)
{
    auto* button = qobject_cast<UITwoPartMenuButton*>(sender());
    if (!button)
        return;
    button->SetBkPanelStyleSheet(isOn ? QStringLiteral("background-color: rgb(238, 238, 238);")
                                      : QStringLiteral("background-color: rgba(238, 238, 238, 0);"));
}

// Builds the whole menu anew from the stored settings, at start and after each choice, so ticks
// and icons are derived from the settings and not tracked separately.
void UIChatToolBarPanel::BuildScreenShotMenu()
{
    // Deferred, because a rebuild runs inside the triggered signal of one of this menu's own
    // actions; deleting the menu there and then would pull it away while it is still handling the
    // click.
    if (m_screenMenu)
        m_screenMenu->deleteLater();
    m_screenMenu = new QMenu();
    // The second and third entries are two sides of this one value, so exactly one of them is
    // ticked: "1" ticks the asking entry, "0" the direct one. The first entry is independent of
    // them.
    const bool asks = Config(kAskSend, QStringLiteral("1")) == QLatin1String("1");
    const struct
    {
        const char* text;
        const char* word;
        bool checked;
    } entries[] = {
        {"截图时隐藏当前窗口", "hideWnd", HidesWindowForScreenShot()},
        {"双击后直接发送", "issend", !asks},
        {"双击后询问是否发送", "isask", asks},
    };
    for (const auto& entry : entries) {
        auto* action = new QAction(QString::fromUtf8(entry.text), this);
        // R_OnScreenMenuClicked tells the entries apart by this word and not by the shown text, so
        // the words must match in both places.
        action->setData(QString::fromLatin1(entry.word));
        action->setCheckable(true);
        action->setChecked(entry.checked);
        if (entry.checked)
            action->setIcon(QIcon(kToolMenuSelectIcon));
        connect(action, &QAction::triggered, this, &UIChatToolBarPanel::R_OnScreenMenuClicked);
        m_screenMenu->addAction(action);
    }
    m_ui->m_screenShotBtn->SetMenu(m_screenMenu);
}

void UIChatToolBarPanel::R_OnScreenMenuClicked()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    const QString word = action->data().toString();
    // This entry is a toggle: "hide" becomes an empty value, and anything else becomes "hide". The
    // other two write a fixed value, so choosing the ticked one again changes nothing.
    if (word == QLatin1String("hideWnd"))
        config->SetUserOtherValue(kScreenType, HidesWindowForScreenShot() ? QString() : QStringLiteral("hide"));
    else if (word == QLatin1String("issend"))
        config->SetUserOtherValue(kAskSend, QStringLiteral("0"));
    else if (word == QLatin1String("isask"))
        config->SetUserOtherValue(kAskSend, QStringLiteral("1"));
    // Qt has already flipped the tick of the clicked entry; the rebuild sets all ticks from the
    // settings again, which also moves the tick between the two sending entries.
    BuildScreenShotMenu();
}

// ---- font, emoticons, history ----

void UIChatToolBarPanel::R_OnFontBtnClick()
{
    // Toggled first, so the signal carries the new state of the button and not the one before the
    // click.
    m_ui->m_fontBtn->Toggle();
    emit S_OnFontBtnClicked(m_ui->m_fontBtn->IsChecked());
}

void UIChatToolBarPanel::R_OnEmotionBtnClick()
{
    if (!m_emotionWnd) {
        // Made on the first click and reused afterwards, with its signal connected just once. It
        // has no parent, so the panel's destructor deletes it.
        auto* picker = new UIEmotionWnd();
        connect(picker, &UIEmotionWnd::SelectFace, this, &UIChatToolBarPanel::R_SelectFace);
        m_emotionWnd = picker;
    }
    const QPoint g = m_ui->m_emotionBtn->mapToGlobal(m_ui->m_emotionBtn->pos());
    // Placed anew on each click, because the main window may have been moved since the last one.
    m_emotionWnd->move(g.x() - 112, g.y() - 198);
    m_emotionWnd->show();
    m_emotionWnd->activateWindow();
}

void UIChatToolBarPanel::R_SelectFace(QString key)
{
    emit S_OnSelectFace(key);
}

void UIChatToolBarPanel::R_OnHistoryBtnClick()
{
    m_ui->m_btn_aa_history->Toggle();
    // The item is null when no chat is selected, so receivers have to allow for that.
    emit S_OnHistoryBtnClicked(m_currentChatItem, m_ui->m_btn_aa_history->IsChecked());
}

void UIChatToolBarPanel::R_OnCopyBtnClick()
{
    if (m_currentChatItem)
        emit S_OnCopyAllByVid(m_currentChatItem->GetUserId());
    else
        UICommUtilsHelper::ShowMessageBox(QStringLiteral("提示"), QStringLiteral("复制对话消息失败，请稍后重试！"));
}

// ---- summary, rating, transfer, block ----

void UIChatToolBarPanel::R_OnChatSummaryBtnBtnClick()
{
    // Running and closed chats can be summed up; a monitored chat or an empty selection gets the
    // tip.
    if (IsState(m_currentChatItem, E_CHATITEM_CHAT) || IsState(m_currentChatItem, E_CHATITEM_CLOSED))
        ShowSummaryWnd(m_currentChatItem->GetChatId());
    else
        ShowTip(QStringLiteral("该对话不能进行总结!"));
}

void UIChatToolBarPanel::ShowSummaryWnd(const QString& chatId)
{
    auto* summary = new UIChatSummaryWnd();
    summary->SetChatId(chatId);
    connect(summary, &UIChatSummaryWnd::S_Result, this, &UIChatToolBarPanel::R_SummaryResult);
    summary->show();
}

void UIChatToolBarPanel::R_SummaryResult(bool)
{
}

void UIChatToolBarPanel::R_OnInviteEvaluationBtnClick()
{
    if (!IsState(m_currentChatItem, E_CHATITEM_CHAT)) {
        ShowTip(QStringLiteral("该对话不能邀请对方评价!"));
        return;
    }
    // A running chat can still lack its chat id. The invitation needs one, so this case is logged
    // and ends here.
    if (m_currentChatItem->GetChatId().isEmpty()) {
        LogHelper::GetInstance()->WriteErrorLog(QString::fromLatin1(kToolBarSource), __LINE__,
                                                QStringLiteral("邀请评价的会话id找不到。"));
        return;
    }
    emit S_OnInviteEvaluationBtnClick(m_currentChatItem->GetChatId(), m_currentChatItem->GetUserId());
}

void UIChatToolBarPanel::R_OnTransferBtnClick()
{
    TransferChatItem(m_currentChatItem);
}

// Checks in order: a running visitor chat, held by this agent, with the permission to transfer. A
// colleague chat or a closed one is refused by the first check, which also catches a null item.
void UIChatToolBarPanel::TransferChatItem(MChatItemData* item)
{
    const QString refused = QStringLiteral("对话已经结束或者尚未开始, 不能进行该对话的转移!");
    if (!IsState(item, E_CHATITEM_CHAT) || item->GetItemType() != E_CHATITEMTYPE_VISITOR) {
        ShowTip(refused);
        return;
    }
    // Only the agent who holds the chat may hand it on.
    UIChatInfo* chat = UISingleton<UICommonDataModel>::GetInstance()->GetChatByChatId(item->GetChatId(), false);
    // Without a chat record the holder is unknown and the transfer goes on; it is refused only
    // when a record names someone other than this user.
    if (chat && chat->CustomerID() != m_userId) {
        ShowTip(refused);
        return;
    }
    // Refused before the agent picks a colleague, not after.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermTransChat))
        return;
    ShowTransferWnd(item->GetUserId());
}

void UIChatToolBarPanel::ShowTransferWnd(const QString& vid)
{
    auto* transfer = new UITransitDialogueWnd();
    // The window is tied to this visitor from the start, so selecting another chat while it is
    // open does not change whose chat is transferred.
    transfer->SetVisitorId(vid);
    connect(transfer, &UITransitDialogueWnd::S_TransferChat, this, &UIChatToolBarPanel::R_TransferChat);
    if (IUIFramePresenter* frames = UIServiceSlot<IUIFramePresenter>::Get())
        frames->ShowCentred(transfer, QStringLiteral("对话转移"), true);
}

void UIChatToolBarPanel::R_TransferChat(QString vid, QString userid, bool hasHistory, QString summary)
{
    emit S_OnTransferChat(vid, userid, hasHistory, summary);
}

void UIChatToolBarPanel::R_OnShieldVisitorBtnClick()
{
    // Only the type is checked, not the state, so a visitor can be blocked after the chat has
    // closed as well.
    if (!m_currentChatItem || m_currentChatItem->GetItemType() != E_CHATITEMTYPE_VISITOR) {
        ShowTip(QStringLiteral("请先选择相应的访客!"));
        return;
    }
    ShowShieldVisitorWnd(m_currentChatItem->GetStaticId(), m_currentChatItem->GetChatId(),
                         m_currentChatItem->GetValueByKey(QStringLiteral("ip")));
}

void UIChatToolBarPanel::ShowShieldVisitorWnd(const QString& staticId, const QString& chatId, const QString& ip)
{
    // Open may give no window, in which case there is nothing to connect.
    if (UIShieldVisitorWnd* shield = UIShieldVisitorWnd::Open(staticId, ip, chatId))
        connect(shield, &UIShieldVisitorWnd::S_ShieldVisitorFinished, this, &UIChatToolBarPanel::R_ShieldVisitorFinished);
}

void UIChatToolBarPanel::R_ShieldVisitorFinished(QString id, QString ip, QString type, QString expires,
                                                 QString note, QString chatId, int flag)
{
    // Noted before the signal goes out, so that a result arriving during the emit is already
    // recognised as this panel's own.
    m_pendingShields.insert(id);
    emit S_DoShieldVisitor(id, ip, type, expires, note, chatId, flag);
}

void UIChatToolBarPanel::R_DoShieldVisitorFinished(QString id, QString code, QString reason, QString)
{
    // Results for ids that this panel did not ask for are ignored. Taking the id out also means
    // one message per request: a repeated result for the same id finds nothing and stays silent.
    if (!m_pendingShields.remove(id))
        return;
    // "200" is the only code taken as success; with any other, code and reason are logged and the
    // agent sees just the reason.
    if (code == QLatin1String("200")) {
        ShowTip(QStringLiteral("您已屏蔽该访客。"));
        return;
    }
    LogHelper::GetInstance()->WriteErrorLog(QString::fromLatin1(kToolBarSource), __LINE__,
                                            QStringLiteral("block of %1 failed: %2 %3").arg(id, code, reason));
    ShowTip(QStringLiteral("屏蔽访客失败：%1").arg(reason));
}
