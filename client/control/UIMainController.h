#pragma once

#include "DataEnums.h"
#include "HeldEvents.h"
#include "UISingleton.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class BaseWnd;
class ToviraMainWnd;
class CommInfo;
class Im_Message;
class UICardInfo;
class UIChatInfo;
class UILockWnd;
class UIVisitorInfo;
class UIWaitVisitorInfo;

// Owns the main frame (built at the first login) and the edition window in its
// first tab, holds the screen-capture hot key, and carries out quit, presence
// and visibility requests.
class UIMainController : public QObject, public UISingleton<UIMainController>
{
    Q_OBJECT
public:
    UIMainController();

    void Init();
    BaseWnd* GetMainFrame() const;
    // The edition window for the frame's edition tab, made on the first call.
    QWidget* GetMainWnd(const QString& tabType, BaseWnd* frame);
    void ShowMainWnd();

    void RefreshAutoReplyState();
    void ReleaseHotKey();
    void SetUserState(EPRESENCESTATUS state);
    void SetOfflineState(bool offline);
    void NotifyOtherSettingChanged();

    // Events the framework and the conversation controller pass on.
    void CreateTempChat(UIChatInfo* info);
    void ReceiveChatCloseMsg(const QString& chatId, const QString& visitorId, const QString& closeType);
    void CreateTransferChat(UIChatInfo* info, const QString& messageData);
    void ShowColleagueList();
    void GetCompanyInfoEnd();
    void GetCurrentChatEnd();
    void GetVisitorColsEnd();
    void GetWaitQueueEnd();
    void AddWaitQueueInfo(UIWaitVisitorInfo* info);
    void RemoveWaitQueueInfoByVid(const QString& visitorId);
    void CustomerPresenceChanged(const QString& agentId, EPRESENCESTATUS newState, EPRESENCESTATUS oldState);
    void AddMonitorVisitorList();
    void AddVisitor(UIVisitorInfo* info);
    void SetVisitorStatus(const QString& visitorId, EVISITORSTATUS newState, EVISITORSTATUS oldState);
    void VMVisitorRemove(const QStringList& visitorIds);
    void VMVisitorTempRemove(const QStringList& visitorIds);
    void ReceiveMessage(const Im_Message& message);
    void GetMoreCountEnd(CommInfo* counts);
    void GetRebotResultEnd(const QList<CommInfo*>& results);
    void GetVisitorInfoResult(const QString& userId, UICardInfo* card);
    void GetCurrentChatRecordListResult(const QString& code, const QStringList& chatIds, const QString& body);
    void GetAIChatSizeFinished(const QString& body);
    void ReceiveAIMessage(const QString& visitorId, const QString& chatId, const QString& body);
    void Received_Im_AI_Robot_Message(const QString& chatId);
    void TransChatSent(const QString& viewId, const QString& agentId, int result);
    void UpdateChatCount();
    void UpdateQueueCount();
    void IncTodayVisitorNumber();
    void SetPresenceIcon(EPRESENCESTATUS state);
    // The agent's own presence where the contact tree reads it.
    void ShowOwnPresence(EPRESENCESTATUS state);

    QString UserId() const { return m_userId; }
    // Hands the logged-in agent's id (and name) to every model keyed by it,
    // creating those the edition did not create.
    static void GiveUserIdToModels(const QString& userId, const QString& name);
    int HotKeyId() const { return m_hotKeyId; }
    // Presence of the main frame for a login presence index.
    static EPRESENCESTATUS PresenceOfLoginState(int state);
    // The window becomes the edition page and takes the framework's events
    // (GetMainWnd builds it; frame may be null).
    void ConnectEditionWnd(ToviraMainWnd* wnd, BaseWnd* frame);
    // Takes the logged-in agent's id from the session and hands it on.
    void HandOutUserId();
    // The service's events pass through here: they wait while the main
    // window is being built.
    HeldEvents* Held() { return &m_held; }

public slots:
    void R_OnSetMainWndVisible(bool isShow);
    void R_DoMainWndQuit();
    void R_DoSetState(EPRESENCESTATUS state);

private:
    void BuildMainFrame();
    void BuildEditionPage();
    void PolishBuiltFrame();
    void ShowBuiltFrame();
    void BringFrameForward();
    void InitTabPages();
    void RelockIfLeftLocked();
    void RaiseRelock();

    QPointer<BaseWnd> m_mainFrame;
    QPointer<QWidget> m_mainWnd;
    // The edition window behind m_mainWnd, when one is built.
    QPointer<ToviraMainWnd> m_editionWnd;
    bool m_weakPasswordChecked = false;
    // The lock a start again by Corvane opened with, while it is up.
    QPointer<UILockWnd> m_relock;
    bool m_frameShown = false;
    // The frame came forward in this turn of the event loop.
    bool m_frameForwardThisTurn = false;
    // Told before the edition window was there.
    std::optional<bool> m_offline;
    HeldEvents m_held;
    QString m_userId;
    int m_hotKeyId;
};
