#pragma once

#include "SendKeyTracker.h"
#include "ToviraMainWnd.h"
#include "UIChatOnShow.h"
#include "UIObserverRelay.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class MChatItemData;
class MCommonWordData;
class MContactItemData;
class QAbstractButton;
class QAction;
class QListWidgetItem;
class QMenu;
class QTimer;
class UIEditionNotifier;
class SwitchButton;
class UIMenuButton;
class fullScreenWidget;

namespace Ui {
class MedicalCardTab;
class MedicalChatTab;
class MedicalFontPanel;
class MedicalMainWnd;
class MedicalPhraseTab;
class MedicalSendArea;
}

// The main content window of editions 1 to 3: contacts, open chats, the
// selected chat's transcript and send box, phrases, robot answers and cards.
class MedicalMainWnd : public ToviraMainWnd
{
    Q_OBJECT
public:
    // OnNextTurn: the chat tab (transcript and send area) is made on a later
    // turn of the window work, or at once when something needs it before.
    enum class ChatTabBuild { AtOnce, OnNextTurn };
    explicit MedicalMainWnd(QWidget* parent = nullptr, ChatTabBuild chatTabBuild = ChatTabBuild::AtOnce);
    ~MedicalMainWnd() override;

    Ui::MedicalMainWnd* Form() const { return ui; }

    // How the window tells the agent something: the main controller hands in
    // the pop-up helpers' centred tip and corner tip when it builds the window.
    void SetTipFunctions(TipFunction tip, TipFunction cornerTip);
    // Decides what a double click on a phrase does.
    void SetEdition(int edition) { m_edition = edition; }

    // Edition window operations.
    void GetCompanyInfoEnd() override;
    void BeforeQuit() override {}
    void SetDisconnectState(bool disconnected) override;
    void GetMoreCountEnd(CommInfo* counts) override;
    void GetWaitQueueEnd() override;
    void ShowColleagueList() override;
    void ReceiveMessage(CommInfo* message) override;
    void GetRebotResultEnd(QList<CommInfo*> answers) override;
    void OtherSettingChanged() override;
    void CreateTransferChat(UIChatInfo* chat, QString value) override;
    void CreateTempChat(UIChatInfo* chat) override;
    void AddWaitQueueInfo(UIWaitVisitorInfo* visitor) override;
    void RemoveWaitQueueInfoByVid(QString visitorId) override;
    void AddVisitor(UIVisitorInfo* visitor) override;
    void CheckWeakPassword() override;
    void TransChatSent(QString visitorId, QString agentId, int kind) override;

