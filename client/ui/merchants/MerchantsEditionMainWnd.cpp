/*
 * Runs the merchants edition's main window: a navigation bar turns a stack of four pages, and the
 * chat page has its own switch between current and recent chats. Calls from the main controller
 * update counters and the unread look, then pass to the notifier for tips, voices and queue
 * reminders. Panels receive their data as observers of shared models, so they are attached during
 * construction and detached in the destructor. The chat page is made at once, the other pages
 * through a deferred builder. m_curTabType records the tab on show and decides whether new
 * messages change the chat button.
 */
#include "MerchantsEditionMainWnd.h"
#include "ui_MerchantsChatPage.h"
#include "ui_MerchantsCompanyInfoPage.h"
#include "ui_MerchantsEditionMainWnd.h"

#include "AgentRights.h"
#include "CommInfo.h"
#include "WebPageAddress.h"
#include "CommonSignalController.h"
#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiWaitVisitorService.h"
#include "GlobalConstants.h"
#include "IUIController.h"
#include "SessionService.h"
#include "UIChatCommonWordListModel.h"
#include "UICompanyInfoModel.h"
#include "UICommonWordListModel.h"
#include "UICommonWordTreeModel.h"
#include "UICustomerMonitorModel.h"
#include "UICustomerMonitorWidgetPanel.h"
#include "UIDeferredBuilder.h"
#include "UIFontModel.h"
#include "UIEditionNotifier.h"
#include "UIHoverPopup.h"
#include "UILaterTurns.h"
#include "UISingleton.h"
#include "UIUserInfo.h"
#include "UIWaitVisitorInfo.h"
#include "UIWSChatTreeModel.h"
#include "UIWSMonitorChatWidget.h"
#include "UIWSMonitorVisitorWidgetWnd.h"
#include "UIWSMyChatWidget.h"
#include "UIObserverRelay.h"
#include "UIWSRecentChatTreeModel.h"
#include "UIWsMoreWnd.h"
#include "UtilsHelper.h"

#include <QAction>
#include <QDebug>
#include <QDesktopServices>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QUrl>

namespace {
const char kMerchantMenuSelectIcon[] = ":/Resources/Image/menu_select.png";
// These labels also identify the entries: R_OnActionsSlot finds out what was clicked by comparing
// the action's text, so each label has to stay unique in the menu.
const QString kSortByCreate = QStringLiteral("建立对话时间");
const QString kSortByVisitorMessage = QStringLiteral("访客最新消息时间");
const QString kSortByActivity = QStringLiteral("最新动作时间");
const QString kEndedLast = QStringLiteral("自动置后");
const QString kEndedClose = QStringLiteral("自动关闭");
const QString kOnlySpeaking = QStringLiteral("只显示说话的访客");
const QString kClearEnded = QStringLiteral("清空已结束的对话");
const QString kOnlySpeakingKey = QStringLiteral("OnlyShowSpeakVisitor");
// The pages of the window's main stack.
enum Page { ChatPage = 0, VisitorMonitorPage = 1, ColleagueMonitorPage = 2, ChatMonitorPage = 3 };

QString MerchantConfigValue(const QString& key, const QString& fallback)
{
    return UISingleton<IUIController>::GetInstance()->GetConfigValue(key, fallback);
}

DbUiPersonalConfigService* MerchantPersonalConfig()
{
    return DbUiService::GetInstance()->PersonalConfigService();
}

// Negative counts are shown as zero: -1 gives "0", 7 gives "7".
QString CountText(int number)
{
    return QString::number(number < 1 ? 0 : number);
}

// The edition's picture of that name.
QString WsImage(const QString& name)
{
    return QStringLiteral(":/Resources/Ws/") + name + QStringLiteral(".png");
}

// Joins three rules, for the plain, hovered and pressed button. With an empty state the selector
// is plain QToolButton; hover and pressed share the second picture, so a press looks the same as
// hovering.
QString ImageButtonStyle(const QString& normalImage, const QString& overImage)
{
    const QString rule =
        QStringLiteral("QToolButton%1{\nborder-image: url(%2);\nbackground: transparent;\ncolor: #333333;\n}\n");
    return rule.arg(QString(), WsImage(normalImage)) + rule.arg(QStringLiteral(":hover"), WsImage(overImage))
        + rule.arg(QStringLiteral(":pressed"), WsImage(overImage));
}
} // namespace

