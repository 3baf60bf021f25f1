#pragma once

#include "IUIPageHost.h"
#include "UISingleton.h"

#include "CommInfo.h"
#include "DataEnums.h"
#include "Im_Message.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class BaseWnd;
class QWidget;
class IDumpTool;

// Loads the crash-dump library and looks up its two entry points; false when
// the library or an entry point is missing.
bool LoadDumpTool();

// The client's start-up and the hub through which protocol and data events
// enter the client.
class GToviraFramework : public QObject, public UISingleton<GToviraFramework>, public IUIPageHost
{
    Q_OBJECT

public:
    // One step of an edition's model set: the model's name and what creates
    // and initialises it.
    struct ModelStep
    {
        QString name;
        std::function<void()> init;
    };

    GToviraFramework();

    // The whole start-up, once, from main; ends with the login window shown.
    void Init();

    int GetEdition() const { return m_edition; }

    // Address of one of the client's web pages, local or served; empty for an
    // unknown page name.
    QString GetHtmlPagePath(const QString& page) override;
    // The same from given values; isLoc and apiUrl are asked only for the
    // pages that need them.
    static QString HtmlPagePath(const QString& page, int edition, const QString& htmlDir,
                                const std::function<QString()>& isLoc, const std::function<QString()>& apiUrl);
    // Edition 4 keeps the vertical scroll bar of its web views off.
    void SetWebViewScrollBar(QWidget* view) override;
    void OpenWebWindow(const QString& url) override;

    // Start-up steps.
    static int ParseEdition(const QString& value);
    static QString ApplicationNameOfEdition(int edition);
    void SetApplicationNameByEdition(int edition);
    // The model set of an edition, in creation order.
    static QList<ModelStep> ModelSteps(int edition);
    static void RunModelSteps(const QList<ModelStep>& steps);
    void InitModels(int edition);
    void InitDump();
    void InitStyle();
    void LoadStyleSheet();
    void InitProtocolAgent();

private slots:
    // Protocol events.
    void R_ForceLogout();
    void R_ParseGetCurrentChatList();
    void R_UploadFileEnd(QString fileType, EUSERTYPE userType, QString fileName, QString msgTo,
                         EMESSAGETYPE msgType);
    void R_NotifyPopMessage(CommInfo attr, CommInfo ex);
    void R_CreateTempChat(UIChatInfo chat);
    void R_ReceiveChatCloseMsg(QString chatId, QString vid, QString closeType);
    void R_CreateTransferChat(UIChatInfo chat, QString msgData);
    void R_ShowColleagueList();
    void R_SetCommonWordinfo(QString id);
    void R_GetCompanyInfoEnd();
    void R_GetCurrentChatEnd();
    void R_GetCurrentChatRecordFinished(QString code, QString reason, QString body, QString chatId);
    void R_GetLeaveWordEnd(QString count);
    void R_GetMoreCountEnd(CommInfo moreCount);
    void R_GetNoticeEnd(QList<CommInfo*> notices);
    void R_GetRebotResultEnd(QList<CommInfo*> answers);
    void R_GetVisitorColsEnd();
    void R_GetVisitorInfoResult(QString userId, UICardInfo card);
    void R_GetWaitQueueEnd();
    void R_AddWaitQueueInfo(UIWaitVisitorInfo entry);
    void R_RemoveWaitQueueInfoByVid(QString fromId);
    void R_CustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus, EPRESENCESTATUS oldStatus);
    void R_AddMonitorVisitorList();
    void R_SetVisitorStatus(QString vid, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus);
    void R_VMVisitorRemove(QStringList vids);
    void R_ReceiveMessage(Im_Message message);
    void R_GetAIChatSizeFinished(QString code, QString reason, QString body);
    void R_NotifyLeaveMessage(CommInfo attr, CommInfo ex);
    void R_NotifyFreePhoneMessage(CommInfo attr, CommInfo ex);
    void R_OnGetAISizeTimer();
    void R_HeartPaceTimeOut();
    void R_VMVisitorTempRemove(QStringList vids);
    void R_ReceiveAIMessage(QString vid, QString chatId, QString body);
    void R_AddTagFinished(QString id, QString uuid);
    void R_Received_Im_AI_Robot_Message(QString chatId);
    void R_Received_KeepAlive_State(EPRESENCESTATUS state);
    void R_GetCurrentChatRecordListResult(QString code, QString reason, QString body, QString chatIdList);
    // Data-library events.
    void R_AddChat(UIChatInfo info);
    void R_UpdateChat(UIChatInfo info);
    void R_DelChat(QString chatId, QString customerID);
    void R_AddVisitor(UIVisitorInfo info);
    void R_UpdateVisitor(UIVisitorInfo info);
    void R_DelVisitor(QString uid);
    // Session and personal settings.
    void R_LoginStateChanged(ELOGINSTATUS oldStatus, ELOGINSTATUS newStatus);
    void R_ChatSettingChanged();
    void R_OpenSettingWindow(QString key);
    void R_ShowPersonalSetting();
    void R_OtherSettingChanged();
    void R_MessageTipSettingChanged();

private:
    void ConnectSessionAndSettings();
    void ShowLoginWnd();
    // The program's command line, or the values Corvane's restart handed over.
    static QStringList LoginArguments();

    int m_edition = 3;
};