    // Sends a text to the selected chat. A text the chat cannot take stays
    // where it was, with a tip; clearBox empties the box after a send.
    bool SendText(const QString& text, bool clearBox);
    MChatItemData* GetCurrentChatItem() const;
    static bool CanSendToChatItem(const MChatItemData* item);
    static QString GetSendType();
    // The personal menu's phrase window, new and shown on its own.
    void ShowCommonWordSettingWnd();
    static void OpenUrlInBrowser(const QString& address);
    void ShowTip(const QString& key);
    int QueueTimerCount() const;
    bool IsFlashing() const;
    QString CurrentChatUserId() const { return m_curChatUserId; }

signals:
    void S_BubbleTipShowMessage(QString title, QString message);

public slots:
    void R_ActivateShortcut(quint32 keyCode, quint32 modifier) override;
    void R_ChatNumberChanged(QString value);
    void R_OnSelectedChatItemData(MChatItemData* obj);
    void R_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void R_SendAutoRobotReplyMessage(MChatItemData* objData, QString message, bool isJoin, QString actionId);
    void R_OnCommonWordListItemClick(MCommonWordData* data);
    void R_OnCommonWordListItemDoubleClick(MCommonWordData* data);
    void R_OnCommonWordTreeItemClick(MCommonWordData* data);
    void R_OnCommonWordTreeItemDoubleClick(MCommonWordData* data);
    void R_OnCommonTreeMenuClick(QString command, MContactItemData* node);
    void R_CustomSelectIndexChanged(int index);
    void R_OnSearchTextChanged(const QString& text);
    void R_OnRebotCheckedClick();
    void R_RebotItemClicked(QListWidgetItem* item);
    void R_OnJoinInBtnClick();
    void R_OnCommitQuestionBtnClick();
    void R_CommitQuestion(QString question, QString answer);
    void R_OnExtendClicked(QString key);
    void R_OnSendBtnClick();
    void R_OnSendBtnMenuClick();
    void R_MoveOnSendMenuButton(bool isOn);
    void R_MoveOnMenuButton(bool isOn);
    void R_OnEmotionBtnClick();
    void R_SelectFace(QString key);
    void R_OnSendFileBtnClick();
    void R_OnScreenShotBtnClick();
    void R_OnScreenShotMenuClick();
    void R_OnScreenMenuClicked();
    void DoScreen();
    void R_FinishPixmap(QPixmap pixmap);
    void R_HideScreenWnd();
    void R_OnFontBtnClick();
    void R_UpdateFont(const QFont& font);
    void R_UpdateFontSize(const QString& size);
    void R_OnFontBoldBtnClick();
    void R_OnFontItalicBtnClick();
    void R_OnFontUnderLineBtnClick();
    void R_OnFontColorBtnClick();
    void R_OnVisitorUpdateFont(const QFont& font);
    void R_OnVisitorUpdateFontSize(const QString& size);
    void R_OnVisitorFontBoldBtnClick();
    void R_OnVisitorFontItalicBtnClick();
    void R_OnVisitorFontUnderLineBtnClick();
    void R_OnVisitorFontColorBtnClick();
    void R_OnClearAllBtnClick();
    void R_OnTransferBtnClick();
    void R_TransferChat(QString visitorId, QString colleagueId, bool withHistory, QString summary);
    void R_ShieldVisitorFinished(QString id, QString ip, QString type, QString expires, QString note, QString chatId,
                                 int flag);
    void R_DoShieldVisitorFinished(QString id, QString code, QString reason, QString body);
    void R_OnInviteEvaluationBtnClick();
    void R_OnChatSummaryBtnBtnClick();
    void R_OnShieldVisitorBtnClick();
    void R_OnCopyBtnClick();
    void R_OnRefreshBtnClick();
    void R_CardCheckClicked();
    void R_OnSystemSettingBtnClick();
    void R_NavBtnClick();
    void R_OnMoreBtnClick();
    void R_OnMoreMenuClicked();
    void R_OnNavPersonalSettingBtnClick();
    void R_OnPersonalSettingMenuClicked();
    void R_MoveOnNavMenuButton(bool isOn);
    void R_ConversationTextChanged();
    void R_customerTextChanged();
    void R_tabPageCurrentChanged(int index);
    void R_OnTimer();
    void R_AutoLeaveTimeOut();
    void R_SendQueueTimeOutTip();
    void R_PasswordResultOK(bool isOk);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void HideUnusedParts();
    void InitFonts();
    void InitToolButtons();
    void InitSendButton();
    void InitScreenShotButton();
    void InitNavButtons();
    void AddNavButton(QAbstractButton* button, const QString& key);
    void InitMoreMenu();
    void InitNavPersonalSettingMenu();
    void SetNavMenuButton(UIMenuButton* button, const QString& icon, const QString& text);
    void InitFontBars();
    void EnsureFontPanel();
    Ui::MedicalFontPanel* FontBar();
    static void SetSizeCombo(class QComboBox* combo, int pointSize);
    void ConnectFormSignals();
    void InitTimers();
    void InitRobotWidgets();
    void EnsureChatTab();
    void EnsurePhraseTab();
    void EnsureCardTab();
    void EnsureSideTabs();
    void BuildPartsOnLaterTurns();
    void InitChatNavButtons();
    void ConnectSendAreaSignals();
    Ui::MedicalChatTab* ChatTab();
    Ui::MedicalSendArea* SendArea();
    Ui::MedicalCardTab* CardTab();
    Ui::MedicalPhraseTab* PhraseTab();
    void InitExtendButtons();
    void AttachObservers();
    void ConnectCommonSignals();