MerchantsEditionMainWnd::MerchantsEditionMainWnd(QWidget* parent)
    : ToviraMainWnd(parent)
    , ui(new Ui::MerchantsEditionMainWnd)
    , m_chatForm(new Ui::MerchantsChatPage)
    , m_companyForm(new Ui::MerchantsCompanyInfoPage)
{
    ui->setupUi(this);
    // The pages on show are turned to while still empty, then filled: a
    // stack turned to a filled page, or a filled page put in its stack,
    // styles and measures all of it at once, rather than with the window
    // when the window shows.
    ui->m_stackedWidget->setCurrentIndex(ChatPage);
    ui->m_bottomStackedWidget->setCurrentIndex(0);
    m_chatForm->setupUi(ui->m_chatPage);
    m_companyForm->setupUi(ui->m_companyInfoPage);
    WatchCommonWords();
    BuildChatPage();
    setMouseTracking(true);
    resize(1050, 650);
    m_chatForm->m_chatNumberLabel->setText(QStringLiteral("0"));
    m_chatForm->m_waitNumberLabel->setText(QStringLiteral("0"));
    m_chatForm->m_visitorNumberLabel->setText(QStringLiteral("0"));

    // Made before the bus signals are connected and before any page is built, because most event
    // handlers below use it without a null check.
    m_notifier = new UIEditionNotifier(this);
    connect(m_notifier, &UIEditionNotifier::S_BubbleTipShowMessage, this,
            &MerchantsEditionMainWnd::S_BubbleTipShowMessage);
    connect(m_notifier, &UIEditionNotifier::S_OpenMainwnd, this, &MerchantsEditionMainWnd::S_OpenMainwnd);
    // The result the prompt reports is ignored: however it ends, the password settings open.
    connect(m_notifier, &UIEditionNotifier::S_PasswordResultOK, this,
            [this] { ShowPersonalSettingWnd(GlobalConst::SettingModifyPassword); });
    m_autoLeaveTimer = new QTimer(this);
    // Idleness is looked at once a minute, so leave can be asked for up to a minute late: with 10
    // minutes set, somewhere between 10 and 11 idle minutes.
    m_autoLeaveTimer->setInterval(60000);
    connect(m_autoLeaveTimer, &QTimer::timeout, this, &MerchantsEditionMainWnd::R_AutoLeaveTimeOut);
    m_autoLeaveTimer->start();

    // Without a logged-in user the id stays empty, and the notifier gets that empty id.
    if (UIUserInfo* user = SessionService::GetInstance()->UserInfo())
        m_userId = user->UserId();
    m_notifier->SetUserId(m_userId);
    // Needs a value before the first ChangeTab, which reports the old tab together with the new
    // one.
    m_curTabType = E_TAB_CHATLIST;

    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    // Connected ahead of the ChangeTab call below, so listeners on the bus hear of the first tab
    // too.
    connect(this, &MerchantsEditionMainWnd::S_CurrentTabPageChanged, bus, &CommonSignalController::S_CurrentTabPageChanged);
    connect(bus, &CommonSignalController::S_ReceiveMessage, this, &MerchantsEditionMainWnd::R_ReceiveMessage);

    InitNavButtons();
    InitChatList();
    AttachObservers();
    ConnectCommonSignals();

    ui->m_stackedWidget->setCurrentIndex(ChatPage);
    m_chatForm->m_chatStackedWidget->setCurrentIndex(0);
    ui->m_bottomStackedWidget->setCurrentIndex(0);
    ChangeTab(E_TAB_CHATLIST);
    // Runs the button's own slot, so the list stack, the recent button and the drawn background
    // agree from the start.
    R_OnChatListBtnClick();
    // Creates m_pages, which ShowPage needs. The navigation buttons are already connected, but
    // clicks arrive through the event loop, after construction.
    AddSupervisionPages();
}

MerchantsEditionMainWnd::~MerchantsEditionMainWnd()
{
    // The models outlive the window.
    UIWSChatTreeModel::GetInstance()->Detach(m_chatForm->m_currentChatPage);
    UIWSRecentChatTreeModel::GetInstance()->Detach(m_chatForm->m_recentChatPage);
    // The colleague page is built late, so the window can go before this panel was ever made.
    if (m_customerMonitorPanel)
        UICustomerMonitorModel::GetInstance()->Detach(m_customerMonitorPanel);
    UICompanyInfoModel::GetInstance()->Detach(m_companyForm->m_companyInfoWidget);
    // The watch belongs to this window and is destroyed with its members; the model must drop its
    // pointer before that.
    UICommonWordTreeModel::GetInstance()->Detach(m_commonWordWatch.get());
    // Free now: a deferred delete queued while the window goes may never run.
    delete m_moreWnd.data();
    // Like the pop-up above, the menu is made without a parent, so Qt would not free it with the
    // window.
    delete m_chatListMenu.data();
    m_autoLeaveTimer->stop();
    // The form objects only hold pointers to the widgets. The widgets themselves are children of
    // the window and go later, in the QWidget destructor.
    delete m_chatForm;
    delete m_companyForm;
    delete ui;
}

// ---- construction ----

// Made in place: a page the form makes apart and then puts in its stacks is
// styled again at each level, which for the chat page cost more than making it.
void MerchantsEditionMainWnd::BuildChatPage()
{
    m_myChatWidget = new UIWSMyChatWidget(m_chatForm->m_my_chatPage);
    m_myChatWidget->setObjectName(QStringLiteral("m_my_chat_widget"));
    m_chatForm->gridLayout_6->addWidget(m_myChatWidget, 0, 0);
}

