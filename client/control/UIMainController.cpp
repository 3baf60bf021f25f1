#include "UIMainController.h"
#include "UIOwnedWindows.h"

#include "BaseWnd.h"
#include "UILaterTurns.h"
#include "UIWebView.h"
#include "ClientExit.h"
#include "CTabItemInfo.h"
#include "CommonSignalController.h"
#include "GToviraFramework.h"
#include "DbUiColleagueService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "IGlobalHotKey.h"
#include "IProtocolAgent.h"
#include "IUIController.h"
#include "SessionService.h"
#include "UIChatRecordModel.h"
#include "UIChatTreeModel.h"
#include "UICommonDataModel.h"
#include "UIContactTreeModel.h"
#include "UIWSChatRecordModel.h"
#include "UIWSChatTreeModel.h"
#include "UIWSMonitorChatRecordModel.h"
#include "UIWSMonitorChatTableModel.h"
#include "UIWSRecentChatTreeModel.h"
#include "UIWSMonitorVisitorTableModel.h"
#include "UICompanyInfoModel.h"
#include "UILoginData.h"
#include "Im_Message.h"
#include "DbUiSystemConfigService.h"
#include "LockStateFile.h"
#include "UILockWnd.h"
#include "MedicalMainWnd.h"
#include "MerchantsEditionMainWnd.h"
#include "UICommUtilsHelper.h"
#include "UIUserInfo.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

namespace {
// Stands for the global atom "tovirascreen": a fixed id in the atom range.
int ScreenHotKeyId()
{
    return 0xC000 + int(qHash(QStringLiteral("tovirascreen")) % 0x3FFF);
}

// The hidden frame's backing store is readied (and the frame drawn into it) in
// this many turns.
constexpr int kStoreParts = 12;
} // namespace

UIMainController::UIMainController()
    : m_hotKeyId(ScreenHotKeyId())
{
}

void UIMainController::Init()
{
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(bus, &CommonSignalController::S_OnSetMainWndVisible, this, &UIMainController::R_OnSetMainWndVisible);
    connect(bus, &CommonSignalController::S_DoSetState, this, &UIMainController::R_DoSetState);
    connect(bus, &CommonSignalController::S_DoQuit, this, &UIMainController::R_DoMainWndQuit);
}

EPRESENCESTATUS UIMainController::PresenceOfLoginState(int state)
{
    switch (state) {
    case 1:
        return E_PRESENCE_BUSY;
    case 2:
        return E_PRESENCE_LEAVE;
    default:
        return E_PRESENCE_ONLINE;
    }
}

QWidget* UIMainController::GetMainWnd(const QString& tabType, BaseWnd* frame)
{
    Q_UNUSED(tabType)
    if (m_mainWnd)
        return m_mainWnd;
    const int edition = UISingleton<GToviraFramework>::GetInstance()->GetEdition();
    // Made inside the frame: moving the finished window there would style all of it again.
    QWidget* parent = frame ? frame->ContentPanel() : nullptr;
    if (edition == 4) {
        auto* wnd = new MerchantsEditionMainWnd(parent);
        wnd->SetTipFunction(&UICommUtilsHelper::ShowMessageTip);
        wnd->SetCornerTipFunction(&UICommUtilsHelper::ShowCornerMessageTip);
        if (frame)
            connect(wnd, &MerchantsEditionMainWnd::S_BubbleTipShowMessage, frame, &BaseWnd::R_BubbleTipShowMessage);
        ConnectEditionWnd(wnd, frame);
        return m_mainWnd;
    }
    auto* wnd = new MedicalMainWnd(parent, MedicalMainWnd::ChatTabBuild::OnNextTurn);
    wnd->SetEdition(edition);
    wnd->SetTipFunctions(&UICommUtilsHelper::ShowMessageTip, &UICommUtilsHelper::ShowCornerMessageTip);
    if (frame)
        connect(wnd, &MedicalMainWnd::S_BubbleTipShowMessage, frame, &BaseWnd::R_BubbleTipShowMessage);
    ConnectEditionWnd(wnd, frame);
    return m_mainWnd;
}

