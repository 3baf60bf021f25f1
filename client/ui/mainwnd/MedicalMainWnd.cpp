/*
 * Runs the chat page of the client: it builds the page's widgets, links them to the shared models,
 * and turns clicks, keys and service answers into sends, transfers, shields, captures and web
 * pages. The constructor makes the outer parts at once and leaves the chat, card and phrase tabs
 * to the Ensure methods, which the accessors ChatTab, SendArea, CardTab and PhraseTab call first.
 * Drafts and typing previews are kept per visitor id and swapped by SwitchChat. Many requests
 * leave as signals of the shared CommonSignalController, while m_notifier is handed tips, flashing
 * and the idle check.
 */
#include "MedicalMainWnd.h"
#include "UIDeferredBuilder.h"

#include "ui_MedicalCardTab.h"
#include "ui_MedicalChatTab.h"
#include "ui_MedicalFontPanel.h"
#include "ui_MedicalMainWnd.h"
#include "ui_MedicalPhraseTab.h"
#include "ui_MedicalSendArea.h"

#include "ChatListRefresh.h"
#include "GlobalConstants.h"
#include "CommonSignalController.h"
#include "HotKeyText.h"
#include "IUIController.h"
#include "MChatItemData.h"
#include "MCommonWordData.h"
#include "MContactItemData.h"
#include "SendKeyRule.h"
#include "StandardSendTarget.h"
#include "TypingPreview.h"
#include "UIBaseRobotModel.h"
#include "UICardDataModel.h"
#include "UIChatRecordModel.h"
#include "UIChatSummaryWnd.h"
#include "UIChatTreeModel.h"
#include "UIEditionNotifier.h"
#include "UIEmotionWnd.h"
#include "ExtendToolBtn.h"
#include "IRobotTeacher.h"
#include "UICommitQuestionWnd.h"
#include "UIOrderInfoWnd.h"
#include "UIFontWidgetPanel.h"
#include "UICommonDataModel.h"
#include "UIContactTreeModel.h"
#include "UIMessageBox.h"
#include "UIObserverRelay.h"
#include "UIRobotModel.h"
#include "UISendTypeMenu.h"
#include "UIShieldVisitorWnd.h"
#include "UITransitDialogueWnd.h"
#include "BaseWnd.h"
#include "WebPageAddress.h"
#include "SwitchButton.h"
#include "UIChatCommonWordListModel.h"
#include "UIChatHistoryModel.h"
#include "UICommonWordListModel.h"
#include "UICommonWordListPanel.h"
#include "UICommonWordTreeModel.h"
#include "UICommonWordTreePanel.h"
#include "UISettingCommonWordWnd.h"
#include "UIChatHistoryWidgetPanel.h"
#include "UIOpenFileDialog.h"
#include "UIPlainText.h"
#include "GlobalConstants.h"
#include "UIPermissionGuard.h"
#include "UITextOnlyPaste.h"
#include "UIVisitorTrackHistoryModel.h"
#include "UIVisitorTrackHistoryWidgetPanel.h"
#include "fullScreenWidget.h"

#include "CommInfo.h"
#include "DbUiColleagueService.h"
#include "DbUiExtendConfigService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "DbUiWaitVisitorService.h"
#include "DbUiCommonWordService.h"
#include "IIdleTime.h"
#include "IProtocolAgent.h"
#include "LogHelper.h"
#include "TV_Util_Time.h"
#include "UIChatInfo.h"
#include "UIContactInfo.h"
#include "UILoginData.h"
#include "UISystemTipData.h"
#include "UIUserInfo.h"
#include "UIWaitVisitorInfo.h"
#include "UtilsHelper.h"


#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <memory>

namespace {

// Personal-settings menu keys whose windows the framework opens.
const QStringList kSettingWindows = {QStringLiteral("localsetting"), QStringLiteral("autoresponse"),
                                     QStringLiteral("otherSetting"), QStringLiteral("wendelSetting"),
                                     QStringLiteral("tipsetting")};

const char kMedicalTipTitle[] = "提示";
const char kMenuMark[] = ":/Resources/Image/menu_select.png";
// The period of m_customerTextTimer: while the box holds text, the typing notice is repeated at
// this interval even if no key is pressed. kAutoLeaveMs is how often R_AutoLeaveTimeOut asks the
// notifier about idleness, once a minute.
const int kComposingMs = 5000;
const int kAutoLeaveMs = 60000;

IUIController* MedicalController()
{
    return UISingleton<IUIController>::GetInstance();
}

DbUiService* MedicalData()
{
    return DbUiService::GetInstance();
}

QString Setting(const QString& key, const QString& fallback)
{
    return MedicalController()->GetConfigValue(key, fallback);
}

bool IsShownMessageType(int type)
{
    return type == E_MSG_MESSAGE || type == E_MSG_FILE || type == E_MSG_SCREENSHOTS;
}

} // namespace

// The order matters here. The user id is read before the notifier gets it, and the fonts before
// the chat tab can be made, since EnsureChatTab hands them to the transcript. Each relay holds a
// function that names its panel and makes the tab if need be, so the models can be given observers
// while the tabs are still unmade. With ChatTabBuild::AtOnce the chat tab exists when the
// constructor returns.
MedicalMainWnd::MedicalMainWnd(QWidget* parent, ChatTabBuild chatTabBuild)
    : ToviraMainWnd(parent)
    , ui(new Ui::MedicalMainWnd)
    , m_chatRecordRelay([this]() -> IUIObserver* { return ChatTab()->m_chatRecordWidgetPanel; })
    , m_phraseTreeRelay([this]() -> IUIObserver* { return PhraseTab()->m_commonWordTreeView; })
    , m_phraseListRelay([this]() -> IUIObserver* { return PhraseTab()->m_commonWordListWidget; })
    , m_cardRelay([this]() -> IUIObserver* { return CardTab()->m_cardPanel; })
{
    ui->setupUi(this);
    if (UIUserInfo* user = MedicalData()->UserInfoService()->UserInfo())
        m_userId = user->UserId();
    m_notifier = new UIEditionNotifier(this);
    m_notifier->SetUserId(m_userId);
    connect(m_notifier, &UIEditionNotifier::S_BubbleTipShowMessage, this, &MedicalMainWnd::S_BubbleTipShowMessage);
    connect(m_notifier, &UIEditionNotifier::S_OpenMainwnd, this, &MedicalMainWnd::S_OpenMainwnd);
    connect(m_notifier, &UIEditionNotifier::S_PasswordResultOK, this, &MedicalMainWnd::R_PasswordResultOK);
    HideUnusedParts();
    InitFonts();
    InitNavButtons();
    m_notifier->PlayVoice(QStringLiteral("onlinevoiceFileName"), QStringLiteral("onlinevoice"));
    // The card panel's own part of this is done when the card tab is made.
    ui->tabWidget_2->setCurrentIndex(1);
    // Connected only after the side tab was chosen above: the currentChanged handler makes the tab
    // brought to the front, so the other order could make one here, in the constructor, instead of
    // on its later turn.
    ConnectFormSignals();
    // Room the frame gains goes to the chat area.
    ui->splitter_2->setStretchFactor(2, 1);
    ui->tabWidget->setCurrentIndex(0);
    InitTimers();
    const bool robot = Setting(QStringLiteral("isautoreply"), QStringLiteral("0")) == QLatin1String("1");
    ui->m_robotWidget->setVisible(robot);
    ui->m_progressBar->hide();
    UpdateRobotIcon();
    InitExtendButtons();
    AttachObservers();
    ConnectCommonSignals();
    if (chatTabBuild == ChatTabBuild::AtOnce)
        EnsureChatTab();
    // The rest is made on the next turns, one part a turn, or at once when
    // something needs it before.
    BuildPartsOnLaterTurns();
}

// Undoes what the window set up outside its own child tree. Timers, menus, the capture overlay and
// the emotion window have no parent, so they are released by hand, and the shared models must let
// go of the views and relays before these die. The Ui structures go last, because the panels array
// still reads widget pointers from ui; the widgets themselves are deleted afterwards by the
// QWidget destructor.
MedicalMainWnd::~MedicalMainWnd()
{
    for (QTimer* timer : {m_autoLeaveTimer, m_customerTextTimer}) {
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }
    if (m_screenWidget)
        m_screenWidget->deleteLater();
    if (m_emotionWnd)
        m_emotionWnd->deleteLater();
    delete m_sendMenu;
    delete m_screenMenu;
    delete m_moreMenu;
    delete m_navPersonalMenu;
    // The two arrays are paired by index: subjects[i] must be the model to which AttachObservers
    // attached panels[i]. For i = 2 that is the card model and the card relay. A pair added there
    // needs an entry at the same place in both arrays here, and the loop bound 8 raised with it.
    IUISubject* subjects[] = {UISingleton<UIContactTreeModel>::GetInstance(),
                              UISingleton<UIChatTreeModel>::GetInstance(),
                              UISingleton<UICardDataModel>::GetInstance(),
                              UISingleton<UIChatRecordModel>::GetInstance(),
                              UISingleton<UIChatHistoryModel>::GetInstance(),
                              UISingleton<UIVisitorTrackHistoryModel>::GetInstance(),
                              UISingleton<UICommonWordTreeModel>::GetInstance(),
                              UISingleton<UICommonWordListModel>::GetInstance()};
    IUIObserver* panels[] = {ui->m_contactTreeView,    ui->m_chatListView,       &m_cardRelay,
                             &m_chatRecordRelay,      ui->m_historyWidgetPanel, ui->m_tarckWidgetPanel,
                             &m_phraseTreeRelay,    &m_phraseListRelay};
    for (int i = 0; i < 8; ++i)
        subjects[i]->Detach(panels[i]);
    delete m_fontBar;
    delete m_cardTab;
    delete m_phraseTab;
    delete m_sendArea;
    delete m_chatTab;
    delete ui;
}

// The two functions go different ways: tip is kept for Tip and the lock window, cornerTip goes
// straight to the notifier. Tip shows nothing while no function is set, so call this before the
// agent can trigger a refusal.
void MedicalMainWnd::SetTipFunctions(TipFunction tip, TipFunction cornerTip)
{
    m_tip = std::move(tip);
    m_notifier->SetCornerTip(std::move(cornerTip));
}

// ---- construction ----

void MedicalMainWnd::HideUnusedParts()
{
    // The frame's header and status bar carry the account figures; the
    // chat actions stay reachable through the icon row.
    ui->widget_11->hide();
    ui->m_titleWidget->hide();
    ui->m_disconnetTip->hide();
}

// Copies the stored fonts and colours into members; the chat tab and the font panel are filled
// from these copies, and later changes are written back by the Apply methods and the colour slots.
// It must run before EnsureChatTab, which passes all four to the transcript.
void MedicalMainWnd::InitFonts()
{
    DbUiPersonalConfigService* config = MedicalData()->PersonalConfigService();
    m_userFont = config->GetUserFontStyle();
    m_visitorFont = config->GetVisitorFontStyle();
    m_userColor = QColor(config->GetUserColor());
    m_visitorColor = QColor(config->GetVisitorColor());
}

