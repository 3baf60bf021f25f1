#pragma once

#include "ClientEnums.h"
#include "DataEnums.h"
#include "IUIObserverImp.h"
#include "UIChatOnShow.h"

#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class MChatItemData;
class QMenu;
class UIEmotionWnd;
class fullScreenWidget;

namespace Ui {
class UIChatToolBarPanel;
}

// The tool buttons above a chat's input box. They act on the chat item the
// tool-bar model made current; each click checks that item itself and acts,
// shows a short tip or does nothing. Actions leave through the signal bus.
class UIChatToolBarPanel : public QWidget, public IUIObserverImp
{
    Q_OBJECT

public:
    explicit UIChatToolBarPanel(QWidget* parent = nullptr);
    ~UIChatToolBarPanel() override;

    void SetTabType(int type);
    void SetHistoryBtnVisible(bool visible);

    void UpdateObject(QString type, QObject* info) override;

    MChatItemData* GetCurrentChatItem() const { return m_currentChatItem; }
    fullScreenWidget* ScreenWidget() const { return m_screenWidget; }
    QMenu* ScreenMenu() const { return m_screenMenu; }
    QString ScreenShotFile() const { return m_screenShotFile; }

    // Whether the item may be sent files, pictures and screenshots.
    static bool CanSendFile(const MChatItemData* item);
    // The chat on show is still that chat, and it takes files.
    bool MaySendTo(const UIChatOnShow& chat) const;

signals:
    void setPixmap(QPixmap pixmap);
    void S_OnInviteEvaluationBtnClick(QString chatId, QString vid);
    void S_OnSetMainWndVisible(bool isShow);
    void S_OnCopyAllByVid(QString vid);
    void S_OnFontBtnClicked(bool isDown);
    void S_OnTransferChat(QString vid, QString userid, bool hasHistory, QString summary);
    void S_OnSendFile(MChatItemData* dataObj, QString fileName, EMESSAGETYPE msgType);
    void S_DoShieldVisitor(QString id, QString ip, QString type, QString expires, QString note, QString chatId,
                           int flag);
    void S_OnSelectFace(QString tagName);
    void S_OnHistoryBtnClicked(MChatItemData* dataObj, bool isDwon);

public slots:
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);
    void R_FinishPixmap(QPixmap pixmap);
    void R_HideScreenWnd();
    void R_ResultOK(bool isOk);
    void R_TransferChat(QString vid, QString userid, bool hasHistory, QString summary);
    void R_ShieldVisitorFinished(QString id, QString ip, QString type, QString expires, QString note,
                                 QString chatId, int flag);
    void R_SelectFace(QString key);
    void R_SummaryResult(bool isOk);

private slots:
    void R_OnFontBtnClick();
    void R_OnEmotionBtnClick();
    void R_OnPictureBtnClick();
    void R_OnSendFileBtnClick();
    void R_OnScreenShotBtnClick();
    void R_OnScreenShotMenuClick();
    void R_MoveOnMenuButton(bool isOn);
    void R_OnScreenMenuClicked();
    void R_OnChatSummaryBtnBtnClick();
    void R_OnInviteEvaluationBtnClick();
    void R_OnTransferBtnClick();
    void R_OnShieldVisitorBtnClick();
    void R_OnCopyBtnClick();
    void R_OnHistoryBtnClick();
    void R_DoShieldVisitorFinished(QString id, QString code, QString reason, QString body);

private:
    void InitConnect();
    void ConnectToBus();
    void BuildScreenShotMenu();
    void SetCurrentChatItem(MChatItemData* item);
    void SendChosenFile(const QString& filter, EMESSAGETYPE type);
    void StartScreenShot();
    bool HidesWindowForScreenShot() const;
    void SendScreenShot();
    void TransferChatItem(MChatItemData* item);
    void ShowTransferWnd(const QString& vid);
    void ShowShieldVisitorWnd(const QString& staticId, const QString& chatId, const QString& ip);
    void ShowSummaryWnd(const QString& chatId);
    static void ShowTip(const QString& text);

    Ui::UIChatToolBarPanel* m_ui;
    QPointer<fullScreenWidget> m_screenWidget;
    QPointer<UIEmotionWnd> m_emotionWnd;
    MChatItemData* m_currentChatItem = nullptr;
    // The chat on show when the capture began: the screenshot goes there or nowhere.
    UIChatOnShow m_captureChat;
    QString m_userId;
    QPointer<QMenu> m_screenMenu;
    QString m_screenShotFile;
    // Visitors whose block waits for the service's answer.
    QSet<QString> m_pendingShields;
};