void UIMainController::ConnectEditionWnd(ToviraMainWnd* wnd, BaseWnd* frame)
{
    m_editionWnd = wnd;
    m_mainWnd = wnd;
    if (!frame)
        return;
    connect(wnd, &ToviraMainWnd::S_OpenMainwnd, frame, [this] { BringFrameForward(); });
    connect(wnd, &ToviraMainWnd::S_Closed, frame, &QWidget::close);
    connect(frame, &BaseWnd::S_ActivateShortcut, wnd, &ToviraMainWnd::R_ActivateShortcut);
}

void UIMainController::HandOutUserId()
{
    UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    if (!user)
        return;
    m_userId = user->UserId();
    GiveUserIdToModels(m_userId, user->GetDisplayName());
}

void UIMainController::GiveUserIdToModels(const QString& userId, const QString& name)
{
    UIContactTreeModel::GetInstance()->SetUserId(userId);
    UIChatTreeModel::GetInstance()->SetUserId(userId);
    UIChatRecordModel::GetInstance()->SetUserId(userId);
    UIChatRecordModel::GetInstance()->SetUserName(name);
    UIWSChatRecordModel::GetInstance()->SetUserId(userId);
    UIWSChatRecordModel::GetInstance()->SetUserName(name);
    UIWSChatTreeModel::GetInstance()->SetUserId(userId);
    UIWSRecentChatTreeModel::GetInstance()->SetUserId(userId);
    UISingleton<IUIController>::GetInstance()->SetUserId(userId);
    UIWSMonitorChatRecordModel::GetInstance()->SetUserId(userId);
    if (UISingleton<GToviraFramework>::GetInstance()->GetEdition() == 4)
        UIWSMonitorChatTableModel::GetInstance()->SetUserId(userId);
}

void UIMainController::ShowMainWnd()
{
    HandOutUserId();
    if (UISingleton<GToviraFramework>::GetInstance()->GetEdition() == 4) {
        UIWSMonitorVisitorTableModel::GetInstance()->InitFilterSetting();
        UIWSMonitorChatTableModel::GetInstance()->InitFilterSetting();
        UICompanyInfoModel::GetInstance()->InitCompanyInfo();
    }
    UISingleton<IUIController>::GetInstance()->SendLoginInfo();
    UISingleton<IUIController>::GetInstance()->SendWxAdaptStatusRequest();
    QApplication::setQuitOnLastWindowClosed(false);
    RelockIfLeftLocked();
    if (m_mainFrame) {
        ShowBuiltFrame();
        return;
    }
    // The frame is made on this turn, its edition page on the next, then it
    // is styled a part a turn, laid out and shown, so no turn holds the event
    // loop for more than one of them; its web pages come on the turns after. The
    // service's events wait until the page is in.
    m_held.Hold();
    UIWebView::PutOffViews(true);
    BuildMainFrame();
    UIWebView::PutOffViews(false);
    m_mainFrame->SetDeleteOnClose(false);
    // Each widget made asked to be styled in the same pass of posted events,
    // right after this turn: the frame's own turn does it instead.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    UILaterTurns* turns = UILaterTurns::GetInstance();
    turns->PostNext(m_mainFrame, [this] { ShowBuiltFrame(); });
    for (int part = kStoreParts - 1; part >= 0; --part)
        turns->PostNext(m_mainFrame, [this, part] { m_mainFrame->PrepareMaximizedStore(part, kStoreParts); });
    turns->PostNext(m_mainFrame, [this] { m_mainFrame->PrepareMaximizedShow(); });
    turns->PostNext(m_mainFrame, [this] { PolishBuiltFrame(); });
    turns->PostNext(this, [this] { BuildEditionPage(); });
}

// The frame was styled while it was built, before its page was in it: the
// page is styled apart, a part a turn, before the frame shows.
void UIMainController::PolishBuiltFrame()
{
    UILaterTurns::GetInstance()->PostPolishNext(m_mainFrame);
}

void UIMainController::BringFrameForward()
{
    // Before its first show the frame is still being styled a part a turn:
    // showing it now would style the rest and lay it out at its normal size
    // in one turn. It comes up, maximised and in front, on its own turn.
    if (!m_mainFrame || !m_frameShown)
        return;
    // Once a turn: a burst of new chats played in one turn asked the X server
    // for the windows' order and restacked them once per chat.
    if (m_frameForwardThisTurn)
        return;
    m_frameForwardThisTurn = true;
    QMetaObject::invokeMethod(this, [this] { m_frameForwardThisTurn = false; }, Qt::QueuedConnection);
    m_mainFrame->slotShowWnd();
}