// Makes the chat tab and its send area on the first call; later calls return at once. Both
// pointers are set before their widgets exist, so an accessor called from inside the rest of this
// method returns them instead of starting again. The helpers called from here, such as
// InitToolButtons and ConnectSendAreaSignals, use m_sendArea directly and rely on both setupUi
// calls having run.
void MedicalMainWnd::EnsureChatTab()
{
    if (m_chatTab)
        return;
    m_chatTab = new Ui::MedicalChatTab;
    m_sendArea = new Ui::MedicalSendArea;
    // Made on the page after the page is in its tab widget: a page filled
    // first and moved in afterwards would have all its widgets styled again.
    m_chatTab->setupUi(ui->tab);
    // The send area's widgets likewise, once its box is in the chat tab's
    // splitter, which would otherwise measure them all when it is added.
    m_sendArea->setupUi(m_chatTab->widget_sendArea);
    m_sendArea->widget_34->hide();
    UIChatRecordWidgetPanel* transcript = m_chatTab->m_chatRecordWidgetPanel;
    // The second argument tells the transcript whose text is meant: 1 goes with the agent's font
    // and colour, 2 with the visitor's. The Apply methods and the colour slots use the same
    // numbers.
    transcript->SetChatFont(m_userFont, 1);
    transcript->SetChatFont(m_visitorFont, 2);
    transcript->SetChatFontColor(m_userColor, 1);
    transcript->SetChatFontColor(m_visitorColor, 2);
    InitToolButtons();
    InitChatNavButtons();
    m_sendArea->m_checkBox->setChecked(false);
    ConnectSendAreaSignals();
    // Routes the edit's events through eventFilter first, which is how the send keys are caught
    // before the edit turns them into a line break.
    m_sendArea->m_conversationEdit->installEventFilter(this);
    UITextOnlyPaste::Install(m_sendArea->m_conversationEdit);
    InitFontBars();
    m_chatTab->m_composingLabel->clear();
    m_chatTab->m_composingPanel->show();
    m_sendArea->m_checkBox->hide();
}

// Use this instead of m_chatTab wherever the tab may not have been made: the pointer returned is
// never null, at the price that the first call builds the whole tab.
Ui::MedicalChatTab* MedicalMainWnd::ChatTab()
{
    EnsureChatTab();
    return m_chatTab;
}

Ui::MedicalSendArea* MedicalMainWnd::SendArea()
{
    EnsureChatTab();
    return m_sendArea;
}

void MedicalMainWnd::BuildPartsOnLaterTurns()
{
    // Each part on a turn of its own, in front of the work already waiting,
    // so the frame's styling and show find the page whole; a part made
    // before its turn is left as it is.
    enum Part { kChatTab, kCardTab, kPhraseTab };
    auto* parts = new UIDeferredBuilder(this);
    parts->SetInFront(true);
    if (!m_chatTab)
        parts->Add(kChatTab, [this] { EnsureChatTab(); });
    parts->Add(kCardTab, [this] { EnsureCardTab(); });
    parts->Add(kPhraseTab, [this] { EnsurePhraseTab(); });
    parts->Start();
}

void MedicalMainWnd::InitRobotWidgets()
{
    m_phraseTab->m_rebotChecked->setChecked(false);
    m_phraseTab->m_rebotPanel->hide();
    connect(m_phraseTab->m_rebotChecked, &QCheckBox::clicked, this, &MedicalMainWnd::R_OnRebotCheckedClick);
    connect(m_phraseTab->m_rebotList, &QListWidget::itemClicked, this, &MedicalMainWnd::R_RebotItemClicked);
}

// Makes the phrase tab on the first call. The search field and combo box are connected last, after
// the parts are hidden and the robot widgets reset, so setting up the tab starts no search and no
// loading of phrases.
void MedicalMainWnd::EnsurePhraseTab()
{
    if (m_phraseTab)
        return;
    m_phraseTab = new Ui::MedicalPhraseTab;
    m_phraseTab->setupUi(ui->tab1);
    m_phraseTab->m_customCBox->hide();
    m_phraseTab->m_robotWidgetPanel->hide();
    m_phraseTab->m_commonWordListWidget->hide();
    InitRobotWidgets();
    connect(m_phraseTab->m_searchLineEdit, &QLineEdit::textChanged, this, &MedicalMainWnd::R_OnSearchTextChanged);
    connect(m_phraseTab->m_customCBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MedicalMainWnd::R_CustomSelectIndexChanged);
}

// Makes the card tab on the first call. The check box is read through SendArea, so the chat tab is
// made too if it was not there yet; the first use of the card tab can therefore cost both.
void MedicalMainWnd::EnsureCardTab()
{
    if (m_cardTab)
        return;
    m_cardTab = new Ui::MedicalCardTab;
    m_cardTab->setupUi(ui->tab_5);
    // As the unchecked card check box left it, then shown.
    m_cardTab->m_cardPanel->setVisible(SendArea()->m_checkBox->isChecked());
    m_cardTab->m_cardPanel->show();
}

void MedicalMainWnd::EnsureSideTabs()
{
    EnsureCardTab();
    EnsurePhraseTab();
}

Ui::MedicalCardTab* MedicalMainWnd::CardTab()
{
    EnsureCardTab();
    return m_cardTab;
}

Ui::MedicalPhraseTab* MedicalMainWnd::PhraseTab()
{
    EnsurePhraseTab();
    return m_phraseTab;
}

void MedicalMainWnd::InitToolButtons()
{
    connect(m_sendArea->m_emotionBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnEmotionBtnClick);
    connect(m_sendArea->m_fileBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnSendFileBtnClick);
    InitScreenShotButton();
    InitSendButton();
}

// The menu's one action carries the choice in its data: "hide" when the window is to leave the
// screen during a capture, otherwise the stored text as read. R_OnScreenMenuClicked flips data,
// mark and stored setting together, so the three must be kept in step.
void MedicalMainWnd::InitScreenShotButton()
{
    m_screenMenu = new QMenu();
    m_screenAction = new QAction(QIcon(), QStringLiteral("截图时隐藏当前窗口"), this);
    connect(m_screenAction, &QAction::triggered, this, &MedicalMainWnd::R_OnScreenMenuClicked);
    const QString type = GetScreenType();
    m_screenAction->setData(type);
    if (type == QLatin1String("hide"))
        m_screenAction->setIcon(QIcon(QLatin1String(kMenuMark)));
    m_screenMenu->addAction(m_screenAction);
    m_sendArea->m_screenShotBtn->SetMenu(m_screenMenu);
    m_sendArea->m_screenShotBtn->SetMainBtnIconText(QStringLiteral(":/Resources/Image/chat_screen_over.png"), QString(),
                                            Qt::ToolButtonIconOnly);
    connect(m_sendArea->m_screenShotBtn, &UIMenuButton::S_MainBtnClicked, this, &MedicalMainWnd::R_OnScreenShotBtnClick);
    connect(m_sendArea->m_screenShotBtn, &UIMenuButton::S_ArrawBtnClicked, this, &MedicalMainWnd::R_OnScreenShotMenuClick);
    connect(m_sendArea->m_screenShotBtn, &UIMenuButton::S_MoveOnButton, this, &MedicalMainWnd::R_MoveOnMenuButton);
}

void MedicalMainWnd::InitSendButton()
{
    m_sendMenu = new QMenu();
    UISendTypeMenu::SetUpSendButton(this, m_sendArea->m_sendBtn, m_sendMenu, QStringLiteral("#259de2"));
    connect(m_sendArea->m_sendBtn, &UIMenuButton::S_MoveOnButton, this, &MedicalMainWnd::R_MoveOnSendMenuButton);
    connect(m_sendArea->m_sendBtn, &UIMenuButton::S_MainBtnClicked, this, &MedicalMainWnd::R_OnSendBtnClick);
    connect(m_sendArea->m_sendBtn, &UIMenuButton::S_ArrawBtnClicked, this, &MedicalMainWnd::R_OnSendBtnMenuClick);
}

// Registers a button for R_NavBtnClick, which gets the key back by looking up the sender. The key
// must be one that slot knows; a button with another key can be clicked without effect.
void MedicalMainWnd::AddNavButton(QAbstractButton* button, const QString& key)
{
    m_navBtnKeyMap.insert(button, key);
    connect(button, &QAbstractButton::clicked, this, &MedicalMainWnd::R_NavBtnClick);
}

void MedicalMainWnd::InitNavButtons()
{
    UpdateRobotIcon();
    const QPair<QAbstractButton*, const char*> buttons[] = {
        {ui->m_btn_view_card, "ViewCard"},
        {ui->m_btn_view_message, "ViewMessage"},
        {ui->m_btn_view_register, "ViewRegister"},
        {ui->m_btn_view_conversation, "ViewChat"},
        {ui->m_btn_process_diagnosis, "ProcessDiagnosis"},
        {ui->m_btn_report_analysis, "ReportAnalysis"},
        {ui->m_btn_centerManager, "center_manager"},
        {ui->m_btn_robot, "robot_setting"},
        {ui->m_btn_crm, "crm"},
        {ui->m_WendelAIBtn, "AI"},
        {ui->m_btn_help, "help"},
    };
    for (const auto& button : buttons)
        AddNavButton(button.first, QString::fromUtf8(button.second));
    InitMoreMenu();
    InitNavPersonalSettingMenu();
    DbUiPersonalConfigService* config = MedicalData()->PersonalConfigService();
    ui->m_btn_view_card->setVisible(config->HasPermissionByKey(QStringLiteral("visitorCard")));
    ui->m_btn_view_message->setVisible(config->HasPermissionByKey(QStringLiteral("leaveMessage")));
    ui->m_btn_view_register->setVisible(config->HasPermissionByKey(QStringLiteral("registryForm")));
    ui->m_WendelAIBtn->setVisible(config->HasPermissionByKey(QStringLiteral("AI")));
}

// These keys are Chinese texts, and R_NavBtnClick compares against the same literals, so a text
// changed in one place must be changed in the other or the button stops working.
void MedicalMainWnd::InitChatNavButtons()
{
    const QPair<QAbstractButton*, const char*> buttons[] = {
        {m_sendArea->m_btn_aa_transfer, "对话转移"}, {m_sendArea->m_btn_aa_invite, "邀请评价"},
        {m_sendArea->m_btn_aa_summary, "对话总结"},  {m_sendArea->m_btn_aa_shield, "屏蔽访客"},
        {m_sendArea->m_btn_aa_copy, "复制对话"},
    };
    for (const auto& button : buttons)
        AddNavButton(button.first, QString::fromUtf8(button.second));
}