    bool HandleSendKey(QKeyEvent* keyEvent);
    bool NonSendingKey(QKeyEvent* keyEvent);
    void HandleHotKey(QKeyEvent* keyEvent);
    void ReplaceBoxText(const QString& text);
    void SendComposingNotice();
    void SwitchChat(MChatItemData* item, bool withInput);

    // The phrase owners: the company's phrases, then each colleague's.
    void InitCustomComBoBox();
    void PutCommonWordIntoEdit(MCommonWordData* data);
    void DoubleClickCommonWord(MCommonWordData* data, bool inTree);
    void SearchCommonWord(const QString& text);
    void SearchRebotAnswer();
    void UpdateRobotIcon();
    void StoreOtherSetting(const QString& key, const QString& value);
    static QString GetScreenType();

    void ApplyUserFont();
    void ApplyVisitorFont();
    void ToggleFontStyle(SwitchButton* button, QFont* font, void (QFont::*setter)(bool), bool visitor);
    bool PickColor(QColor* color);

    void HandleVisitorMessage(CommInfo* message);
    void ShowChatSummaryWnd(const QString& chatId);
    void ShowTransferWnd(const QString& visitorId);
    bool CheckTransferChat(const MChatItemData* item) const;
    void ShowShieldVisitorWnd(const QString& staticId, const QString& chatId, const QString& ip);
    void Tip(const QString& text);

    QFont m_userFont;
    QFont m_visitorFont;
    QColor m_userColor;
    QColor m_visitorColor;
    QTimer* m_customerTextTimer = nullptr;
    QTimer* m_autoLeaveTimer = nullptr;
    QString m_userId;
    UIEditionNotifier* m_notifier = nullptr;
    Ui::MedicalMainWnd* ui;
    // The chat tab's widgets, made on its page once the page is in its tab
    // widget, in the constructor or on a later turn; the transcript's model
    // talks to the relay, which makes them before handing anything on.
    Ui::MedicalChatTab* m_chatTab = nullptr;
    // The chat tab's send area: tool row, font panel and input box.
    Ui::MedicalSendArea* m_sendArea = nullptr;
    UIObserverRelay m_chatRecordRelay;
    // The hidden phrase tab, made on a later turn or when first needed; its
    // models talk to the relays, which make it before handing anything on.
    Ui::MedicalPhraseTab* m_phraseTab = nullptr;
    UIObserverRelay m_phraseTreeRelay;
    UIObserverRelay m_phraseListRelay;
    // The card tab, shown at login, made on the turn after the login's.
    Ui::MedicalCardTab* m_cardTab = nullptr;
    UIObserverRelay m_cardRelay;
    // The font panel's two bars, made on the panel when it is first opened.
    Ui::MedicalFontPanel* m_fontBar = nullptr;
    QString m_curChatUserId;
    QMap<QString, QString> m_composingTexts;
    QMap<QString, QString> m_savedInputs;

    QMenu* m_sendMenu = nullptr;
    QString m_capturedText;
    // The last text a phrase, hot key or robot answer put into the send box.
    QString m_textPutInBox;
    SendKeyTracker m_sendKey;
    QMenu* m_screenMenu = nullptr;
    QMap<QObject*, QString> m_navBtnKeyMap;
    QMenu* m_moreMenu = nullptr;
    QMenu* m_navPersonalMenu = nullptr;
    QPointer<QAction> m_screenAction;
    QPointer<fullScreenWidget> m_screenWidget;
    // The chat on show when the capture began: the screenshot goes there or nowhere.
    UIChatOnShow m_captureChat;
    QPointer<QWidget> m_emotionWnd;
    // Transfer lines waiting for the transfer to go out, by visitor id.
    QMap<QString, QString> m_pendingTransfers;
    QSet<QString> m_pendingShields;

    int m_edition = 1;
    TipFunction m_tip;
};