void UIMainController::ShowBuiltFrame()
{
    if (!m_mainFrame)
        return;
    m_frameShown = true;
    m_mainFrame->SetDeleteOnClose(false);
    m_mainFrame->ShowMaximizedInScreen();
    RaiseRelock();
    if (m_editionWnd && !m_weakPasswordChecked) {
        m_weakPasswordChecked = true;
        // After the frame is up, so the prompt has a window behind it; after
        // the unlock when the desk came back locked.
        QPointer<ToviraMainWnd> wnd = m_editionWnd;
        const auto check = [wnd] {
            if (wnd)
                wnd->CheckWeakPassword();
        };
        if (m_relock)
            connect(m_relock, &QObject::destroyed, this, check);
        else
            QTimer::singleShot(0, this, check);
    }
}

void UIMainController::RelockIfLeftLocked()
{
    // A lock already up belongs to this run (a login again after a lost
    // connection): it stays as it is.
    if (UILockWnd::AnyLocked())
        return;
    const bool restart = DbUiService::GetInstance()->SystemConfigService()->RetryLoginTag();
    if (!LockStateFile::LocksAtLogin(LockStateFile::CurrentAccount(), restart))
        return;
    // Up before the frame is built: application modal, it holds the frame
    // from its first show.
    m_relock = ToviraMainWnd::ShowLockWnd(&UICommUtilsHelper::ShowMessageTip);
}

void UIMainController::RaiseRelock()
{
    if (!m_relock || !m_relock->windowHandle() || m_relock->windowHandle()->transientParent())
        return;
    // Shown before the frame was there, the lock names no window and the
    // frame came up over it. It goes (still locked, so the record stays),
    // and a new lock shown on this turn is one of the frame's own windows,
    // placed over it, lifted with it and given the keyboard.
    delete m_relock.data();
    m_relock = ToviraMainWnd::ShowLockWnd(&UICommUtilsHelper::ShowMessageTip);
    m_relock->activateWindow();
}

void UIMainController::BuildMainFrame()
{
    m_mainFrame = new BaseWnd(nullptr);
    m_frameShown = false;
    // The client's dialogs and pop-ups name the frame as their parent window.
    UIOwnedWindows::Adopt(m_mainFrame);
    IGlobalHotKey::Instance().Register(m_mainFrame, m_hotKeyId, IGlobalHotKey::ModControl | IGlobalHotKey::ModAlt,
                                       quint32('X'));
    connect(m_mainFrame, &BaseWnd::S_DoQuit, this, &UIMainController::R_DoMainWndQuit);
    // Editions 1 to 3 show the header band and the status bar; edition 4 keeps them hidden.
    if (UISingleton<GToviraFramework>::GetInstance()->GetEdition() != 4) {
        m_mainFrame->FillStatusBar();
        m_mainFrame->InitMenuButtons();
    }
    m_mainFrame->CreateTrayIcon(true);

    // The login window's record carries the presence chosen at login.
    UILoginData* login = DbUiService::GetInstance()->UserInfoService()->LoginData();
    if (!login)
        login = SessionService::GetInstance()->LoginData();
    SetPresenceIcon(PresenceOfLoginState(login ? login->UserState() : 0));
    RefreshAutoReplyState();
    m_mainFrame->SetTitle(UISingleton<IUIController>::GetInstance()->GetConfigValue(
        QStringLiteral("maintitle"), QStringLiteral("Tovira智能在线客服系统")));
}

void UIMainController::BuildEditionPage()
{
    // Played on the turns after the page's own later parts, which the page
    // puts in front of the queue as it is made.
    m_held.Release();
    if (m_mainFrame) {
        UIWebView::PutOffViews(true);
        InitTabPages();
        UIWebView::PutOffViews(false);
        QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
        if (m_editionWnd && m_offline)
            m_editionWnd->SetDisconnectState(*m_offline);
    }
}