// Gives a button with a menu the look of a plain one: icon above text, no arrow part. The menu
// then has to open from the main part, whose click the callers connect to a slot that calls
// ShowMenu.
void MedicalMainWnd::SetNavMenuButton(UIMenuButton* button, const QString& icon, const QString& text)
{
    button->SetMainBtnIconText(icon, text, Qt::ToolButtonTextUnderIcon);
    button->SetMainBtnIconSize(36, 36);
    button->SetArrawBtnVisible(false);
    button->SetMainBtnStyleSheet(QStringLiteral(
        "QToolButton{border-image: url(:/Resources/Image/toolbtn_normal.png);color:#ffffff;}"
        "QToolButton:hover{border-image: url(:/Resources/Image/chat_top_over.png);color:#ffffff;}"
        "QToolButton:pressed{border-image: url(:/Resources/Image/chat_top_over.png);color:#ffffff;}"));
    connect(button, &UIMenuButton::S_MoveOnButton, this, &MedicalMainWnd::R_MoveOnNavMenuButton);
}

// Builds the menu from the entries the agent has a permission for; an entry without one is left
// out altogether, so the menu may be empty. The permission name and the key are separate columns
// because they can differ, even in case only: the permission freePhone leads to the key FreePhone,
// and R_OnMoreMenuClicked looks keys up with case.
void MedicalMainWnd::InitMoreMenu()
{
    struct Entry
    {
        const char* permission;
        const char* caption;
        const char* key;
    };
    const Entry entries[] = {
        {"visitorCard", "查看名片", "visitorCard"}, {"leaveMessage", "查看留言", "leaveMessage"},
        {"registryForm", "查看表单", "registryForm"}, {"AI", "计费查询", "AI"},
        {"CARD_ALLOCATION", "名片分配", "CARD_ALLOCATION"}, {"WORK_ORDER", "工单", "WORK_ORDER"},
        {"freePhone", "免费电话", "FreePhone"},
    };
    m_moreMenu = new QMenu();
    DbUiPersonalConfigService* config = MedicalData()->PersonalConfigService();
    for (const Entry& entry : entries) {
        if (!config->HasPermissionByKey(QString::fromUtf8(entry.permission)))
            continue;
        auto* action = new QAction(QString::fromUtf8(entry.caption), this);
        action->setData(QString::fromUtf8(entry.key));
        connect(action, &QAction::triggered, this, &MedicalMainWnd::R_OnMoreMenuClicked);
        m_moreMenu->addAction(action);
    }
    ui->m_moreBtn->SetMenu(m_moreMenu);
    SetNavMenuButton(ui->m_moreBtn, QStringLiteral(":/Resources/Image/nav_more.png"), QStringLiteral("更多"));
    connect(ui->m_moreBtn, &UIMenuButton::S_MainBtnClicked, this, &MedicalMainWnd::R_OnMoreBtnClick);
    connect(ui->m_moreBtn, &UIMenuButton::S_ArrawBtnClicked, this, &MedicalMainWnd::R_OnMoreBtnClick);
}

// Unlike the entries of the other menu, these need no permission. The data of each action is the
// key on which R_OnPersonalSettingMenuClicked decides; a new entry needs a branch there or a place
// in kSettingWindows, otherwise choosing it does nothing.
void MedicalMainWnd::InitNavPersonalSettingMenu()
{
    const QPair<const char*, const char*> entries[] = {
        {"锁屏", "LockWnd"},         {"密码重置", "modifypassword"}, {"自动回复", "autoresponse"},
        {"常用语", "commonword"},    {"访客屏蔽", "visitorshield"},  {"本地设置", "localsetting"},
        {"提示设置", "tipsetting"},  {"其他设置", "otherSetting"},
    };
    m_navPersonalMenu = new QMenu();
    for (const auto& entry : entries) {
        auto* action = new QAction(QString::fromUtf8(entry.first), this);
        action->setData(QString::fromUtf8(entry.second));
        connect(action, &QAction::triggered, this, &MedicalMainWnd::R_OnPersonalSettingMenuClicked);
        m_navPersonalMenu->addAction(action);
    }
    ui->m_navPersonalSettingBtn->SetMenu(m_navPersonalMenu);
    SetNavMenuButton(ui->m_navPersonalSettingBtn, QStringLiteral(":/Resources/Image/nav_personalsetting.png"),
                     QStringLiteral("个人设置"));
    connect(ui->m_navPersonalSettingBtn, &UIMenuButton::S_MainBtnClicked, this,
            &MedicalMainWnd::R_OnNavPersonalSettingBtnClick);
    connect(ui->m_navPersonalSettingBtn, &UIMenuButton::S_ArrawBtnClicked, this,
            &MedicalMainWnd::R_OnNavPersonalSettingBtnClick);
}

void MedicalMainWnd::ConnectSendAreaSignals()
{
    connect(m_sendArea->m_checkBox, &QCheckBox::clicked, this, &MedicalMainWnd::R_CardCheckClicked);
    connect(m_sendArea->m_copyBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnCopyBtnClick);
    connect(m_sendArea->m_shield_visitorBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnShieldVisitorBtnClick);
    connect(m_sendArea->m_fontBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnFontBtnClick);
    connect(m_sendArea->m_inviteEvaluationBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnInviteEvaluationBtnClick);
    connect(m_sendArea->m_chatSummaryBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnChatSummaryBtnBtnClick);
    connect(m_sendArea->m_transferBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnTransferBtnClick);
    connect(m_sendArea->m_robot_joinInBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnJoinInBtnClick);
    connect(m_sendArea->m_conversationEdit, &QPlainTextEdit::textChanged, this, &MedicalMainWnd::R_ConversationTextChanged);
}

void MedicalMainWnd::ConnectFormSignals()
{
    connect(ui->m_clearAllBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnClearAllBtnClick);
    connect(ui->m_systemSettingBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnSystemSettingBtnClick);
    connect(ui->m_refreshBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnRefreshBtnClick);
    connect(ui->m_commitQuestionBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnCommitQuestionBtnClick);
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &MedicalMainWnd::R_tabPageCurrentChanged);
    // A side tab brought to the front before its turn is made at once.
    connect(ui->tabWidget_2, &QTabWidget::currentChanged, this, [this](int index) {
        if (ui->tabWidget_2->widget(index) == ui->tab1)
            EnsurePhraseTab();
        else if (ui->tabWidget_2->widget(index) == ui->tab_5)
            EnsureCardTab();
    });
}

// Makes each entry current in turn until one reads as the wanted size: with entries 9, 10, 12 and
// size 10 it sets index 0, then 1, and stops. Each step can emit currentIndexChanged, so call it
// before the size slot is connected; otherwise each size passed on the way would be applied and
// stored.
void MedicalMainWnd::SetSizeCombo(QComboBox* combo, int pointSize)
{
    // Stops on the first entry of the size; stays on the last when none is.
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        if (combo->itemText(i).toInt() == pointSize)
            break;
    }
}

void MedicalMainWnd::InitFontBars()
{
    // The panel's bars are made when the agent first opens it.
    m_sendArea->m_fontPanel->hide();
}

// Fills the font panel on the first call from the fonts held in the members. Each control gets its
// value before its signal is connected, so showing the stored fonts does not write them back to
// the settings.
void MedicalMainWnd::EnsureFontPanel()
{
    if (m_fontBar)
        return;
    m_fontBar = new Ui::MedicalFontPanel;
    m_fontBar->setupUi(SendArea()->m_fontPanel);
    m_fontBar->fontCombo->setCurrentFont(m_userFont);
    SetSizeCombo(m_fontBar->sizeCombo, m_userFont.pointSize());
    m_fontBar->m_fontBoldBtn->SetChecked(m_userFont.bold());
    m_fontBar->m_fontItalicBtn->SetChecked(m_userFont.italic());
    m_fontBar->m_fontUnderLineBtn->SetChecked(m_userFont.underline());
    connect(m_fontBar->fontCombo, &QFontComboBox::currentFontChanged, this, &MedicalMainWnd::R_UpdateFont);
    connect(m_fontBar->sizeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { R_UpdateFontSize(m_fontBar->sizeCombo->itemText(index)); });
    connect(m_fontBar->m_fontBoldBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnFontBoldBtnClick);
    connect(m_fontBar->m_fontItalicBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnFontItalicBtnClick);
    connect(m_fontBar->m_fontUnderLineBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnFontUnderLineBtnClick);
    connect(m_fontBar->m_fontColorBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnFontColorBtnClick);

    m_fontBar->m_visitor_fontCombo->setCurrentFont(m_visitorFont);
    m_fontBar->m_visitor_sizeCombo->setCurrentIndex(3);
    SetSizeCombo(m_fontBar->m_visitor_sizeCombo, m_visitorFont.pointSize());
    m_fontBar->m_visitor_fontBoldBtn->SetChecked(m_visitorFont.bold());
    m_fontBar->m_visitor_fontItalicBtn->SetChecked(m_visitorFont.italic());
    m_fontBar->m_visitor_fontUnderLineBtn->SetChecked(m_visitorFont.underline());
    connect(m_fontBar->m_visitor_fontCombo, &QFontComboBox::currentFontChanged, this, &MedicalMainWnd::R_OnVisitorUpdateFont);
    connect(m_fontBar->m_visitor_sizeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { R_OnVisitorUpdateFontSize(m_fontBar->m_visitor_sizeCombo->itemText(index)); });
    connect(m_fontBar->m_visitor_fontBoldBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnVisitorFontBoldBtnClick);
    connect(m_fontBar->m_visitor_fontItalicBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnVisitorFontItalicBtnClick);
    connect(m_fontBar->m_visitor_fontUnderLineBtn, &QToolButton::clicked, this,
            &MedicalMainWnd::R_OnVisitorFontUnderLineBtnClick);
    connect(m_fontBar->m_visitor_fontColorBtn, &QToolButton::clicked, this, &MedicalMainWnd::R_OnVisitorFontColorBtnClick);
}

Ui::MedicalFontPanel* MedicalMainWnd::FontBar()
{
    EnsureFontPanel();
    return m_fontBar;
}

void MedicalMainWnd::InitTimers()
{
    m_autoLeaveTimer = new QTimer();
    connect(m_autoLeaveTimer, &QTimer::timeout, this, &MedicalMainWnd::R_AutoLeaveTimeOut);
    m_autoLeaveTimer->start(kAutoLeaveMs);
    m_customerTextTimer = new QTimer();
    connect(m_customerTextTimer, &QTimer::timeout, this, &MedicalMainWnd::R_customerTextChanged);
    m_customerTextTimer->start(kComposingMs);
}