void MerchantsEditionMainWnd::InitNavButtons()
{
    connect(ui->m_chatBtn, &QToolButton::clicked, this, &MerchantsEditionMainWnd::R_OnNavChatBtnClick);
    connect(ui->m_monitorVisitorBtn, &QToolButton::clicked, this,
            &MerchantsEditionMainWnd::R_OnNavMonitorVisitorBtnClick);
    connect(ui->m_monitorCustomerBtn, &QToolButton::clicked, this,
            &MerchantsEditionMainWnd::R_OnNavMonitorCustomerBtnClick);
    connect(ui->m_monitorChatBtn, &QToolButton::clicked, this, &MerchantsEditionMainWnd::R_OnNavMonitorChatBtnClick);
    connect(ui->m_settingBtn, &QToolButton::clicked, this, &MerchantsEditionMainWnd::R_OnNavSettingBtnClick);
    connect(ui->m_consoleCenterBtn, &QToolButton::clicked, this, &MerchantsEditionMainWnd::R_OnNavConsoleCenterBtnClick);
    // This button reacts to the pointer moving on and off it rather than to a click;
    // R_MoveOnButton shows and hides the pop-up.
    connect(ui->m_dataCenterBtn, &CustomToolBtn::S_MoveOnButton, this, &MerchantsEditionMainWnd::R_MoveOnButton);
    SetNavButtonStyle(ui->m_chatBtn, QStringLiteral("nav_visitor_chat"));
    SetNavButtonStyle(ui->m_monitorVisitorBtn, QStringLiteral("nav_monitor_visitor"));
    SetNavButtonStyle(ui->m_monitorCustomerBtn, QStringLiteral("nav_monitor_customer"));
    SetNavButtonStyle(ui->m_monitorChatBtn, QStringLiteral("nav_monitor_chat"));
    // Comes after the styling, since SetNavButtonStyle leaves a button unchecked.
    SetNavButtonChecked(QStringLiteral("m_chatBtn"));
    RefreshRobotButton();
}

void MerchantsEditionMainWnd::InitChatList()
{
    // The recent list has a plain button, while the current list's button has two parts: the main
    // part switches to the list and the arrow opens the menu built below.
    connect(m_chatForm->m_recentListBtn, &QToolButton::clicked, this, &MerchantsEditionMainWnd::R_OnRecentListBtnClick);
    // After the chat page's column, which is made first.
    UILaterTurns::GetInstance()->Post(this, [this] { PrimeCommonWords(); });
    connect(m_chatForm->m_chatListBtn, &UITwoPartMenuButton::S_MoveOnButton, this, &MerchantsEditionMainWnd::R_MoveOnMenuButton);
    connect(m_chatForm->m_chatListBtn, &UITwoPartMenuButton::S_MainBtnClicked, this,
            &MerchantsEditionMainWnd::R_OnChatListBtnClick);
    connect(m_chatForm->m_chatListBtn, &UITwoPartMenuButton::S_ArrawBtnClicked, this,
            &MerchantsEditionMainWnd::R_OnShowChatListMenu);
    // The menu is built ahead of the first arrow click, because R_OnShowChatListMenu only shows
    // what the button was last given.
    BuildChatListMenu();
    SetNavButtonStyle(m_chatForm->m_recentListBtn, QStringLiteral("btn"));
    connect(m_chatForm->m_currentChatPage, &UIWSChatTreePanel::S_ChatListChanged, this,
            &MerchantsEditionMainWnd::R_ChatListChanged);
}

// Filling the own phrases into the tree takes a while with many of them: it
// comes on a later turn, after the chat page's column (InitChatList), or at
// once when the tree model is about to tell the tree anything else (the
// company's phrases coming in), so the own root stays the first. The watch is
// attached before the chat page's tree, so it hears that first.
void MerchantsEditionMainWnd::WatchCommonWords()
{
    const QString& allGroups = GlobalConst::OwnPhraseGroup;
    // The three phrase models must start on the same group, or the lists and the tree would show
    // different phrases.
    UICommonWordListModel::GetInstance()->SetGroupId(allGroups);
    UIChatCommonWordListModel::GetInstance()->SetGroupId(allGroups);
    UICommonWordTreeModel::GetInstance()->SetGroupId(allGroups);
    // Remembered now and used later in PrimeCommonWords: if the company's phrases arrive in
    // between, they are still asked for once.
    m_askCompanyWords = !DbUiService::GetInstance()->CommonWordService()->CompanyCommonWordInfo();
    // Only the call matters here: the relay asks for its target on each notification, which loads
    // the own phrases. There is no panel to pass the notification on to, hence the null.
    m_commonWordWatch = std::make_unique<UIObserverRelay>([this]() -> IUIObserver* {
        PrimeCommonWords();
        return nullptr;
    });
    UICommonWordTreeModel::GetInstance()->Attach(m_commonWordWatch.get());
}