void UIMainController::InitTabPages()
{
    UICommonDataModel* model = UISingleton<UICommonDataModel>::GetInstance();
    QList<CTabItemInfo*> tabs = model->GetTabInfoList();
    m_mainFrame->InitTabPages(tabs, [this](const QString& type) { return GetMainWnd(type, m_mainFrame); });
    model->FreeTabInfoList(&tabs);
    // A login answer that names no edition tab still gets the edition page.
    if (!m_mainWnd)
        m_mainFrame->AddContentPage(GetMainWnd(QStringLiteral("vexil"), m_mainFrame), true);
}

void UIMainController::RefreshAutoReplyState()
{
    if (!m_mainFrame)
        return;
    const QString value = UISingleton<IUIController>::GetInstance()->GetConfigValue(QStringLiteral("isautoreply"),
                                                                       QStringLiteral("0"));
    m_mainFrame->SetRobotState(value == QLatin1String("1"));
}

void UIMainController::ReleaseHotKey()
{
    if (m_mainFrame)
        IGlobalHotKey::Instance().Unregister(m_mainFrame, m_hotKeyId);
}

void UIMainController::R_DoMainWndQuit()
{
    ReleaseHotKey();
    ClientExit::Exit(0);
}

void UIMainController::R_DoSetState(EPRESENCESTATUS state)
{
    SetUserState(state);
}

void UIMainController::SetUserState(EPRESENCESTATUS state)
{
    IProtocolAgent::GetInstance()->SetUserState(state);
}

void UIMainController::R_OnSetMainWndVisible(bool isShow)
{
    if (m_mainFrame)
        m_mainFrame->setVisible(isShow);
}

void UIMainController::SetOfflineState(bool offline)
{
    if (m_mainFrame && UISingleton<GToviraFramework>::GetInstance()->GetEdition() != 4)
        m_mainFrame->SetDisconnectState(offline);
    if (m_editionWnd)
        m_editionWnd->SetDisconnectState(offline);
    else
        m_offline = offline;
}

void UIMainController::NotifyOtherSettingChanged()
{
    if (m_editionWnd)
        m_editionWnd->OtherSettingChanged();
    RefreshAutoReplyState();
}

void UIMainController::CreateTempChat(UIChatInfo* info)
{
    UpdateChatCount();
    if (m_editionWnd)
        m_editionWnd->CreateTempChat(info);
}

void UIMainController::ReceiveChatCloseMsg(const QString& chatId, const QString& visitorId, const QString& closeType)
{
    UpdateChatCount();
    if (m_editionWnd)
        m_editionWnd->ReceiveChatCloseMsg(chatId, visitorId, closeType);
}

void UIMainController::CreateTransferChat(UIChatInfo* info, const QString& messageData)
{
    if (m_editionWnd)
        m_editionWnd->CreateTransferChat(info, messageData);
}

void UIMainController::ShowColleagueList()
{
    if (m_editionWnd)
        m_editionWnd->ShowColleagueList();
}

void UIMainController::GetCompanyInfoEnd()
{
    if (m_mainFrame)
        m_mainFrame->UpdateTodayVisitorNumber();
    if (m_editionWnd)
        m_editionWnd->GetCompanyInfoEnd();
}

void UIMainController::GetCurrentChatEnd()
{
    UpdateChatCount();
    if (m_editionWnd)
        m_editionWnd->GetCurrentChatEnd();
}

void UIMainController::GetVisitorColsEnd()
{
    if (m_editionWnd)
        m_editionWnd->GetVisitorColsEnd();
}

void UIMainController::GetWaitQueueEnd()
{
    UpdateQueueCount();
    if (m_editionWnd)
        m_editionWnd->GetWaitQueueEnd();
}

void UIMainController::AddWaitQueueInfo(UIWaitVisitorInfo* info)
{
    UpdateQueueCount();
    if (m_editionWnd)
        m_editionWnd->AddWaitQueueInfo(info);
}

void UIMainController::RemoveWaitQueueInfoByVid(const QString& visitorId)
{
    UpdateQueueCount();
    if (m_editionWnd)
        m_editionWnd->RemoveWaitQueueInfoByVid(visitorId);
}

void UIMainController::CustomerPresenceChanged(const QString& agentId, EPRESENCESTATUS newState,
                                               EPRESENCESTATUS oldState)
{
    if (m_editionWnd)
        m_editionWnd->CustomerPresenceChanged(agentId, newState, oldState);
}