// Attaches the views to the shared models; the destructor must detach exactly these pairs. Panels
// that live in a tab made later are attached through their relay, whose address is valid from
// construction. InitTree runs last, when the contact view is already attached to the tree model.
void MedicalMainWnd::AttachObservers()
{
    UISingleton<UIContactTreeModel>::GetInstance()->Attach(ui->m_contactTreeView);
    UISingleton<UIChatTreeModel>::GetInstance()->Attach(ui->m_chatListView);
    UISingleton<UICommonWordTreeModel>::GetInstance()->Attach(&m_phraseTreeRelay);
    UISingleton<UICommonWordListModel>::GetInstance()->Attach(&m_phraseListRelay);
    UISingleton<UICardDataModel>::GetInstance()->Attach(&m_cardRelay);
    UISingleton<UIChatRecordModel>::GetInstance()->Attach(&m_chatRecordRelay);
    UISingleton<UIChatHistoryModel>::GetInstance()->Attach(ui->m_historyWidgetPanel);
    UISingleton<UIVisitorTrackHistoryModel>::GetInstance()->Attach(ui->m_tarckWidgetPanel);
    UISingleton<UIContactTreeModel>::GetInstance()->InitTree();
}

// The senders are shared objects, so a signal can concern something this window did not start.
// Slots such as R_DoShieldVisitorFinished and R_SendAutoRobotReplyMessage therefore have to check
// first whether it is meant for them.
void MedicalMainWnd::ConnectCommonSignals()
{
    connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_DoShieldVisitorFinished, this,
            &MedicalMainWnd::R_DoShieldVisitorFinished);
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(bus, &CommonSignalController::S_SendAutoRobotReplyMessage, this,
            &MedicalMainWnd::R_SendAutoRobotReplyMessage);
    connect(bus, &CommonSignalController::S_OnCommonWordListItemClick, this,
            &MedicalMainWnd::R_OnCommonWordListItemClick);
    connect(bus, &CommonSignalController::S_OnCommonWordListItemDoubleClick, this,
            &MedicalMainWnd::R_OnCommonWordListItemDoubleClick);
    connect(bus, &CommonSignalController::S_OnCommonWordTreeItemClick, this,
            &MedicalMainWnd::R_OnCommonWordTreeItemClick);
    connect(bus, &CommonSignalController::S_OnCommonWordTreeItemDoubleClick, this,
            &MedicalMainWnd::R_OnCommonWordTreeItemDoubleClick);
    connect(bus, &CommonSignalController::S_OnCommonTreeMenuClick, this, &MedicalMainWnd::R_OnCommonTreeMenuClick);
    connect(bus, &CommonSignalController::S_ChatNumberChanged, this, &MedicalMainWnd::R_ChatNumberChanged);
    connect(bus, &CommonSignalController::S_OnSelectedChatItemData, this, &MedicalMainWnd::R_OnSelectedChatItemData);
    connect(bus, &CommonSignalController::S_OnChatItemSelectChanged, this,
            &MedicalMainWnd::R_OnChatItemSelectChanged);
}

// ---- chat switching ----

void MedicalMainWnd::R_OnSelectedChatItemData(MChatItemData* obj)
{
    // Each chat keeps its own draft whichever way the selection changes.
    SwitchChat(obj, true);
}

// The old item is left unused: SwitchChat knows the chat it leaves by m_curChatUserId. When this
// signal and S_OnSelectedChatItemData report the same change, the second call ends at the id
// comparison.
void MedicalMainWnd::R_OnChatItemSelectChanged(MChatItemData*, MChatItemData* currObj)
{
    SwitchChat(currObj, true);
}

// Swaps the draft and the typing preview, both filed under the visitor's user id. Leaving A with
// "hello" in the box for B stores "hello" under A and loads what is stored under B, an empty text
// if B has nothing yet; returning to A brings "hello" back. With no item only the preview is
// cleared: m_curChatUserId and the box stay, so the draft still belongs to the last chat.
void MedicalMainWnd::SwitchChat(MChatItemData* item, bool withInput)
{
    if (!item) {
        ChatTab()->m_composingLabel->clear();
        ChatTab()->m_composingPanel->show();
        return;
    }
    const QString id = item->GetUserId();
    // Selecting the chat already on show must not touch the box: storing and reloading would move
    // the cursor to the end while the agent is typing.
    if (id == m_curChatUserId)
        return;
    if (!m_curChatUserId.isEmpty()) {
        if (withInput)
            m_savedInputs.insert(m_curChatUserId, SendArea()->m_conversationEdit->toPlainText());
        m_composingTexts.insert(m_curChatUserId, ChatTab()->m_composingLabel->text());
    }
    m_curChatUserId = id;
    if (withInput) {
        // Without the blocker, loading a draft would count as typing: textChanged runs
        // R_ConversationTextChanged, which sends the visitor a typing notice.
        const QSignalBlocker quiet(SendArea()->m_conversationEdit);
        SendArea()->m_conversationEdit->setPlainText(m_savedInputs.value(id));
        SendArea()->m_conversationEdit->moveCursor(QTextCursor::End);
    }
    ChatTab()->m_composingLabel->setText(m_composingTexts.value(id));
    ChatTab()->m_composingPanel->show();
}

void MedicalMainWnd::R_tabPageCurrentChanged(int) {}

// ---- send box ----

MChatItemData* MedicalMainWnd::GetCurrentChatItem() const
{
    return UISingleton<UIChatTreeModel>::GetInstance()->GetCurrentChatItem();
}

bool MedicalMainWnd::CanSendToChatItem(const MChatItemData* item)
{
    return StandardSendTarget::CanReceive(item);
}

QString MedicalMainWnd::GetSendType()
{
    return UISendTypeMenu::Current();
}

// Sends the text to the current chat and returns true only if it was handed to the record model.
// Blank text is refused without a tip, and clearBox then also removes the blanks from the box; a
// chat that cannot receive is refused with a tip. Each path ends with the focus in the box. The
// text is passed on as given, so trimming is up to the caller.
bool MedicalMainWnd::SendText(const QString& text, bool clearBox)
{
    if (text.trimmed().isEmpty()) {
        if (clearBox)
            SendArea()->m_conversationEdit->clear();
        SendArea()->m_conversationEdit->setFocus();
        return false;
    }
    if (!CanSendToChatItem(GetCurrentChatItem())) {
        // The draft stays for a chat that can take it.
        Tip(QStringLiteral("当前对话不能发送消息!"));
        SendArea()->m_conversationEdit->setFocus();
        return false;
    }
    UISingleton<UIChatRecordModel>::GetInstance()->SendMessage(text);
    if (clearBox)
        SendArea()->m_conversationEdit->clear();
    SendArea()->m_conversationEdit->setFocus();
    return true;
}

bool MedicalMainWnd::event(QEvent* event)
{
    // The chat tab and both side tabs count in the widths the columns get
    // when the window is first laid out, so they are there by then whenever
    // it is shown.
    if (event->type() == QEvent::Polish) {
        EnsureChatTab();
        EnsureSideTabs();
    }
    return ToviraMainWnd::event(event);
}

// Looks only at key events of the message box; other events, and those that come before the send
// area exists, go to the base class. A send key is decided wholly by HandleSendKey, whose true
// keeps the key from the edit. Hot keys act on release, and the event still goes on to the base
// class afterwards.
bool MedicalMainWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_sendArea || watched != m_sendArea->m_conversationEdit
        || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return ToviraMainWnd::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (SendKeyRule::IsSendKey(keyEvent->key()))
        return HandleSendKey(keyEvent);
    if (event->type() == QEvent::KeyRelease)
        HandleHotKey(keyEvent);
    return ToviraMainWnd::eventFilter(watched, event);
}

// Splits one send over two events: the press stores the trimmed text, the release sends it.
// m_sendKey judges modifiers and send type, and a combination it turns down goes to NonSendingKey.
// Returning true swallows the key, so the edit adds no line break; false lets it through. With "hi
// " in the box, an accepted press captures "hi", and the accepted release sends "hi" and clears
// the box.
bool MedicalMainWnd::HandleSendKey(QKeyEvent* keyEvent)
{
    const QString sendType = GetSendType();
    if (keyEvent->type() == QEvent::KeyPress) {
        if (!m_sendKey.Press(keyEvent->modifiers(), sendType, keyEvent->timestamp(), keyEvent->isAutoRepeat()))
            return NonSendingKey(keyEvent);
        m_capturedText = SendArea()->m_conversationEdit->toPlainText().trimmed();
        return true;
    }
    // A release whose press went elsewhere does nothing here.
    if (!m_sendKey.IsDown())
        return false;
    // X11 reports a release for every auto-repeat: only the real one sends.
    if (keyEvent->isAutoRepeat())
        return m_sendKey.PressSends();
    if (!m_sendKey.Release(keyEvent->modifiers(), sendType, keyEvent->timestamp()))
        return NonSendingKey(keyEvent);
    const QString text = m_capturedText;
    m_capturedText.clear();
    SendText(text, true);
    return true;
}

bool MedicalMainWnd::NonSendingKey(QKeyEvent* keyEvent)
{
    // The line break of the combination that does not send.
    if (!keyEvent->isAutoRepeat())
        SendArea()->m_conversationEdit->appendPlainText(QString());
    return false;
}

// Runs on each release in the box of a key that is no send key, so it must leave the text alone
// unless both lookups succeed: first a name for the combination, then a phrase stored under it. A
// hit replaces the whole draft instead of inserting at the cursor.
void MedicalMainWnd::HandleHotKey(QKeyEvent* keyEvent)
{
    const QString hotKey = HotKeyText::FromKey(keyEvent->key(), keyEvent->modifiers());
    if (hotKey.isEmpty())
        return;
    const QString content = MedicalData()->CommonWordService()->GetContentByHotkey(hotKey);
    if (content.isEmpty())
        return;
    ReplaceBoxText(content);
    SendArea()->m_conversationEdit->setFocus();
}

// Replaces the draft and remembers the text in m_textPutInBox, by which DoubleClickCommonWord
// later tells inserted text from typed text. Filling the box raises textChanged, so the visitor of
// a running chat gets a typing notice for an inserted phrase as well.
void MedicalMainWnd::ReplaceBoxText(const QString& text)
{
    SendArea()->m_conversationEdit->clear();
    SendArea()->m_conversationEdit->appendPlainText(text);
    m_textPutInBox = text;
}

void MedicalMainWnd::R_OnSendBtnClick()
{
    SendText(SendArea()->m_conversationEdit->toPlainText().trimmed(), true);
}

void MedicalMainWnd::R_OnSendBtnMenuClick()
{
    SendArea()->m_sendBtn->ShowMenu();
}

void MedicalMainWnd::R_MoveOnSendMenuButton(bool isOn)
{
    if (auto* button = qobject_cast<UIMenuButton*>(sender()))
        button->SetBkPanelStyleSheet(isOn ? QStringLiteral("background-color: rgba(0, 170, 255, 255);")
                                          : QStringLiteral("background-color: rgba(0, 170, 255, 0);"));
}

