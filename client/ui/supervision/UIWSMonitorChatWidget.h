#pragma once

#include "ClientEnums.h"
#include "Im_Message.h"
#include "SendKeyTracker.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QWidget>

class CommInfo;
class IUIObserver;
class IUISubject;
class MCommonWordData;
class MFontData;
class MMonitorChatData;
class QKeyEvent;
class QMenu;
class SwitchButton;
class UICommonWordSearchWnd;
class UIMenuButton;
class UIMonitorChatTableView;

namespace Ui {
class UIWSMonitorChatWidget;
class UIWSMonitorChatUpperPart;
class UIWSMonitorChatEditPart;
class UIWSMonitorChatCardPage;
}

// The edition-4 page on which a supervisor watches colleagues' chats: the
// filtered table on the left, the chosen chat with its card, history and
// track on the right, and a send box to write into it or take it over.
class UIWSMonitorChatWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UIWSMonitorChatWidget(QWidget* parent = nullptr);
    ~UIWSMonitorChatWidget() override;

    UIMonitorChatTableView* TableView() const;

    // Border images of a switch: normal, and hovered, pressed or checked.
    struct ButtonImages
    {
        QString normal;
        QString over;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void R_OnMC_SearchBtnClick();
    void R_OnMC_MoreFilterBtnClick();
    void R_OnMC_ClearFilterBtnClick();
    void R_OnSettingMCFilter(bool isSave, CommInfo info);
    void R_OnMC_RefreshBtnClick();
    void R_OnRefreshSetting(bool isAuto);
    void R_OnViewCountChanged(int number);
    void R_OnMonitorRowRemoved(const QString& userId);
    void R_OnMC_ChatBtnClick();
    void R_OnMC_TrackBtnClick();
    void R_OnMC_CardBtnClick();
    void R_OnMC_HistoryBtnClick();
    void R_OnMC_CloseBtnClick();
    void R_OnMC_TransferMeBtnClick();
    void R_OnTransferMeResultOK(bool isOk);
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);
    void R_OnClickMonitorChatItem(MMonitorChatData* dataObj);
    void R_ReceiveMessage(Im_Message msg);
    void R_OnCheckBoxClick();
    void R_OnMC_ChatConversationEditTextChanged();
    void R_OnLazyHidden();
    void R_OnCommonWordListItemClick(MCommonWordData* dataObj);
    void R_OnCommonWordListItemDoubleClick(MCommonWordData* dataObj);
    void R_OnSelectFace(QString tagName);
    void R_OnFontBtnClicked(bool isDown);
    void R_OnFontChanged(MFontData* obj);
    void R_OnBubbleBtnClick();
    void R_OnTxtBtnClick();
    void R_OnSendBtnClick();
    void R_OnSendBtnMenuClick();
    void R_MoveOnSendMenuButton(bool isOn);

private:
    void Init();
    void AttachObservers();
    void DetachObservers();
    // Each of the page's panels with the model it observes.
    QList<QPair<IUISubject*, IUIObserver*>> ObservedModels() const;
    void ConnectCommonSignals();
    void ConnectWidgets();
    static void SetSwitchButtonStyle(SwitchButton* button, const ButtonImages& images);
    static void SetModeButtonStyle(SwitchButton* button, const ButtonImages& images);
    // Text colours of a switch: checked, unchecked, and hovered or pressed.
    struct TextColours
    {
        QString on;
        QString off;
        QString hover;
    };
    static void ApplySwitchStyles(SwitchButton* button, const ButtonImages& images, const TextColours& colours);
    void SetCurrentTabButton(const QString& name);
    void ShowConversationPage(int page, const QString& tabName);
    void DoSearch();
    void ApplyFilter();
    bool OnSearchLineKeyRelease(QKeyEvent* event);
    MMonitorChatData* GetCurrentMonitorChat() const;
    bool IsCurrentTab() const;
    void SendText(const QString& text);
    bool IsChatOpen(MMonitorChatData* record) const;
    QString GetSendType() const;
    void InitSendButton();
    void SetupSendButton(UIMenuButton* button);
    bool OnSendKeyPress(QKeyEvent* event);
    bool OnSendBoxKeyRelease(QKeyEvent* event);
    QString GetHotkeyText(QKeyEvent* event) const;
    void InsertCommonWord(MCommonWordData* dataObj);
    void ReplaceSendBoxText(const QString& text);
    void StartLazyHide();
    void InitFontPanels();
    void StoreOtherSetting(const QString& key, const QString& value);

    Ui::UIWSMonitorChatWidget* m_ui;
    // Set up on their places once those are in the stack and the splitter,
    // so their widgets are styled once, not again when moved in.
    Ui::UIWSMonitorChatUpperPart* m_upper;
    Ui::UIWSMonitorChatEditPart* m_edit;
    Ui::UIWSMonitorChatCardPage* m_card;
    CommInfo* m_filter = nullptr;
    QPointer<UICommonWordSearchWnd> m_searchWnd;
    E_TABTYPE m_curTabType = E_TAB_NONE;
    QString m_pendingText;
    SendKeyTracker m_sendKey;
    QString m_currentUserId;
    QMap<QString, QString> m_composingTexts;
    QMap<QString, QString> m_unsentTexts;
    QPointer<QMenu> m_sendMenu;
};