void UIMainController::AddMonitorVisitorList()
{
    IncTodayVisitorNumber();
    if (m_editionWnd)
        m_editionWnd->AddMonitorVisitorList();
}

void UIMainController::AddVisitor(UIVisitorInfo* info)
{
    IncTodayVisitorNumber();
    if (m_editionWnd)
        m_editionWnd->AddVisitor(info);
}

void UIMainController::SetVisitorStatus(const QString& visitorId, EVISITORSTATUS newState, EVISITORSTATUS oldState)
{
    IncTodayVisitorNumber();
    if (m_editionWnd)
        m_editionWnd->SetVisitorStatus(visitorId, newState, oldState);
}

void UIMainController::VMVisitorRemove(const QStringList& visitorIds)
{
    IncTodayVisitorNumber();
    if (m_editionWnd)
        m_editionWnd->VMVisitorRemove(visitorIds);
}

void UIMainController::VMVisitorTempRemove(const QStringList& visitorIds)
{
    IncTodayVisitorNumber();
    if (m_editionWnd)
        m_editionWnd->VMVisitorTempRemove(visitorIds);
}

void UIMainController::ReceiveMessage(const Im_Message& message)
{
    // Any message from the server means the connection is back.
    if (m_mainFrame)
        m_mainFrame->HideDisconnectTip();
    if (m_editionWnd) {
        Im_Message copy(message);
        m_editionWnd->ReceiveMessage(&copy);
    }
}

void UIMainController::GetMoreCountEnd(CommInfo* counts)
{
    if (m_editionWnd)
        m_editionWnd->GetMoreCountEnd(counts);
}

void UIMainController::GetRebotResultEnd(const QList<CommInfo*>& results)
{
    if (m_editionWnd)
        m_editionWnd->GetRebotResultEnd(results);
}

void UIMainController::GetVisitorInfoResult(const QString& userId, UICardInfo* card)
{
    if (m_editionWnd)
        m_editionWnd->GetVisitorInfoResult(userId, card);
}

void UIMainController::GetCurrentChatRecordListResult(const QString&, const QStringList&, const QString&) {}

void UIMainController::GetAIChatSizeFinished(const QString& body)
{
    if (m_editionWnd)
        m_editionWnd->GetAIChatSizeFinished(body);
}

void UIMainController::ReceiveAIMessage(const QString&, const QString&, const QString&) {}

void UIMainController::Received_Im_AI_Robot_Message(const QString& chatId)
{
    if (m_editionWnd)
        m_editionWnd->Received_Im_AI_Robot_Message(chatId);
}

void UIMainController::TransChatSent(const QString& viewId, const QString& agentId, int result)
{
    if (m_editionWnd)
        m_editionWnd->TransChatSent(viewId, agentId, result);
}

void UIMainController::UpdateChatCount()
{
    if (m_mainFrame)
        m_mainFrame->UpdateChatCount();
}

void UIMainController::UpdateQueueCount()
{
    if (m_mainFrame)
        m_mainFrame->UpdateQueueCount();
}

// Every visitor event counts one visit, removals included.
void UIMainController::IncTodayVisitorNumber()
{
    if (m_mainFrame)
        m_mainFrame->IncTodayVisitorNumber();
}

void UIMainController::SetPresenceIcon(EPRESENCESTATUS state)
{
    if (m_mainFrame)
        m_mainFrame->SetPresenceIcon(state);
    ShowOwnPresence(state);
}

void UIMainController::ShowOwnPresence(EPRESENCESTATUS state)
{
    // The colleague list does not carry the agent; the agent's own entry
    // under the watched chats reads its state from the same store.
    if (m_userId.isEmpty())
        return;
    DbUiColleagueService* colleagues = DbUiService::GetInstance()->ColleagueService();
    const EPRESENCESTATUS old = colleagues->GetPresenceStatusByID(m_userId);
    if (old == state)
        return;
    colleagues->SetPresenceStatus(m_userId, state);
    UIContactTreeModel::GetInstance()->OwnPresenceChanged(old, state);
}

BaseWnd* UIMainController::GetMainFrame() const
{
    return m_mainFrame;
}