// The own phrases into the tree, then the company's asked for when the store
// had none as the window was made.
void MerchantsEditionMainWnd::PrimeCommonWords()
{
    // Reached from two sides, the posted turn and the relay; whichever comes first does the work
    // and the other finds it done.
    if (m_commonWordsPrimed)
        return;
    // Set before loading: should the load notify the model's observers, the relay calls back into
    // this method and must not start a second load.
    m_commonWordsPrimed = true;
    UICommonWordTreeModel::GetInstance()->LoadPersonalCommonWords();
    if (m_askCompanyWords)
        UISingleton<IUIController>::GetInstance()->GetCommonWord(GlobalConst::OwnPhraseGroup);
}

void MerchantsEditionMainWnd::AttachObservers()
{
    // The panels are attached before the font and chat setting calls below, so whatever those
    // calls announce finds them listening.
    UIWSChatTreeModel::GetInstance()->Attach(m_chatForm->m_currentChatPage);
    UIWSRecentChatTreeModel::GetInstance()->Attach(m_chatForm->m_recentChatPage);
    UICompanyInfoModel::GetInstance()->Attach(m_companyForm->m_companyInfoWidget);
    m_chatForm->m_currentChatPage->setMouseTracking(true);
    UIFontModel::GetInstance()->InitFont();
    UIWSChatTreeModel::GetInstance()->UpdateChatSetting();
}

// The supervision pages are not on show at first: each is built on a later
// turn, or when its button is pressed before. They read their models' state
// as it is then (rows, fonts, queue, colleagues), so nothing that came
// meanwhile is missed.
void MerchantsEditionMainWnd::AddSupervisionPages()
{
    m_pages = new UIDeferredBuilder(this);
    // The key is the page's index in the main stack, the same number ShowPage hands to Ensure. A
    // key that differs from the index would leave the page empty when its button is pressed.
    m_pages->Add(VisitorMonitorPage, [this] { BuildVisitorMonitorPage(); });
    m_pages->Add(ChatMonitorPage, [this] { BuildChatMonitorPage(); });
    m_pages->Add(ColleagueMonitorPage, [this] { BuildColleagueMonitorPage(); });
    m_pages->Start();
}

void MerchantsEditionMainWnd::BuildVisitorMonitorPage()
{
    // The form supplies only an empty page with a layout; the panel is made as a child of that
    // page and then fills it.
    m_monitorVisitorPanel = new UIWSMonitorVisitorWidgetWnd(ui->m_monitorVisitorPage);
    m_monitorVisitorPanel->setObjectName(QStringLiteral("m_monitorVisitorPanel"));
    ui->gridLayout_42->addWidget(m_monitorVisitorPanel, 0, 0);
}

void MerchantsEditionMainWnd::BuildColleagueMonitorPage()
{
    m_customerMonitorPanel = new UICustomerMonitorWidgetPanel(ui->m_customerPage);
    m_customerMonitorPanel->setObjectName(QStringLiteral("m_customerMonitorPanel"));
    ui->verticalLayout_14->addWidget(m_customerMonitorPanel);
    // The count signal is connected and the panel attached before InitData, so the first load
    // reaches both the panel and the number label.
    connect(m_customerMonitorPanel, &UICustomerMonitorWidgetPanel::S_CustomerViewCountChanged, this,
            &MerchantsEditionMainWnd::R_CustomerViewCountChanged);
    UICustomerMonitorModel::GetInstance()->Attach(m_customerMonitorPanel);
    UICustomerMonitorModel::GetInstance()->InitData();
}

void MerchantsEditionMainWnd::BuildChatMonitorPage()
{
    m_monitorChatPanel = new UIWSMonitorChatWidget(ui->m_monitorChatPage);
    m_monitorChatPanel->setObjectName(QStringLiteral("m_monitorChatPanel"));
    ui->gridLayout_61->addWidget(m_monitorChatPanel, 0, 0);
}

// For the three deferred pages only. Ensure comes first, so pressing a button early builds the
// page before the stack turns to it. The chat page is not registered with the builder, and its
// button turns the stack directly.
void MerchantsEditionMainWnd::ShowPage(int index)
{
    m_pages->Ensure(index);
    ui->m_stackedWidget->setCurrentIndex(index);
}

void MerchantsEditionMainWnd::ConnectCommonSignals()
{
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(bus, &CommonSignalController::S_OnLockBtnClick, this, &MerchantsEditionMainWnd::R_OnLockBtnClick);
    connect(bus, &CommonSignalController::S_OnHelpBtnClick, this, &MerchantsEditionMainWnd::R_OnHelpBtnClick);
    connect(bus, &CommonSignalController::S_OnRecentChatItemSelectChanged, this,
            &MerchantsEditionMainWnd::R_OnRecentChatItemSelectChanged);
}

// ---- navigation ----

void MerchantsEditionMainWnd::SetNavButtonStyle(SwitchButton* button, const QString& imageName)
{
    // Expects two pictures for each name: "nav_monitor_chat" uses nav_monitor_chat_normal and
    // nav_monitor_chat_over.
    const QString over = imageName + QStringLiteral("_over");
    // A checked button has the same picture in every state, so hovering does not change it.
    button->SetCheckedStyle(ImageButtonStyle(over, over));
    button->SetUncheckedStyle(ImageButtonStyle(imageName + QStringLiteral("_normal"), over));
    // Restyling always unchecks the button. A caller that wants it checked has to call
    // SetNavButtonChecked afterwards.
    button->SetChecked(false);
    button->RefreshStyle();
}

