#pragma once

#include "DataEnums.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CommInfo;
class UICardInfo;
class UIChatInfo;
class UILockWnd;
class UIVisitorInfo;
class UIWaitVisitorInfo;

namespace Ui {
class ToviraMainWnd;
}

// The edition main window base: the main controller hands protocol and
// framework events to whichever edition window runs through these operations.
class ToviraMainWnd : public QWidget
{
    Q_OBJECT
public:
    // Shows a tip (title, text); the window is given the client's helpers.
    using TipFunction = std::function<void(const QString&, const QString&)>;

    explicit ToviraMainWnd(QWidget* parent = nullptr);
    ~ToviraMainWnd() override;

    virtual void GetCompanyInfoEnd() = 0;
    virtual void BeforeQuit() = 0;
    virtual void SetDisconnectState(bool disconnected) = 0;
    virtual void GetMoreCountEnd(CommInfo* counts) = 0;
    virtual void GetWaitQueueEnd() = 0;
    virtual void ShowColleagueList() = 0;
    virtual void GetCurrentChatEnd() {}
    virtual void GetVisitorColsEnd() {}
    virtual void GetCurrentChatRecordListResult(QString code, QString reason, QString body);
    virtual void AddMonitorVisitorList() {}
    virtual void TransChatSent(QString id, QString agentId, int kind);
    virtual void ReceiveMessage(CommInfo* message);
    virtual void VMVisitorTempRemove(QStringList visitorIds);
    virtual void VMVisitorRemove(QStringList visitorIds);
    virtual void GetRebotResultEnd(QList<CommInfo*> answers);
    virtual void OtherSettingChanged() {}
    virtual void ReceiveChatCloseMsg(QString chatId, QString visitorId, QString closeType);
    virtual void CreateTransferChat(UIChatInfo* chat, QString value);
    virtual void CreateTempChat(UIChatInfo* chat);
    virtual void CustomerPresenceChanged(QString agentId, EPRESENCESTATUS newState, EPRESENCESTATUS oldState);
    virtual void AddWaitQueueInfo(UIWaitVisitorInfo* visitor);
    virtual void RemoveWaitQueueInfoByVid(QString visitorId);
    virtual void GetVisitorInfoResult(QString userId, UICardInfo* card);
    virtual void AddVisitor(UIVisitorInfo* visitor);
    virtual void SetVisitorStatus(QString visitorId, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus);
    virtual void GetAIChatSizeFinished(QString body);
    virtual void ReceiveAIMessage(QString kind, QString visitorId, QString chatId, QString body);
    virtual void Received_Im_AI_Robot_Message(QString chatId);
    virtual void CheckWeakPassword() {}

    // Masks every mobile number in the text when the agent's settings hide them.
    static QString HideMobileNumber(const QString& text);
    // Opens the service page of the kind (EURITYPE) in its web-page window.
    virtual void ShowWebPageByType(int type);
    // A new lock window, deleted when closed; tip shows what it refuses. The
    // lock is recorded for the logged-in account until it is unlocked.
    static UILockWnd* ShowLockWnd(const TipFunction& tip);

signals:
    void S_OpenMainwnd();
    void setPixmap(QPixmap pixmap);
    void S_Closed();

public slots:
    virtual void R_ActivateShortcut(quint32 keyCode, quint32 modifier);

private:
    Ui::ToviraMainWnd* m_ui;
};
