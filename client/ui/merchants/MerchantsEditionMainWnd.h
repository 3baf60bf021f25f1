#pragma once

#include "ClientEnums.h"
#include "Im_Message.h"
#include "ToviraMainWnd.h"

#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

#include "MChatItemData.h"
#include "UIWsMoreWnd.h"

#include <QMenu>
class QTimer;
class UICustomerMonitorWidgetPanel;
class UIDeferredBuilder;
class UIEditionNotifier;
class UIWSMonitorChatWidget;
class UIWSMyChatWidget;
class UIObserverRelay;
class UIWSMonitorVisitorWidgetWnd;
class SwitchButton;

namespace Ui {
class MerchantsChatPage;
class MerchantsCompanyInfoPage;
class MerchantsEditionMainWnd;
}

// The main content window of edition 4: a navigation column over stacked
// pages (the agent's chats, visitor, colleague and chat monitors).
class MerchantsEditionMainWnd : public ToviraMainWnd
{
    Q_OBJECT
public:
    explicit MerchantsEditionMainWnd(QWidget* parent = nullptr);
    ~MerchantsEditionMainWnd() override;

    Ui::MerchantsEditionMainWnd* Form() const { return ui; }
    E_TABTYPE CurrentTabType() const { return m_curTabType; }
    UIWsMoreWnd* MoreWnd() const { return m_moreWnd; }
    QMenu* ChatListMenu() const { return m_chatListMenu; }
    // How the window tells the agent something: the main controller hands in
    // the pop-up helpers' centred tip and corner tip when it builds the window.
    void SetTipFunction(TipFunction tip) { m_tip = std::move(tip); }
    void SetCornerTipFunction(TipFunction cornerTip);
    UIEditionNotifier* Notifier() const { return m_notifier; }
    // Builds the supervision pages after the window, one a turn; a page
    // asked for before its turn is built at once.
    UIDeferredBuilder* PageBuilder() const { return m_pages; }

    void GetCompanyInfoEnd() override {}
    void BeforeQuit() override {}
    void SetDisconnectState(bool disconnected) override;
    void GetMoreCountEnd(CommInfo*) override {}
    void GetWaitQueueEnd() override {}
    void ShowColleagueList() override {}
    void AddVisitor(UIVisitorInfo* visitor) override;
    void CreateTransferChat(UIChatInfo* chat, QString value) override;
    void CheckWeakPassword() override;
    void ShowTip(const QString& key);
    void ReceiveMessage(CommInfo* message) override;
    void OtherSettingChanged() override;
    void CreateTempChat(UIChatInfo* chat) override;
    void AddWaitQueueInfo(UIWaitVisitorInfo* visitor) override;
    void RemoveWaitQueueInfoByVid(QString visitorId) override;

    void SetNavButtonStyle(SwitchButton* button, const QString& imageName);
    void SetNavButtonChecked(const QString& objectName);
    void RefreshRobotButton();
    void BuildChatListMenu();
    void SetChatSettingValue(const QString& key, const QString& value);
    void ToggleOnlyShowSpeakVisitor();

signals:
    void S_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);
    void S_BubbleTipShowMessage(QString title, QString message);

public slots:
    void R_ChatListChanged(int chatNumber, int allChatNumber);
    void R_OnRecentChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void R_ReceiveMessage(Im_Message msg);
    void R_OnNavChatBtnClick();
    void R_OnNavMonitorVisitorBtnClick();
    void R_OnNavMonitorCustomerBtnClick();
    void R_OnNavMonitorChatBtnClick();
    void R_OnNavSettingBtnClick();
    void R_OnNavConsoleCenterBtnClick();
    void R_OnChatListBtnClick();
    void R_OnRecentListBtnClick();
    void R_MoveOnButton(bool isOn);
    void R_OnLockBtnClick();
    void R_OnHelpBtnClick();
    void R_OnActionsSlot();
    void R_MoveOnMenuButton(bool isOn);
    void R_OnShowChatListMenu();
    void R_OnShowUriByType(int type);
    void R_CustomerViewCountChanged(QString strRet);
    void R_AutoLeaveTimeOut();
    void R_OnTimer();

private:
    void BuildChatPage();
    void InitNavButtons();
    void InitChatList();
    void WatchCommonWords();
    void PrimeCommonWords();
    void AttachObservers();
    void AddSupervisionPages();
    void BuildVisitorMonitorPage();
    void BuildColleagueMonitorPage();
    void BuildChatMonitorPage();
    void ShowPage(int index);
    void ConnectCommonSignals();
    void ChangeTab(E_TABTYPE type);
    void changeEvent(QEvent* event) override;
    void ShowUnreadLook();
    void SetChatListBtnBackground(const QString& image);
    void RefreshWaitNumber();
    void ShowPersonalSettingWnd(const QString& page);

    Ui::MerchantsEditionMainWnd* ui;
    // The chat page's widgets, made on the page once it is in its stack.
    Ui::MerchantsChatPage* m_chatForm;
    // The company's figures under the pages, made on their page the same way.
    Ui::MerchantsCompanyInfoPage* m_companyForm;
    QString m_userId;
    UIEditionNotifier* m_notifier = nullptr;
    QTimer* m_autoLeaveTimer = nullptr;
    E_TABTYPE m_curTabType = E_TAB_CHATLIST;
    QPointer<UIWsMoreWnd> m_moreWnd;
    QPointer<QMenu> m_chatListMenu;
    UIDeferredBuilder* m_pages = nullptr;
    UIWSMyChatWidget* m_myChatWidget = nullptr;
    QPointer<UIWSMonitorVisitorWidgetWnd> m_monitorVisitorPanel;
    QPointer<UICustomerMonitorWidgetPanel> m_customerMonitorPanel;
    QPointer<UIWSMonitorChatWidget> m_monitorChatPanel;
    // Has the own phrases filled in before the tree model tells anything else.
    std::unique_ptr<UIObserverRelay> m_commonWordWatch;
    bool m_commonWordsPrimed = false;
    bool m_askCompanyWords = false;
    TipFunction m_tip;
};