// Checks one page button and unchecks the other three. The name is looked up first, so a name that
// is not a page button, such as "m_settingBtn", leaves the current choice alone instead of
// unchecking all four.
void MerchantsEditionMainWnd::SetNavButtonChecked(const QString& objectName)
{
    const QList<SwitchButton*> pages = {ui->m_chatBtn, ui->m_monitorVisitorBtn, ui->m_monitorCustomerBtn,
                                        ui->m_monitorChatBtn};
    bool known = false;
    for (SwitchButton* button : pages)
        known = known || button->objectName() == objectName;
    if (!known)
        return;
    for (SwitchButton* button : pages)
        button->SetChecked(button->objectName() == objectName);
}

void MerchantsEditionMainWnd::RefreshRobotButton()
{
    // The settings button doubles as a lamp for automatic replies: "1" selects the nav_robot_open
    // pictures, and any other value the nav_robot ones.
    const bool on = MerchantConfigValue(QStringLiteral("isautoreply"), QStringLiteral("0")) == QLatin1String("1");
    const QString image = on ? QStringLiteral("nav_robot_open") : QStringLiteral("nav_robot");
    ui->m_settingBtn->setStyleSheet(ImageButtonStyle(image + QStringLiteral("_normal"), image + QStringLiteral("_over")));
}

// The signal goes out before the member changes, so a listener that reads the window's state
// during it still finds the old tab. It is also sent when both tabs are the same.
void MerchantsEditionMainWnd::ChangeTab(E_TABTYPE type)
{
    emit S_CurrentTabPageChanged(m_curTabType, type);
    m_curTabType = type;
}

void MerchantsEditionMainWnd::R_OnNavChatBtnClick()
{
    ui->m_stackedWidget->setCurrentIndex(ChatPage);
    // Puts the normal picture back, since ShowUnreadLook may have replaced it. The check mark has
    // to follow because restyling clears it.
    SetNavButtonStyle(ui->m_chatBtn, QStringLiteral("nav_visitor_chat"));
    SetNavButtonChecked(QStringLiteral("m_chatBtn"));
    // The inner stack keeps its position while other pages are shown, so the agent returns to the
    // same list: index 0 is the current chats, 1 the recent ones.
    ChangeTab(m_chatForm->m_chatStackedWidget->currentIndex() == 0 ? E_TAB_CHATLIST : E_TAB_RECENTCHAT);
}

void MerchantsEditionMainWnd::R_OnNavMonitorVisitorBtnClick()
{
    ShowPage(VisitorMonitorPage);
    ChangeTab(E_TAB_MONITORVISITOR);
    SetNavButtonChecked(QStringLiteral("m_monitorVisitorBtn"));
}

void MerchantsEditionMainWnd::R_OnNavMonitorCustomerBtnClick()
{
    ShowPage(ColleagueMonitorPage);
    ChangeTab(E_TAB_MONITORCUSTOMER);
    SetNavButtonChecked(QStringLiteral("m_monitorCustomerBtn"));
}

void MerchantsEditionMainWnd::R_OnNavMonitorChatBtnClick()
{
    ShowPage(ChatMonitorPage);
    ChangeTab(E_TAB_MONITORCHAT);
    SetNavButtonChecked(QStringLiteral("m_monitorChatBtn"));
}

// The two-part button is not a SwitchButton with checked styles, so its selected look is painted
// by hand each time the list changes or the pointer moves over it.
void MerchantsEditionMainWnd::SetChatListBtnBackground(const QString& image)
{
    m_chatForm->m_chatListBtn->SetBkPanelStyleSheet(QStringLiteral("border-image: url(%1);").arg(WsImage(image)));
}

// Also used by the constructor and after a recent chat is picked. Two stacks with almost the same
// name are turned here: m_chatStackedWidget is the one whose index tells current from recent
// chats, and m_chat_stackedWidget is a separate one.
void MerchantsEditionMainWnd::R_OnChatListBtnClick()
{
    ChangeTab(E_TAB_CHATLIST);
    m_chatForm->m_chatStackedWidget->setCurrentIndex(0);
    m_chatForm->m_chat_stackedWidget->setCurrentIndex(0);
    m_chatForm->m_recentListBtn->SetChecked(false);
    SetChatListBtnBackground(QStringLiteral("btn_over"));
}

void MerchantsEditionMainWnd::R_OnRecentListBtnClick()
{
    ChangeTab(E_TAB_RECENTCHAT);
    m_chatForm->m_chatStackedWidget->setCurrentIndex(1);
    // The recent list opens without a current entry, even if one was picked on an earlier visit.
    m_chatForm->m_recentChatPage->setCurrentItem(nullptr);
    m_chatForm->m_recentListBtn->SetChecked(true);
    SetChatListBtnBackground(QStringLiteral("btn_normal"));
}