void MedicalMainWnd::R_MoveOnMenuButton(bool isOn)
{
    if (auto* button = qobject_cast<UIMenuButton*>(sender()))
        button->SetBkPanelStyleSheet(isOn ? QStringLiteral("background-color: rgb(220, 220, 220);")
                                          : QStringLiteral("background-color: rgba(244, 244, 244, 0);"));
}

void MedicalMainWnd::StoreOtherSetting(const QString& key, const QString& value)
{
    MedicalData()->PersonalConfigService()->SetUserOtherValue(key, value);
}

// Tells the visitor that the agent is typing, judged by the box alone: text that is not blank
// counts. It is called at each edit and by the timer every five seconds, so the notice goes on
// while a draft stands, even untouched. Only a chat in the state E_CHATITEM_CHAT gets it.
void MedicalMainWnd::SendComposingNotice()
{
    MChatItemData* item = GetCurrentChatItem();
    if (!item || item->GetChatState() != E_CHATITEM_CHAT)
        return;
    if (SendArea()->m_conversationEdit->toPlainText().trimmed().isEmpty())
        return;
    emit UISingleton<CommonSignalController>::GetInstance()->S_OnSendComposingToVisitor(item);
}

void MedicalMainWnd::R_ConversationTextChanged()
{
    SendComposingNotice();
}

void MedicalMainWnd::R_customerTextChanged()
{
    SendComposingNotice();
}

// ---- phrases and robot answers ----

void MedicalMainWnd::ShowColleagueList()
{
    // Filled once: a second colleague list leaves the entries as they are.
    if (PhraseTab()->m_customCBox->count() == 0)
        InitCustomComBoBox();
}

// Puts the general phrase group first and then one entry per colleague, with the group or
// colleague id as item data. Adding the first entry to the empty box makes it current, so
// R_CustomSelectIndexChanged runs at once with the general group; later entries leave the
// selection alone. The colleague list is handed back to the cache at the end, so its pointers must
// not be used after that.
void MedicalMainWnd::InitCustomComBoBox()
{
    // A long colleague list makes this a slow step of filling the window.
    TV_Util_Time timer(QStringLiteral("MedicalMainWnd::InitCustomComBoBox"));
    PhraseTab()->m_customCBox->addItem(QStringLiteral("通用常用语"), GlobalConst::OwnPhraseGroup);
    UICommonDataModel* cache = UISingleton<UICommonDataModel>::GetInstance();
    QList<MContactItemData*> colleagues = cache->GetColleagueMemberList();
    for (const MContactItemData* colleague : qAsConst(colleagues)) {
        if (colleague)
            m_phraseTab->m_customCBox->addItem(UIPlainText::Name(colleague->GetName()), colleague->GetStaticId());
    }
    cache->FreeColleagueMemberList(&colleagues);
}

// Points all three phrase models at the chosen group before loading, so that they work on the same
// one. The controller is asked for phrases only for the general group, and only while no company
// phrases are held. An index of -1, as from an emptied box, gives an empty id.
void MedicalMainWnd::R_CustomSelectIndexChanged(int index)
{
    const QString id = PhraseTab()->m_customCBox->itemData(index).toString();
    UISingleton<UICommonWordListModel>::GetInstance()->SetGroupId(id);
    UISingleton<UIChatCommonWordListModel>::GetInstance()->SetGroupId(id);
    UISingleton<UICommonWordTreeModel>::GetInstance()->SetGroupId(id);
    UISingleton<UICommonWordTreeModel>::GetInstance()->LoadPersonalCommonWords();
    if (id == GlobalConst::OwnPhraseGroup && !MedicalData()->CommonWordService()->CompanyCommonWordInfo())
        MedicalController()->GetCommonWord(id);
}

void MedicalMainWnd::R_OnSearchTextChanged(const QString& text)
{
    SearchCommonWord(text);
}

// An empty text shows the tree; another text shows the list in its place and refreshes
// UICommonWordListModel, to which the list is attached through m_phraseListRelay. The list is
// cleared first, so hits of the last search do not stay among the new ones.
void MedicalMainWnd::SearchCommonWord(const QString& text)
{
    EnsurePhraseTab();
    m_phraseTab->m_commonWordTreeView->setVisible(text.isEmpty());
    m_phraseTab->m_commonWordListWidget->setVisible(!text.isEmpty());
    if (text.isEmpty())
        return;
    m_phraseTab->m_commonWordListWidget->clear();
    UISingleton<UICommonWordListModel>::GetInstance()->Refresh(text);
}

// Gets the keys the focused child did not take. Return and Enter start a robot search if its field
// has the focus; another key while the phrase search field has it repeats the phrase search with
// the text trimmed. m_phraseTab is tested rather than fetched by PhraseTab, so a stray key does
// not build the tab.
void MedicalMainWnd::keyPressEvent(QKeyEvent* event)
{
    // Nobody typed into a phrase tab not made yet.
    if (!m_phraseTab)
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_phraseTab->m_searchrebotEdit->hasFocus())
            SearchRebotAnswer();
    } else if (m_phraseTab->m_searchLineEdit->hasFocus()) {
        SearchCommonWord(m_phraseTab->m_searchLineEdit->text().trimmed());
    }
}

void MedicalMainWnd::SearchRebotAnswer()
{
    if (PhraseTab()->m_rebotChecked->isChecked())
        MedicalController()->GetRebotResultByKey(m_phraseTab->m_searchrebotEdit->text().trimmed());
}

void MedicalMainWnd::PutCommonWordIntoEdit(MCommonWordData* data)
{
    if (!data || data->GetContent().isEmpty())
        return;
    ReplaceBoxText(data->GetContent());
    SendArea()->m_conversationEdit->setFocus();
}

// Decides between sending the phrase and only putting it into the box. Edition 3 sends on a double
// click in tree or list. Edition 1 sends only from the tree and only if commondoubleclick is "1";
// from the list, or without the setting, it fills the box. In other editions the phrase goes into
// the box too.
void MedicalMainWnd::DoubleClickCommonWord(MCommonWordData* data, bool inTree)
{
    if (!data)
        return;
    bool send = m_edition == 3;
    if (m_edition == 1 && inTree) {
        const CommInfo* other = MedicalData()->PersonalConfigService()->GetUserOtherSetting();
        send = other && other->GetValueByKey(QStringLiteral("commondoubleclick")) == QLatin1String("1");
    }
    if (!send) {
        PutCommonWordIntoEdit(data);
        return;
    }
    // Sent at once. Whatever a click put into the box (this phrase, an earlier
    // one, a hot key's or the robot's text) goes with this send; a draft the
    // agent typed stays.
    const QString box = SendArea()->m_conversationEdit->toPlainText().trimmed();
    // Compares trimmed texts. If a click put "Hello" into the box, the box equals it and is
    // cleared with the send. If the agent has since made it "Hello there", neither comparison
    // holds: the phrase is sent and the longer draft stays.
    const bool boxHoldsPhrase = box == data->GetContent().trimmed() || box == m_textPutInBox.trimmed();
    SendText(data->GetContent(), boxHoldsPhrase);
}

void MedicalMainWnd::R_OnCommonWordListItemClick(MCommonWordData* data)
{
    PutCommonWordIntoEdit(data);
}

void MedicalMainWnd::R_OnCommonWordTreeItemClick(MCommonWordData* data)
{
    PutCommonWordIntoEdit(data);
}

void MedicalMainWnd::R_OnCommonWordListItemDoubleClick(MCommonWordData* data)
{
    DoubleClickCommonWord(data, false);
}

void MedicalMainWnd::R_OnCommonWordTreeItemDoubleClick(MCommonWordData* data)
{
    DoubleClickCommonWord(data, true);
}

// Shows the question as the item's text and keeps the answer in Qt::UserRole, where
// R_RebotItemClicked fetches it. An empty list hides the panel, and null entries are skipped. The
// list widget owns its items, so clear also deletes the old ones.
void MedicalMainWnd::GetRebotResultEnd(QList<CommInfo*> answers)
{
    EnsurePhraseTab();
    m_phraseTab->m_rebotPanel->setVisible(!answers.isEmpty());
    m_phraseTab->m_rebotList->clear();
    for (const CommInfo* answer : qAsConst(answers)) {
        if (!answer)
            continue;
        auto* item = new QListWidgetItem(QIcon(), answer->GetValueByKey(QStringLiteral("question")));
        item->setData(Qt::UserRole, answer->GetValueByKey(QStringLiteral("answer")));
        m_phraseTab->m_rebotList->addItem(item);
    }
}

void MedicalMainWnd::R_OnRebotCheckedClick()
{
    if (PhraseTab()->m_rebotChecked->isChecked())
        return;
    m_phraseTab->m_rebotPanel->hide();
    m_phraseTab->m_rebotList->clear();
}

void MedicalMainWnd::R_RebotItemClicked(QListWidgetItem* item)
{
    if (item)
        ReplaceBoxText(item->data(Qt::UserRole).toString());
}

// Offers the robot's answer as a draft, not as a message. It needs isJoin and applies only to the
// chat on show, compared by chat id rather than by pointer; the box must be blank, so an answer
// never overwrites what the agent has typed.
void MedicalMainWnd::R_SendAutoRobotReplyMessage(MChatItemData* objData, QString message, bool isJoin, QString)
{
    if (!isJoin || !objData)
        return;
    MChatItemData* current = GetCurrentChatItem();
    if (!current || current->GetChatId() != objData->GetChatId())
        return;
    if (SendArea()->m_conversationEdit->toPlainText().trimmed().isEmpty())
        SendArea()->m_conversationEdit->setPlainText(message);
}

void MedicalMainWnd::R_OnCommitQuestionBtnClick()
{
    auto* frame = new BaseWnd(nullptr);
    auto* dialog = new UICommitQuestionWnd(nullptr);
    connect(dialog, &UICommitQuestionWnd::S_CommitQuestion, this, &MedicalMainWnd::R_CommitQuestion);
    frame->SetContentWidget(dialog);
    frame->SetTitle(QStringLiteral("提交问题"));
    frame->CenterShow();
    dialog->show();
}

void MedicalMainWnd::R_CommitQuestion(QString question, QString answer)
{
    if (IRobotTeacher* teacher = IRobotTeacher::Instance())
        teacher->AddRobotQuestion(question, answer);
}

// ---- extension buttons ----

void MedicalMainWnd::InitExtendButtons()
{
    if (!MedicalData()->ExtendConfigService()->HasExtendOrderInfo())
        return;
    // The layout that takes the button at the end also gives it a parent, so the window deletes
    // it. The key set below must match the one R_OnExtendClicked compares.
    auto* order = new ExtendToolBtn();
    connect(order, &ExtendToolBtn::S_OnExtendClicked, this, &MedicalMainWnd::R_OnExtendClicked);
    order->setText(QStringLiteral("创建工单"));
    order->SetKey(QStringLiteral("order_item"));
    order->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    order->setIcon(QIcon(QStringLiteral(":/Resources/Image/ex_order.png")));
    order->setIconSize(QSize(36, 36));
    order->setFixedSize(80, 64);
    ui->m_extendLayout_Top->addWidget(order);
}

