#pragma once

#include "ClientEnums.h"
#include "Im_Message.h"
#include "SendKeyTracker.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
class UIDeferredBuilder;
class UIMenuButton;
class UIMonitorChatTableView;
class UIObserverRelay;

namespace Ui {
class UIWSMonitorChatWidget;
class UIWSMonitorChatPanel;
class UIWSMonitorChatChatPage;
class UIWSMonitorChatTrackPage;
class UIWSMonitorChatHistoryPage;
class UIWSMonitorChatUpperPart;
class UIWSMonitorChatFontBars;
class UIWSMonitorChatEditPart;
class UIWSMonitorChatCardPage;
}

// The edition-4 page on which a supervisor watches colleagues' chats: the
// filtered table on the left, the chosen chat with its card, history and
// track on the right, and a send box to write into it or take it over.
// The right side stays hidden until a chat is picked: it is made on later
// turns of its own, or at once when anything needs it first.
class UIWSMonitorChatWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UIWSMonitorChatWidget(QWidget* parent = nullptr);
    ~UIWSMonitorChatWidget() override;

    UIMonitorChatTableView* TableView() const;
    UIDeferredBuilder* PartBuilder() const { return m_parts; }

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
    void AddParts();
    void BuildFrame();
    void BuildUpperPart();
    void BuildFontBars();
    void BuildEditPart();
    void BuildTrackPage();
    void BuildCardPage();
    void BuildHistoryPage();
    // Builds the part (MonitorChatPart) now, with what it needs, unless it is built.
    void Ensure(int part);
    // Stands for a panel not made yet in its model's list of observers.
    IUIObserver* Relay(std::function<IUIObserver*()> panel);
    void AttachObservers();
    void DetachObservers();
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
    // Shows a page of the conversation's stack, built with what it holds (part).
    void ShowConversationPage(int part, QWidget* Ui::UIWSMonitorChatPanel::*page, const QString& tabName);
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
    // Each set up on its place once that is in the stack or the splitter, so
    // its widgets are styled once, not again when moved in; null until made.
    // The part builder keeps them.
    Ui::UIWSMonitorChatPanel* m_panel = nullptr;
    Ui::UIWSMonitorChatChatPage* m_chatPage = nullptr;
    Ui::UIWSMonitorChatUpperPart* m_upper = nullptr;
    Ui::UIWSMonitorChatFontBars* m_fontBars = nullptr;
    Ui::UIWSMonitorChatEditPart* m_edit = nullptr;
    Ui::UIWSMonitorChatTrackPage* m_trackPage = nullptr;
    Ui::UIWSMonitorChatCardPage* m_card = nullptr;
    Ui::UIWSMonitorChatHistoryPage* m_historyPage = nullptr;
    UIDeferredBuilder* m_parts = nullptr;
    std::vector<std::unique_ptr<UIObserverRelay>> m_relays;
    QList<QPair<IUISubject*, IUIObserver*>> m_observed;
    // The agent's font told before the send box was made.
    std::optional<QFont> m_editFont;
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