void MerchantsEditionMainWnd::R_MoveOnMenuButton(bool isOn)
{
    // While the current list is open the button keeps its highlighted picture; otherwise moving
    // the pointer away would make it look unselected.
    if (m_curTabType == E_TAB_CHATLIST)
        return;
    SetChatListBtnBackground(isOn ? QStringLiteral("btn_over") : QStringLiteral("btn_normal"));
}

// Neither item is used: any change of selection in the recent list leads back to the current
// chats.
void MerchantsEditionMainWnd::R_OnRecentChatItemSelectChanged(MChatItemData*, MChatItemData*)
{
    R_OnChatListBtnClick();
}

// ---- counters and the unread look ----

void MerchantsEditionMainWnd::R_ChatListChanged(int chatNumber, int allChatNumber)
{
    m_chatForm->m_chatNumberLabel->setText(CountText(chatNumber));
    m_chatForm->m_visitorNumberLabel->setText(CountText(allChatNumber));
}

void MerchantsEditionMainWnd::R_CustomerViewCountChanged(QString strRet)
{
    ui->m_customerNumberLabel->setText(strRet);
}

void MerchantsEditionMainWnd::ShowUnreadLook()
{
    // With either chat list open the agent can already see the news. From another page the chat
    // button switches to the unread pictures and keeps them until R_OnNavChatBtnClick restores the
    // normal ones. The unchecking that comes with restyling does no harm, as another button is the
    // checked one then.
    if (m_curTabType == E_TAB_CHATLIST || m_curTabType == E_TAB_RECENTCHAT)
        return;
    SetNavButtonStyle(ui->m_chatBtn, QStringLiteral("nav_noread_visitor_chat"));
}

void MerchantsEditionMainWnd::R_ReceiveMessage(Im_Message)
{
    // The main controller has already handed this window the same message
    // (ReceiveMessage), which does all the window does with it.
}

// The chat itself is not read; a new chat changes the button and gives the tip whatever it
// contains.
void MerchantsEditionMainWnd::CreateTempChat(UIChatInfo*)
{
    ShowUnreadLook();
    ShowTip(QStringLiteral("creatchat"));
}

void MerchantsEditionMainWnd::AddVisitor(UIVisitorInfo*)
{
    ShowTip(QStringLiteral("visitOnline"));
}

void MerchantsEditionMainWnd::CreateTransferChat(UIChatInfo*, QString)
{
    ShowTip(QStringLiteral("receiveTransferMessage"));
}

// The number is read from the queue service instead of being counted up and down here, so a
// repeated or missed event cannot make it drift. The service has to be up to date before this is
// called.
void MerchantsEditionMainWnd::RefreshWaitNumber()
{
    m_chatForm->m_waitNumberLabel->setText(
        QString::number(DbUiService::GetInstance()->WaitVisitorInfoService()->GetQueueVisitorCount()));
}

void MerchantsEditionMainWnd::AddWaitQueueInfo(UIWaitVisitorInfo* visitor)
{
    RefreshWaitNumber();
    // Without a visitor the number is still refreshed, but there is no tip and no reminder.
    if (!visitor)
        return;
    ShowTip(QStringLiteral("waitQueueVisitor"));
    // The reminder timer is stored under this id, and RemoveWaitQueueInfoByVid stops it only when
    // given the same one.
    m_notifier->AddQueueVisitor(visitor->ViewVid());
}

void MerchantsEditionMainWnd::RemoveWaitQueueInfoByVid(QString visitorId)
{
    RefreshWaitNumber();
    m_notifier->RemoveQueueVisitor(visitorId);
}

void MerchantsEditionMainWnd::SetDisconnectState(bool disconnected)
{
    // The page is set on every call, while the notifier plays its voice only when the state really
    // changes.
    ui->m_bottomStackedWidget->setCurrentIndex(disconnected ? 1 : 0);
    m_notifier->SetDisconnected(disconnected);
}

void MerchantsEditionMainWnd::ReceiveMessage(CommInfo* message)
{
    // A message proves the connection is back.
    ui->m_bottomStackedWidget->setCurrentIndex(0);
    // The second false keeps the connection voice silent. Both steps come before the null check,
    // so even an empty call clears the disconnected state.
    m_notifier->SetDisconnected(false, false);
    if (!message)
        return;
    const QString chatId = message->GetValueByKey(QStringLiteral("chatId"));
    const bool listed = UIWSChatTreeModel::GetInstance()->HasChatId(chatId);
    // Done before the colleague check, so a colleague's message in a listed chat changes the
    // button as well.
    if (listed)
        ShowUnreadLook();
    const QString colleague = message->GetValueByKey(QStringLiteral("colleagueMessage"));
    // A colleague's message has its own tip and ends here, so it never also gives the visitor
    // message tip.
    if (colleague == QLatin1String("1")) {
        ShowTip(QStringLiteral("innerContact"));
        return;
    }
    const int type = UtilsHelper::GetMessageTypeByString(message->GetValueByKey(QStringLiteral("type")));
    const bool shown = type == E_MSG_MESSAGE || type == E_MSG_FILE || type == E_MSG_SCREENSHOTS;
    // Three conditions together: a file in a listed chat with the flag "0" gives the tip, the same
    // file in an unlisted chat does not, and neither does a message without the flag.
    if (colleague == QLatin1String("0") && shown && listed)
        ShowTip(QStringLiteral("receiveMessage"));
}