void MedicalMainWnd::R_OnExtendClicked(QString key)
{
    if (key != QLatin1String("order_item"))
        return;
    auto* order = new UIOrderInfoWnd(nullptr);
    const MChatItemData* item = UISingleton<UIChatTreeModel>::GetInstance()->GetCurrentChatItem();
    if (item)
        order->InitOrderInfo(item->GetUserId(), item->GetStaticId(), item->GetChatId());
    else
        order->InitOrderInfo(QString(), QString(), QString());
    order->show();
}

void MedicalMainWnd::R_OnJoinInBtnClick()
{
    if (MChatItemData* item = GetCurrentChatItem())
        UISingleton<UIRobotModel>::GetInstance()->JoinInChat(item);
}

void MedicalMainWnd::UpdateRobotIcon()
{
    const bool on = Setting(QStringLiteral("isautoreply"), QStringLiteral("0")) == QLatin1String("1");
    ui->m_btn_robot->setIcon(QIcon(on ? QStringLiteral(":/Resources/Image/nav_robot_online.png")
                                      : QStringLiteral(":/Resources/Image/nav_robot.png")));
}

// ---- chat tools ----

void MedicalMainWnd::R_OnEmotionBtnClick()
{
    // Made at the first click and reused after that, so SelectFace is connected once and a chosen
    // face is inserted once.
    if (!m_emotionWnd) {
        auto* picker = new UIEmotionWnd();
        connect(picker, &UIEmotionWnd::SelectFace, this, &MedicalMainWnd::R_SelectFace);
        m_emotionWnd = picker;
    }
    const QPoint at = SendArea()->m_emotionBtn->mapToGlobal(SendArea()->m_emotionBtn->pos());
    m_emotionWnd->move(at.x() - 112, at.y() - 198);
    m_emotionWnd->show();
    m_emotionWnd->activateWindow();
}

void MedicalMainWnd::R_SelectFace(QString key)
{
    SendArea()->m_conversationEdit->insertPlainText(key);
    SendArea()->m_conversationEdit->setFocus();
}

void MedicalMainWnd::R_OnSendFileBtnClick()
{
    // Refused before the agent picks a file, not after.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermSendFile))
        return;
    const QString path = UIOpenFileDialog::Ask(this, QStringLiteral("打开"), QString(), QStringLiteral("*.*"));
    if (path.isEmpty())
        return;
    // The chat is looked up after the file dialog has closed, because the selection can change
    // while it is open; the check must concern the chat the file goes to.
    MChatItemData* item = GetCurrentChatItem();
    if (!CanSendToChatItem(item)) {
        Tip(QStringLiteral("当前对话不能发送消息!"));
        return;
    }
    emit UISingleton<CommonSignalController>::GetInstance()->S_OnSendFile(item, path, E_MSG_FILE);
}

void MedicalMainWnd::R_ActivateShortcut(quint32 keyCode, quint32 modifier)
{
    if (modifier == quint32(Qt::ControlModifier | Qt::AltModifier) && keyCode == 88)
        R_OnScreenShotBtnClick();
}

void MedicalMainWnd::R_OnScreenShotBtnClick()
{
    // Refused before the desktop is cut, not after.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermSendFile))
        return;
    // A dialog that blocks the rest would block the overlay too: no capture then.
    if (!fullScreenWidget::MayOpen())
        return;
    if (GetScreenType() == QLatin1String("hide")) {
        // The frame leaves the desktop picture.
        window()->hide();
        // The wait gives the desktop time to repaint without the window; a picture taken at once
        // could still contain it. Because this is the receiver, the call is dropped if the window
        // is destroyed within those 200 ms.
        QTimer::singleShot(200, this, &MedicalMainWnd::DoScreen);
        return;
    }
    DoScreen();
}

// Takes the desktop picture, opens the overlay and gives it the picture. The picture must be taken
// before show, or the overlay itself could be in it. The current chat is remembered here so that
// R_FinishPixmap can refuse the result if another chat is selected by then. A second request
// during the 200 ms wait leads to a second call, which returns because the overlay is already
// visible.
void MedicalMainWnd::DoScreen()
{
    if (m_screenWidget && m_screenWidget->isVisible())
        return;
    if (!m_screenWidget) {
        m_screenWidget = new fullScreenWidget();
        connect(this, &ToviraMainWnd::setPixmap, m_screenWidget.data(),
                QOverload<QPixmap>::of(&fullScreenWidget::loadBackgroundPixmap));
        connect(m_screenWidget.data(), &fullScreenWidget::finishPixmap, this, &MedicalMainWnd::R_FinishPixmap);
        connect(m_screenWidget.data(), &fullScreenWidget::HideScreenWnd, this, &MedicalMainWnd::R_HideScreenWnd);
    }
    m_captureChat.Remember(GetCurrentChatItem());
    const QPixmap desktop = m_screenWidget->getFullScreenPixmap();
    m_screenWidget->show();
    emit setPixmap(desktop);
}

void MedicalMainWnd::R_FinishPixmap(QPixmap pixmap)
{
    // Only into the chat on show when the capture began, and only while it takes pictures.
    MChatItemData* item = GetCurrentChatItem();
    if (!m_captureChat.IsStill(item) || !CanSendToChatItem(item)) {
        Tip(QStringLiteral("当前对话不能发送消息!"));
        return;
    }
    const QString path = UtilsHelper::GetScreenShotFilePath(m_userId);
    if (pixmap.save(path, "PNG"))
        emit UISingleton<CommonSignalController>::GetInstance()->S_OnSendFile(item, path, E_MSG_SCREENSHOTS);
}

void MedicalMainWnd::R_HideScreenWnd()
{
    if (GetScreenType() == QLatin1String("hide"))
        window()->show();
}

void MedicalMainWnd::R_OnScreenShotMenuClick()
{
    SendArea()->m_screenShotBtn->ShowMenu();
}

QString MedicalMainWnd::GetScreenType()
{
    return Setting(QStringLiteral("screentype"), QString());
}

void MedicalMainWnd::R_OnScreenMenuClicked()
{
    // The mark follows the stored choice, so the option can be switched off again.
    const bool hiding = m_screenAction->data().toString() == QLatin1String("hide");
    // With "hide" in the action, a click stores an empty text and takes the mark away; the next
    // click stores "hide" and brings it back. The setting is written before the call of
    // R_OnScreenShotBtnClick, which reads it again to decide whether the window hides for the
    // capture that follows.
    StoreOtherSetting(QStringLiteral("screentype"), hiding ? QString() : QStringLiteral("hide"));
    m_screenAction->setData(hiding ? QString() : QStringLiteral("hide"));
    m_screenAction->setIcon(hiding ? QIcon() : QIcon(QLatin1String(kMenuMark)));
    R_OnScreenShotBtnClick();
}

void MedicalMainWnd::R_OnFontBtnClick()
{
    EnsureFontPanel();
    SendArea()->m_fontBtn->Toggle();
    SendArea()->m_fontPanel->setVisible(SendArea()->m_fontBtn->IsChecked());
}

// Carries a changed agent font to the message box, the stored settings and the transcript. It runs
// after each change of m_userFont, so each step through the font combo box is stored at once.
void MedicalMainWnd::ApplyUserFont()
{
    SendArea()->m_conversationEdit->setFont(m_userFont);
    MedicalData()->PersonalConfigService()->SetUserFontStyle(m_userFont);
    ChatTab()->m_chatRecordWidgetPanel->SetChatFont(m_userFont, 1);
}

void MedicalMainWnd::ApplyVisitorFont()
{
    MedicalData()->PersonalConfigService()->SetVisitorFontStyle(m_visitorFont);
    ChatTab()->m_chatRecordWidgetPanel->SetChatFont(m_visitorFont, 2);
}

// Takes only the family from the combo box's font, so size, bold, italic and underline of
// m_userFont survive.
void MedicalMainWnd::R_UpdateFont(const QFont& font)
{
    m_userFont.setFamily(font.family());
    ApplyUserFont();
}

void MedicalMainWnd::R_UpdateFontSize(const QString& size)
{
    m_userFont.setPointSize(size.toInt());
    ApplyUserFont();
}

void MedicalMainWnd::R_OnVisitorUpdateFont(const QFont& font)
{
    m_visitorFont.setFamily(font.family());
    ApplyVisitorFont();
}

void MedicalMainWnd::R_OnVisitorUpdateFontSize(const QString& size)
{
    m_visitorFont.setPointSize(size.toInt());
    ApplyVisitorFont();
}

// Shared by the six style buttons; the setter is a QFont member such as &QFont::setBold. The
// button is toggled first and its new state then written to the font, so the two agree. font must
// be the member that visitor selects, as the Apply methods read the member and not this pointer.
void MedicalMainWnd::ToggleFontStyle(SwitchButton* button, QFont* font, void (QFont::*setter)(bool), bool visitor)
{
    button->Toggle();
    (font->*setter)(button->IsChecked());
    if (visitor)
        ApplyVisitorFont();
    else
        ApplyUserFont();
}

void MedicalMainWnd::R_OnFontBoldBtnClick()
{
    ToggleFontStyle(FontBar()->m_fontBoldBtn, &m_userFont, &QFont::setBold, false);
}

void MedicalMainWnd::R_OnFontItalicBtnClick()
{
    ToggleFontStyle(FontBar()->m_fontItalicBtn, &m_userFont, &QFont::setItalic, false);
}

void MedicalMainWnd::R_OnFontUnderLineBtnClick()
{
    ToggleFontStyle(FontBar()->m_fontUnderLineBtn, &m_userFont, &QFont::setUnderline, false);
}

void MedicalMainWnd::R_OnVisitorFontBoldBtnClick()
{
    ToggleFontStyle(FontBar()->m_visitor_fontBoldBtn, &m_visitorFont, &QFont::setBold, true);
}

void MedicalMainWnd::R_OnVisitorFontItalicBtnClick()
{
    ToggleFontStyle(FontBar()->m_visitor_fontItalicBtn, &m_visitorFont, &QFont::setItalic, true);
}

void MedicalMainWnd::R_OnVisitorFontUnderLineBtnClick()
{
    ToggleFontStyle(FontBar()->m_visitor_fontUnderLineBtn, &m_visitorFont, &QFont::setUnderline, true);
}

// Changes *color only for a valid answer and returns whether it did, so the callers store nothing
// and recolour nothing after an invalid one.
bool MedicalMainWnd::PickColor(QColor* color)
{
    const QColor chosen = UIFontWidgetPanel::AskColor(*color);
    if (!chosen.isValid())
        return false;
    *color = chosen;
    return true;
}

