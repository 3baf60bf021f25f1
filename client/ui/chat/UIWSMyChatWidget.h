#pragma once

#include "ClientEnums.h"
#include "Im_Message.h"
#include "SendKeyTracker.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include <map>
#include <memory>
#include <vector>

class MChatItemData;
class MCommonWordData;
class MFontData;
class QGridLayout;
class QKeyEvent;
class QMenu;
class IUIObserver;
class IUISubject;
class SwitchButton;
class UICardInfo;
class UICommonWordSearchWnd;
class UIDeferredBuilder;
class UIFontWidgetPanel;
class UIMenuButton;
class UIObserverRelay;

namespace Ui {
class UIWSMyChatEditPart;
class UIWSMyChatWidget;
}

// The agent's chat page of edition 4: the transcript of the chat selected in
// the open-chat or recent list, the send box with its send keys and phrase
// hot keys, the visitor's typing preview, the robot take-over, and a right
// column with the visitor card or track, the phrases or the chat history.
// It acts on the shared bus signals only while a chat list is the current tab.
// The right column (its frame, the card, the phrase tree, the track and the
// phrase search page) and the hidden font bars are made after the page, each
// on a later turn of the event loop, or at once when something needs them.
class UIWSMyChatWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UIWSMyChatWidget(QWidget* parent = nullptr);
    ~UIWSMyChatWidget() override;

    bool eventFilter(QObject* obj, QEvent* event) override;

    // The preview line of a composing notice (TypingPreview).
    static QString BuildComposingText(const QString& text);
    static QString GetSendType();

    // Makes the right column's parts, then the font bars, one a turn.
    UIDeferredBuilder* PartBuilder() const { return m_parts; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void R_SendAutoRobotReplyMessage(MChatItemData* objData, QString message, bool isJoin, QString actionId);
    void R_GetVisitorInfoResult(QString userid, UICardInfo* info);
    void R_OtherSettingChanged();
    void R_ReceiveMessage(Im_Message msg);
    void R_OnBubbleBtnClick();
    void R_OnCheckBoxClick();
    void R_OnTxtBtnClick();
    void R_OnSearchTextChanged(QString text);
    void R_OnVisitorCardBtnClick();
    void R_OnVisitorTrackBtnClick();
    void R_OnModifyCommonWordBtnClick();
    void R_OnJoinInBtnClick();
    void R_OnMyChatConversationEditTextChanged();
    void R_OnFontChanged(MFontData* obj);
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);
    void R_OnFontBtnClicked(bool isDown);
    void R_OnSelectFace(QString tagName);
    void R_OnHistoryBtnClicked(MChatItemData* item, bool isDown);
    void R_OnCommonWordListItemClick(MCommonWordData* p);
    void R_OnCommonWordListItemDoubleClick(MCommonWordData* p);
    void R_OnCommonWordTreeItemClick(MCommonWordData* p);
    void R_OnCommonWordTreeItemDoubleClick(MCommonWordData* p);
    void R_MoveOnSendMenuButton(bool isOn);
    void R_OnSendBtnClick();
    void R_OnSendBtnMenuClick();
    void R_OnLazyHidden();
    void R_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void R_OnSelectedChatItemData(MChatItemData* currObj);

private:
    // A model and what listens to it for a hosted panel: the panel, or the
    // relay that stands for a panel not made yet.
    struct Attachment
    {
        IUISubject* subject;
        IUIObserver* observer;
    };
    QList<Attachment> Attachments() const;
    // The forms of the right column, each set once its part is made.
    struct SideForms;

    bool IsMyTab() const;
    void InitPage();
    void AttachObservers();
    void SideRelay(int part, std::function<IUIObserver*(const SideForms&)> panelOf);
    void StartParts();
    // The right column: card or track over the phrases. Its frame comes
    // first, then its pages are filled, each on a turn of its own, the card
    // first.
    void EnsurePart(int part);
    void BuildSidePage();
    void BuildCardPage();
    void BuildPhraseTreePage();
    void BuildTrackPage();
    void BuildPhraseListPage();
    // The column is shown once all its pages are made.
    void ShowColumnWhenWhole();
    // The hidden font strip: its mode buttons' looks and the agent's and the
    // visitor's font bars, one bar a turn.
    void EnsureFontBars();
    void BuildAgentFontBar();
    void BuildVisitorFontBar();
    UIFontWidgetPanel* MakeFontBar(QWidget* box, QGridLayout* layout, const QString& name, int userType,
                                   E_TABTYPE tabType);
    void ConnectCommonSignals();
    void ConnectWidgetSignals();
    void ConnectSideSignals();
    void SetSwitchButtonStyle(SwitchButton* button, const QString& imageName);
    void SetTabButtonStyle(SwitchButton* button, const QString& imageName);
    void SelectSwitchButton(const QString& objectName);
    void SearchCommonWord(const QString& text);
    void PutCommonWordIntoEdit(MCommonWordData* p);
    // Replaces the whole text of the send box and gives it the focus.
    void FillSendBox(const QString& text);

    // Send box and sending.
    void InitSendButton();
    void SendText(const QString& text);
    MChatItemData* GetCurrentChatItem() const;
    bool CanSendToChatItem(MChatItemData* item) const;
    bool HandleSendKeyPress(QKeyEvent* event);
    bool HandleSendKeyRelease(QKeyEvent* event);
    static QString HotKeyText(QKeyEvent* event);
    static void SetOtherSetting(const QString& key, const QString& value);

    // Preview and selection.
    bool IsPreviewOn() const;
    void ShowPreview(const QString& line);
    // Files the box's text (and the preview) under the current chat and shows the one of userId.
    void SwitchInputTo(const QString& userId);
    void HidePreview();
    QString DisplayName(MChatItemData* item, bool withPrefix) const;

    Ui::UIWSMyChatWidget* ui;
    // The tool row, the edit box and the send row, made in their box.
    Ui::UIWSMyChatEditPart* m_editPart;
    // The card, track and phrase panels, made on their pages once these are
    // in their stacks.
    std::unique_ptr<SideForms> m_side;
    // The column's relays by the part whose panel they stand for.
    std::map<int, std::unique_ptr<UIObserverRelay>> m_sideRelays;
    UIFontWidgetPanel* m_customerFontPanel = nullptr;
    UIFontWidgetPanel* m_visitorFontPanel = nullptr;
    UIDeferredBuilder* m_parts = nullptr;
    QPointer<UICommonWordSearchWnd> m_commonWordSearchWnd;
    E_TABTYPE m_curTabType = E_TAB_NONE;
    QString m_pendingSendText;
    SendKeyTracker m_sendKey;
    QString m_curChatUserId;
    QMap<QString, QString> m_composingTexts;
    QMap<QString, QString> m_savedInputs;
    QPointer<QMenu> m_sendMenu;
};