void MerchantsEditionMainWnd::ShowTip(const QString& key)
{
    m_notifier->ShowTip(key);
}

// This function serves the queue reminder; refused permissions and the lock window use m_tip
// instead.
void MerchantsEditionMainWnd::SetCornerTipFunction(TipFunction cornerTip)
{
    m_notifier->SetCornerTip(std::move(cornerTip));
}

void MerchantsEditionMainWnd::CheckWeakPassword()
{
    m_notifier->CheckWeakPassword();
}

void MerchantsEditionMainWnd::changeEvent(QEvent* event)
{
    // Qt sends this event both on gaining and on losing activation; only gaining it means the
    // agent has noticed and the flashing can end.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_notifier->StopFlashing();
    ToviraMainWnd::changeEvent(event);
}

void MerchantsEditionMainWnd::R_AutoLeaveTimeOut()
{
    m_notifier->LeaveIfIdle();
}

void MerchantsEditionMainWnd::R_OnTimer()
{
    m_notifier->Alert();
}

// ---- chat-list menu ----

void MerchantsEditionMainWnd::BuildChatListMenu()
{
    // Deleted later, not at once: a rebuild is usually started by one of this menu's own actions,
    // whose triggered signal is still being delivered.
    if (m_chatListMenu)
        m_chatListMenu->deleteLater();
    m_chatListMenu = new QMenu();
    QMenu* sortMenu = m_chatListMenu->addMenu(QStringLiteral("对话排序"));
    QMenu* endMenu = m_chatListMenu->addMenu(QStringLiteral("对话结束"));
    // All entries share one slot. The icon is the only sign of the current choice, which is why
    // the menu is built again after each change.
    auto addEntry = [this](QMenu* menu, const QString& text, bool marked) {
        QAction* action = menu->addAction(text);
        if (marked)
            action->setIcon(QIcon(QString::fromLatin1(kMerchantMenuSelectIcon)));
        connect(action, &QAction::triggered, this, &MerchantsEditionMainWnd::R_OnActionsSlot);
    };
    // With no chat setting loaded, both submenus stay empty and only the clearing entry is
    // offered.
    if (CommInfo* setting = MerchantPersonalConfig()->GetChatSetting()) {
        const QString sort = setting->GetValueByKey(QStringLiteral("sort"));
        const bool bySort2 = sort == QLatin1String("2");
        const bool bySort3 = sort == QLatin1String("3");
        // The first order is also the default: "1", an empty value or anything else but "2" and
        // "3" marks it, so exactly one sort entry has the icon.
        addEntry(sortMenu, kSortByCreate, !bySort2 && !bySort3);
        addEntry(sortMenu, kSortByVisitorMessage, bySort2);
        addEntry(sortMenu, kSortByActivity, bySort3);
        // Only "2" means closing; every other value, including an empty one, marks the entry that
        // moves ended chats to the back.
        const bool close = setting->GetValueByKey(QStringLiteral("chatend")) == QLatin1String("2");
        addEntry(endMenu, kEndedLast, !close);
        addEntry(endMenu, kEndedClose, close);
        // This mark comes from the general configuration, not from the chat setting, and
        // ToggleOnlyShowSpeakVisitor reads the same value.
        addEntry(m_chatListMenu, kOnlySpeaking, MerchantConfigValue(kOnlySpeakingKey, QStringLiteral("0")) == QLatin1String("1"));
    }
    addEntry(m_chatListMenu, kClearEnded, false);
    m_chatForm->m_chatListBtn->SetMenu(m_chatListMenu);
}

void MerchantsEditionMainWnd::SetChatSettingValue(const QString& key, const QString& value)
{
    CommInfo* current = MerchantPersonalConfig()->GetChatSetting();
    if (!current) {
        qWarning() << "chat list menu: no chat setting to change" << key;
        return;
    }
    // The change is made on a copy that keeps all the other keys, and the service receives it as a
    // whole; the object it handed out is not edited.
    CommInfo copy(*current);
    copy.SetValueByKey(key, value);
    MerchantPersonalConfig()->SetChatSetting(copy);
}

void MerchantsEditionMainWnd::ToggleOnlyShowSpeakVisitor()
{
    // Flip the value in effect (per-user, else the system's), so a choice
    // never sticks on the fallback.
    const bool on = MerchantConfigValue(kOnlySpeakingKey, QStringLiteral("0")) == QLatin1String("1");
    // With nothing stored the value reads as "0", so the first click stores "1" and the next one
    // "0".
    MerchantPersonalConfig()->SetUserOtherValue(kOnlySpeakingKey, on ? QStringLiteral("0") : QStringLiteral("1"));
}