void MedicalMainWnd::R_OnFontColorBtnClick()
{
    if (!PickColor(&m_userColor))
        return;
    MedicalData()->PersonalConfigService()->SetUserColor(m_userColor.name());
    ChatTab()->m_chatRecordWidgetPanel->SetChatFontColor(m_userColor, 1);
}

void MedicalMainWnd::R_OnVisitorFontColorBtnClick()
{
    if (!PickColor(&m_visitorColor))
        return;
    MedicalData()->PersonalConfigService()->SetVisitorColor(m_visitorColor.name());
    ChatTab()->m_chatRecordWidgetPanel->SetChatFontColor(m_visitorColor, 2);
}

void MedicalMainWnd::R_OnClearAllBtnClick()
{
    UISingleton<UIChatTreeModel>::GetInstance()->ClearClosedChatItems();
}

// ---- chat actions ----

void MedicalMainWnd::Tip(const QString& text)
{
    if (m_tip)
        m_tip(QString::fromUtf8(kMedicalTipTitle), text);
}

// True only for a running chat with a visitor that this agent holds. If the shared data has no
// record of the chat, ownership cannot be compared and the transfer is allowed; with a record, its
// CustomerID must be the user's own id.
bool MedicalMainWnd::CheckTransferChat(const MChatItemData* item) const
{
    if (!item || item->GetChatState() != E_CHATITEM_CHAT || item->GetItemType() != E_CHATITEMTYPE_VISITOR)
        return false;
    // The chat record is kept under its chat id.
    const UIChatInfo* chat = UISingleton<UICommonDataModel>::GetInstance()->GetChatByChatId(item->GetChatId());
    return !chat || chat->CustomerID() == m_userId;
}

void MedicalMainWnd::R_OnTransferBtnClick()
{
    MChatItemData* item = GetCurrentChatItem();
    if (!CheckTransferChat(item)) {
        Tip(QStringLiteral("对话已经结束或者尚未开始, 不能转移!"));
        return;
    }
    // Refused before the agent picks a colleague, not after.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermTransChat))
        return;
    ShowTransferWnd(item->GetUserId());
}

// The modality is set before the frame is shown, since a change takes effect only on a hidden
// window. R_TransferChat later takes the visitor from the dialog's signal and not from the
// selection, so the agent's current chat may change meanwhile.
void MedicalMainWnd::ShowTransferWnd(const QString& visitorId)
{
    auto* frame = new BaseWnd(nullptr);
    auto* content = new UITransitDialogueWnd();
    connect(content, &UITransitDialogueWnd::S_TransferChat, this, &MedicalMainWnd::R_TransferChat);
    frame->SetContentWidget(content);
    frame->SetTitle(QStringLiteral("对话转移"));
    frame->setWindowModality(Qt::ApplicationModal);
    content->SetVisitorId(visitorId);
    frame->CenterShow();
}

// Sends the transfer out and prepares its closing line. The line is stored before the signal, so
// that a TransChatSent called while the signal is handled finds it. It is removed right after, so
// a transfer that was not sent leaves no line behind for a later one with the same visitor. A
// report that comes after the emit has returned finds nothing and writes nothing.
void MedicalMainWnd::R_TransferChat(QString visitorId, QString colleagueId, bool withHistory, QString summary)
{
    const UIContactInfo* colleague = UISingleton<UICommonDataModel>::GetInstance()->GetColleagueMemberByID(colleagueId);
    if (!colleague)
        return;
    // The two-argument arg fills %1 and %2 in one pass, so a %2 inside a colleague's name is not
    // replaced by the time.
    const QString line = QStringLiteral("您已经将对话转移给同事%1，您与访客的对话已被关闭 %2")
                             .arg(colleague->DisplayInnerName(), QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    // The line goes into the chat page once the transfer has gone out.
    m_pendingTransfers.insert(visitorId, line);
    emit UISingleton<CommonSignalController>::GetInstance()->S_OnTransferChat(visitorId, colleagueId, withHistory,
                                                                            summary);
    m_pendingTransfers.remove(visitorId);
}

// Writes the line prepared by R_TransferChat. take also removes it, so a second report for the
// same visitor adds nothing, and a report for a transfer not begun here gives an empty text and
// ends.
void MedicalMainWnd::TransChatSent(QString visitorId, QString, int)
{
    const QString line = m_pendingTransfers.take(visitorId);
    if (line.isEmpty())
        return;
    if (MChatItemData* item = UISingleton<UIChatTreeModel>::GetInstance()->GetChatItemByUserId(visitorId))
        UISingleton<UIChatRecordModel>::GetInstance()->AddSystemInfo(item, line);
}

void MedicalMainWnd::R_OnInviteEvaluationBtnClick()
{
    MChatItemData* item = GetCurrentChatItem();
    if (!item || item->GetChatState() != E_CHATITEM_CHAT) {
        Tip(QStringLiteral("该对话不能邀请对方评价!"));
        return;
    }
    if (item->GetChatId().isEmpty()) {
        LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__, QStringLiteral("邀请评价的会话id找不到。"));
        return;
    }
    emit UISingleton<CommonSignalController>::GetInstance()->S_OnInviteEvaluationBtnClick(item->GetChatId(),
                                                                                        item->GetUserId());
    UISingleton<UIChatRecordModel>::GetInstance()->AddSystemInfo(
        item, QStringLiteral("邀请访客进行评价的请求已成功发送给访客！"));
}

void MedicalMainWnd::R_OnChatSummaryBtnBtnClick()
{
    MChatItemData* item = GetCurrentChatItem();
    if (!item || (item->GetChatState() != E_CHATITEM_CHAT && item->GetChatState() != E_CHATITEM_CLOSED)) {
        Tip(QStringLiteral("该对话不能总结!"));
        return;
    }
    ShowChatSummaryWnd(item->GetChatId());
}

void MedicalMainWnd::ShowChatSummaryWnd(const QString& chatId)
{
    auto* summary = new UIChatSummaryWnd(nullptr);
    summary->setAttribute(Qt::WA_DeleteOnClose);
    summary->setWindowModality(Qt::ApplicationModal);
    summary->SetChatId(chatId);
    summary->show();
}

void MedicalMainWnd::R_OnShieldVisitorBtnClick()
{
    MChatItemData* item = GetCurrentChatItem();
    if (!item || item->GetItemType() != E_CHATITEMTYPE_VISITOR) {
        Tip(QStringLiteral("请先选择相应的访客!"));
        return;
    }
    ShowShieldVisitorWnd(item->GetStaticId(), item->GetChatId(), item->GetValueByKey(QStringLiteral("ip")));
}

void MedicalMainWnd::ShowShieldVisitorWnd(const QString& staticId, const QString& chatId, const QString& ip)
{
    // Open takes the ip before the chat id, this method after it; all three are strings, so the
    // compiler would not notice a swap. Open can also return null, and then there is nothing to
    // connect.
    if (UIShieldVisitorWnd* shield = UIShieldVisitorWnd::Open(staticId, ip, chatId))
        connect(shield, &UIShieldVisitorWnd::S_ShieldVisitorFinished, this, &MedicalMainWnd::R_ShieldVisitorFinished);
}

// The id is noted before the signal goes out, so an answer that arrives during the emit is already
// recognised by R_DoShieldVisitorFinished.
void MedicalMainWnd::R_ShieldVisitorFinished(QString id, QString ip, QString type, QString expires, QString note,
                                             QString chatId, int flag)
{
    m_pendingShields.insert(id);
    emit UISingleton<CommonSignalController>::GetInstance()->S_DoShieldVisitor(id, ip, type, expires, note, chatId,
                                                                             flag);
}

// remove is false for an id that was not asked for here, so requests made elsewhere, or a second
// answer to the same one, show no tip. Only the code "200" counts as success; with another code
// the tip gives the reason.
void MedicalMainWnd::R_DoShieldVisitorFinished(QString id, QString code, QString reason, QString)
{
    // The success tip waits for the service's answer.
    if (!m_pendingShields.remove(id))
        return;
    if (code == QLatin1String("200"))
        Tip(QStringLiteral("屏蔽访客成功！"));
    else
        Tip(QStringLiteral("屏蔽访客失败：%1").arg(reason));
}

void MedicalMainWnd::R_OnCopyBtnClick()
{
    if (MChatItemData* item = GetCurrentChatItem())
        emit UISingleton<CommonSignalController>::GetInstance()->S_OnCopyAllByVid(item->GetUserId());
}

void MedicalMainWnd::R_OnRefreshBtnClick()
{
    ChatListRefresh::Request();
}

void MedicalMainWnd::R_CardCheckClicked()
{
    CardTab()->m_cardPanel->setVisible(SendArea()->m_checkBox->isChecked());
    ui->tabWidget_2->setCurrentIndex(1);
}

// Runs a tree menu command on the given contact, not on the selected chat. EditCard works without
// a node, the other two are skipped when node is null, and an unknown command does nothing.
void MedicalMainWnd::R_OnCommonTreeMenuClick(QString command, MContactItemData* node)
{
    if (command == QLatin1String("EditCard")) {
        ui->tabWidget_2->setCurrentIndex(1);
    } else if (command == QLatin1String("ChatSummary") && node) {
        if (node->GetChatId().isEmpty())
            Tip(QStringLiteral("该对话不能总结!"));
        else
            ShowChatSummaryWnd(node->GetChatId());
    } else if (command == QLatin1String("ShieldVisitor") && node) {
        ShowShieldVisitorWnd(node->GetStaticId(), node->GetChatId(), node->GetValueByKey(QStringLiteral("ip")));
    }
}

// ---- navigation ----

void MedicalMainWnd::R_OnSystemSettingBtnClick()
{
    ShowWebPageByType(E_URI_CONSOLE);
}

// Serves the buttons registered with AddNavButton, told apart by sender(). Keys in the map open a
// web page; the rest are handled one by one, the Chinese ones by the same slots the send area's
// own buttons use. An unregistered sender gives an empty key, which matches nothing.
void MedicalMainWnd::R_NavBtnClick()
{
    static const QMap<QString, int> pages = {
        {QStringLiteral("ViewCard"), E_URI_VISITOR_CARD},     {QStringLiteral("ViewMessage"), E_URI_LEAVE_MESSAGE},
        {QStringLiteral("ViewRegister"), E_URI_FORM},         {QStringLiteral("ViewChat"), E_URI_CHAT_RECORD},
        {QStringLiteral("ProcessDiagnosis"), E_URI_DIAGNOSIS}, {QStringLiteral("ReportAnalysis"), E_URI_REPORT},
        {QStringLiteral("center_manager"), E_URI_CONSOLE},    {QStringLiteral("crm"), E_URI_CRM},
        {QStringLiteral("AI"), E_URI_AI},
    };
    const QString key = m_navBtnKeyMap.value(sender());
    if (pages.contains(key))
        ShowWebPageByType(pages.value(key));
    else if (key == QLatin1String("help"))
        OpenUrlInBrowser(WebPageAddress::HelpPageAddress());
    else if (key == QStringLiteral("对话转移"))
        R_OnTransferBtnClick();
    else if (key == QStringLiteral("邀请评价"))
        R_OnInviteEvaluationBtnClick();
    else if (key == QStringLiteral("对话总结"))
        R_OnChatSummaryBtnBtnClick();
    else if (key == QStringLiteral("屏蔽访客"))
        R_OnShieldVisitorBtnClick();
    else if (key == QStringLiteral("复制对话"))
        R_OnCopyBtnClick();
    else if (key == QLatin1String("robot_setting"))
        emit UISingleton<CommonSignalController>::GetInstance()->S_OpenSettingWindow(key);
}