void MerchantsEditionMainWnd::R_OnActionsSlot()
{
    // Null when the slot is called directly instead of by an action's signal.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QString text = action->text();
    qDebug().noquote() << text << "triggerred!";
    // Maps a label to the setting key and value it stands for: picking the visitor message order
    // writes "2" under "sort", the value BuildChatListMenu reads to place the icon.
    static const QMap<QString, QPair<QString, QString>> settings = {
        {kSortByCreate, {QStringLiteral("sort"), QStringLiteral("1")}},
        {kSortByVisitorMessage, {QStringLiteral("sort"), QStringLiteral("2")}},
        {kSortByActivity, {QStringLiteral("sort"), QStringLiteral("3")}},
        {kEndedLast, {QStringLiteral("chatend"), QStringLiteral("1")}},
        {kEndedClose, {QStringLiteral("chatend"), QStringLiteral("2")}},
    };
    if (settings.contains(text)) {
        SetChatSettingValue(settings.value(text).first, settings.value(text).second);
        BuildChatListMenu();
    } else if (text == kOnlySpeaking) {
        ToggleOnlyShowSpeakVisitor();
        BuildChatListMenu();
    } else if (text == kClearEnded) {
        // Acts once and carries no icon, so the menu does not need rebuilding.
        UIWSChatTreeModel::GetInstance()->RemoveClosedVisitorChats();
    }
}

void MerchantsEditionMainWnd::R_OnShowChatListMenu()
{
    m_chatForm->m_chatListBtn->ShowMenu();
}

// Both parts draw from configuration that may have changed elsewhere: the robot picture from the
// reply switch, the menu icons from the chat options.
void MerchantsEditionMainWnd::OtherSettingChanged()
{
    RefreshRobotButton();
    BuildChatListMenu();
}

// ---- pages, pop-ups and windows ----

void MerchantsEditionMainWnd::R_MoveOnButton(bool isOn)
{
    if (!isOn) {
        // Moving from the button into the pop-up also counts as leaving the button, so it is
        // hidden only when the pointer is not inside it.
        UIHoverPopup::HideUnlessPointerInside(m_moreWnd);
        return;
    }
    // Made on the first hover and kept for later ones. It has no parent, so the destructor has to
    // delete it.
    if (!m_moreWnd) {
        m_moreWnd = new UIWsMoreWnd(nullptr);
        connect(m_moreWnd, &UIWsMoreWnd::S_OnShowUriByType, this, &MerchantsEditionMainWnd::R_OnShowUriByType);
    }
    // pos() is relative to the button's parent, so the parent does the mapping. A button at (10,
    // 500) in a parent whose corner is at (100, 100) on screen gives (110, 600), and the pop-up
    // goes to (180, 568).
    const QPoint g = ui->m_dataCenterBtn->parentWidget()->mapToGlobal(ui->m_dataCenterBtn->pos());
    UIHoverPopup::ShowAt(m_moreWnd, QPoint(g.x() + 70, g.y() - 32));
}

void MerchantsEditionMainWnd::R_OnShowUriByType(int type)
{
    // The pop-up read the permissions once; they may have been taken since.
    static const QMap<int, QString> gated = {{E_URI_VISITOR_CARD, QStringLiteral("visitorCard")},
                                             {E_URI_FORM, QStringLiteral("registryForm")},
                                             {E_URI_CARD_ALLOCATION, QStringLiteral("CARD_ALLOCATION")}};
    // Types outside the table open without a question. For those in it Permitted is asked at the
    // moment of the click and receives m_tip.
    if (!gated.contains(type) || AgentRights::Permitted(gated.value(type), m_tip))
        ShowWebPageByType(type);
    // The pop-up closes whether the page was opened or refused.
    if (m_moreWnd)
        m_moreWnd->hide();
}

void MerchantsEditionMainWnd::R_OnNavConsoleCenterBtnClick()
{
    ShowWebPageByType(E_URI_CONSOLE);
}

void MerchantsEditionMainWnd::R_OnNavSettingBtnClick()
{
    emit UISingleton<CommonSignalController>::GetInstance()->S_OpenSettingWindow(QStringLiteral("wendelSetting"));
}

// Only the password page is opened by name; any other page value leads to the personal settings in
// general. The weak-password prompt comes in through here.
void MerchantsEditionMainWnd::ShowPersonalSettingWnd(const QString& page)
{
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    if (page == GlobalConst::SettingModifyPassword)
        emit bus->S_OpenSettingWindow(GlobalConst::SettingPersonalPassword);
    else
        emit bus->S_OnShowPersonalSetting();
}

void MerchantsEditionMainWnd::R_OnLockBtnClick()
{
    // The static helper has no window to report to, so it is handed the tip function for what it
    // refuses.
    ShowLockWnd(m_tip);
}

void MerchantsEditionMainWnd::R_OnHelpBtnClick()
{
    const QString address = MerchantConfigValue(QStringLiteral("helpurl"), QStringLiteral("https://www.tovira.com/bzxq.html"));
    // An empty address opens nothing.
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}