void MedicalMainWnd::R_OnMoreBtnClick()
{
    ui->m_moreBtn->ShowMenu();
}

void MedicalMainWnd::R_OnMoreMenuClicked()
{
    static const QMap<QString, int> pages = {
        {QStringLiteral("visitorCard"), E_URI_VISITOR_CARD}, {QStringLiteral("leaveMessage"), E_URI_LEAVE_MESSAGE},
        {QStringLiteral("registryForm"), E_URI_FORM},        {QStringLiteral("AI"), E_URI_AI},
        {QStringLiteral("CARD_ALLOCATION"), E_URI_CARD_ALLOCATION}, {QStringLiteral("WORK_ORDER"), E_URI_WORK_ORDER},
        {QStringLiteral("FreePhone"), E_URI_FREE_PHONE},
    };
    if (auto* action = qobject_cast<QAction*>(sender())) {
        const QString key = action->data().toString();
        if (pages.contains(key))
            ShowWebPageByType(pages.value(key));
    }
}

void MedicalMainWnd::R_OnNavPersonalSettingBtnClick()
{
    ui->m_navPersonalSettingBtn->ShowMenu();
}

// The password entry calls R_PasswordResultOK, whose argument is ignored: it simply asks for the
// password setting. Keys in kSettingWindows are passed on unchanged, so they must be the names the
// receivers of S_OpenSettingWindow expect.
void MedicalMainWnd::R_OnPersonalSettingMenuClicked()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QString key = action->data().toString();
    if (key == QLatin1String("visitorshield"))
        ShowWebPageByType(E_URI_VISITOR_FILTER);
    else if (key == QLatin1String("modifypassword"))
        R_PasswordResultOK(true);
    else if (key == QLatin1String("LockWnd"))
        ShowLockWnd(m_tip);
    else if (key == QLatin1String("commonword"))
        ShowCommonWordSettingWnd();
    else if (kSettingWindows.contains(key))
        emit UISingleton<CommonSignalController>::GetInstance()->S_OpenSettingWindow(key);
}

void MedicalMainWnd::ShowCommonWordSettingWnd()
{
    UISettingCommonWordWnd::Open(GlobalConst::OwnPhraseGroup);
}

// Switches three navigation icons between a plain picture and a "more" picture by the counts
// received: a visitorCard of "3" gives aa_viewcard_more.png, "0" gives nav_view_card.png. The
// count for the registration button comes under the key form, not under the name of its
// permission.
void MedicalMainWnd::GetMoreCountEnd(CommInfo* counts)
{
    if (!counts)
        return;
    struct MoreIcon {
        const char* key;
        QToolButton* button;
        const char* more;
        const char* normal;
    };
    const MoreIcon icons[] = {
        {"visitorCard", ui->m_btn_view_card, "aa_viewcard_more", "nav_view_card"},
        {"form", ui->m_btn_view_register, "aa_viewregist_more", "nav_view_register"},
        {"leaveMessage", ui->m_btn_view_message, "aa_viewmessage_more", "nav_view_message"},
    };
    for (const MoreIcon& icon : icons) {
        // A missing key or a text that is no number reads 0: the normal icon.
        const QString key = QLatin1String(icon.key);
        const bool more = counts->GetValueByKey(key).toInt(nullptr, 10) != 0;
        icon.button->setIcon(
            QIcon(QStringLiteral(":/Resources/Image/%1.png").arg(QLatin1String(more ? icon.more : icon.normal))));
    }
}

// Only leaving is handled: it puts the normal picture back. The picture under the pointer comes
// from the hover rule of the style sheet set in SetNavMenuButton.
void MedicalMainWnd::R_MoveOnNavMenuButton(bool isOn)
{
    auto* button = qobject_cast<UIMenuButton*>(sender());
    if (button && !isOn)
        button->SetBkPanelStyleSheet(QStringLiteral("border-image: url(:/Resources/Image/toolbtn_normal.png);"));
}

void MedicalMainWnd::OpenUrlInBrowser(const QString& address)
{
    // Only web addresses go to the system browser.
    const QUrl url(address);
    // QUrl gives the scheme in lower case, so an address in capitals passes too. One without a
    // scheme has an empty one and is not opened.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

// ---- notifications ----

void MedicalMainWnd::ShowTip(const QString& key)
{
    m_notifier->ShowTip(key);
}

bool MedicalMainWnd::IsFlashing() const
{
    return m_notifier->IsFlashing();
}

int MedicalMainWnd::QueueTimerCount() const
{
    return m_notifier->QueueTimerCount();
}

void MedicalMainWnd::R_OnTimer()
{
    m_notifier->Alert();
}

// Flashing ends when the window becomes active by whatever means. ActivationChange also comes when
// the window loses activation, hence the test of isActiveWindow.
void MedicalMainWnd::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_notifier->StopFlashing();
    ToviraMainWnd::changeEvent(event);
}

void MedicalMainWnd::AddVisitor(UIVisitorInfo*)
{
    ShowTip(QStringLiteral("visitOnline"));
}

void MedicalMainWnd::CreateTempChat(UIChatInfo*)
{
    ShowTip(QStringLiteral("creatchat"));
}

void MedicalMainWnd::CreateTransferChat(UIChatInfo*, QString)
{
    ShowTip(QStringLiteral("receiveTransferMessage"));
}

// The notifier gets the visitor's ViewVid, and RemoveWaitQueueInfoByVid takes a visitor out again
// by id, so the two have to use the same kind of id.
void MedicalMainWnd::AddWaitQueueInfo(UIWaitVisitorInfo* visitor)
{
    if (!visitor)
        return;
    ShowTip(QStringLiteral("waitQueueVisitor"));
    m_notifier->AddQueueVisitor(visitor->ViewVid());
}

void MedicalMainWnd::RemoveWaitQueueInfoByVid(QString visitorId)
{
    m_notifier->RemoveQueueVisitor(visitorId);
}

void MedicalMainWnd::R_SendQueueTimeOutTip()
{
    m_notifier->QueueTimeOut(qobject_cast<QTimer*>(sender()));
}

void MedicalMainWnd::GetWaitQueueEnd()
{
    ui->m_lQueueCount->setText(QString::number(MedicalData()->WaitVisitorInfoService()->GetQueueVisitorCount()));
}

void MedicalMainWnd::GetCompanyInfoEnd()
{
    if (const CommInfo* info = MedicalData()->PersonalConfigService()->GetCompanyInfoSetting())
        ui->m_lTodayVisitorNumber->setText(info->GetValueByKey(QStringLiteral("viewCount")));
}

void MedicalMainWnd::R_ChatNumberChanged(QString value)
{
    ui->m_msgCountLabel->setText(value);
}

// A message that arrives proves the connection works, so the lost-connection state is ended before
// the message is sorted. colleagueMessage "0" marks a visitor's message and "1" one from a
// colleague; with another or missing value nothing further happens.
void MedicalMainWnd::ReceiveMessage(CommInfo* message)
{
    if (!message)
        return;
    if (m_notifier->SetDisconnected(false, false))
        ui->m_disconnetTip->hide();
    const QString colleague = message->GetValueByKey(QStringLiteral("colleagueMessage"));
    if (colleague == QLatin1String("0"))
        HandleVisitorMessage(message);
    else if (colleague == QLatin1String("1"))
        ShowTip(QStringLiteral("innerContact"));
}

// Handles typing previews and the tip for shown messages. A preview for the chat on show goes
// straight into the label; one for another chat is stored under the sender's id, from where
// SwitchChat takes it when that chat is selected. Previews from a colleague's id are not stored.
// The tip is raised only for the types in IsShownMessageType and only if the shared data knows the
// chat id.
void MedicalMainWnd::HandleVisitorMessage(CommInfo* message)
{
    const QString chatId = message->GetValueByKey(QStringLiteral("chatId"));
    const QString fromUserId = message->GetValueByKey(QStringLiteral("fromUserId"));
    const int type = UtilsHelper::GetMessageTypeByString(message->GetValueByKey(QStringLiteral("type")));
    if (type == E_MSG_COMPOSING) {
        const QString preview = TypingPreview::Text(message->GetValueByKey(QStringLiteral("text")));
        MChatItemData* current = GetCurrentChatItem();
        if (current && current->GetChatId() == chatId) {
            ChatTab()->m_composingPanel->show();
            ChatTab()->m_composingLabel->setText(preview);
        } else if (!UISingleton<UICommonDataModel>::GetInstance()->GetColleagueMemberByID(fromUserId)) {
            m_composingTexts.insert(fromUserId, preview);
        }
    }
    if (IsShownMessageType(type) && UISingleton<UICommonDataModel>::GetInstance()->GetChatByChatId(chatId))
        ShowTip(QStringLiteral("receiveMessage"));
}

void MedicalMainWnd::R_AutoLeaveTimeOut()
{
    m_notifier->LeaveIfIdle();
}

void MedicalMainWnd::SetDisconnectState(bool disconnected)
{
    m_notifier->SetDisconnected(disconnected);
    ui->m_disconnetTip->setVisible(disconnected && ui->widget_11->isVisible());
}

// Brings the robot parts in line with the stored setting. The card tab is tested by m_cardTab and
// not fetched by CardTab, so that a change of settings does not build it; a tab made later is not
// touched here.
void MedicalMainWnd::OtherSettingChanged()
{
    UpdateRobotIcon();
    const bool robot = Setting(QStringLiteral("isautoreply"), QStringLiteral("0")) == QLatin1String("1");
    ui->m_robotWidget->setVisible(robot);
    if (!robot)
        ui->m_progressBar->hide();
    if (m_cardTab)
        m_cardTab->m_cardPanel->UpdateNewCardBtn();
}

void MedicalMainWnd::CheckWeakPassword()
{
    m_notifier->CheckWeakPassword();
}

// Reached both by the notifier's signal and from the personal settings menu; the flag is ignored,
// so the password window is asked for in either case.
void MedicalMainWnd::R_PasswordResultOK(bool)
{
    emit UISingleton<CommonSignalController>::GetInstance()->S_OpenSettingWindow(QStringLiteral("modifypassword"));
}
