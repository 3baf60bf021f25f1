/*
 * Runs the chat monitoring page: a filtered table of chats and, beside it, a hidden pane to read,
 * answer or take over the chat clicked. The pane is built in parts by m_parts; a slot that needs a
 * part calls Ensure first, and relays do the same for the models. The bus brings row clicks,
 * typing previews, fonts and phrases, and much of it is acted on only while this tab is in front.
 * Drafts and previews are kept by user id, so switching rows swaps them in and out.
 */
#include "UIWSMonitorChatWidget.h"

// The tool bar's header keeps a pointer to the capture widget by value.
#include "fullScreenWidget.h"
#include "ui_UIWSMonitorChatCardPage.h"
#include "ui_UIWSMonitorChatChatPage.h"
#include "ui_UIWSMonitorChatEditPart.h"
#include "ui_UIWSMonitorChatFontBars.h"
#include "ui_UIWSMonitorChatHistoryPage.h"
#include "ui_UIWSMonitorChatPanel.h"
#include "ui_UIWSMonitorChatTrackPage.h"
#include "ui_UIWSMonitorChatUpperPart.h"
#include "ui_UIWSMonitorChatWidget.h"

#include "IUIFramePresenter.h"
#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "GlobalConstants.h"
#include "HotKeyText.h"
#include "ChatListRefresh.h"
#include "IUIController.h"
#include "MCommonWordData.h"
#include "MFontData.h"
#include "MMonitorChatData.h"
#include "ObserverCommands.h"
#include "TypingPreview.h"
#include "SendKeyRule.h"
#include "UIChatInfo.h"
#include "UICommonDataModel.h"
#include "UICommonWordSearchWnd.h"
#include "UIFontModel.h"
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "UIDeferredBuilder.h"
#include "UIMonitorChatFilterWnd.h"
#include "UIObserverRelay.h"
#include "UIPermissionGuard.h"
#include "UISendTypeMenu.h"
#include "UISingleton.h"
#include "UITextOnlyPaste.h"
#include "UIWSChatTreeModel.h"
#include "UIWSMonitorChatCardDataModel.h"
#include "UIWSMonitorChatHistoryModel.h"
#include "UIWSMonitorChatRecordModel.h"
#include "UIWSMonitorChatTableModel.h"
#include "UIWSMonitorChatTrackHistoryModel.h"
#include "UIWSToolBarModel.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace {
// The filter carries its own "remember me" flag under this key; "1" means it is also stored.
const QString kIsSave = QStringLiteral("isSave");
const int kMonitorLazyHideMs = 100;
// The hidden right side, made one part a turn after the page. The last two
// build nothing of their own: they stand for the chat tab's page and for the
// whole side, by what they need.
enum MonitorChatPart {
    // These are ids for Add and Ensure. What a part needs first is stated in AddParts and is not
    // implied by the order here.
    ChatFramePart,
    ChatUpperPart,
    ChatEditPart,
    ChatTrackPart,
    ChatCardPart,
    ChatHistoryPart,
    ChatFontPart,
    ChatConversationPart,
    ChatSidePart
};
const UIWSMonitorChatWidget::ButtonImages kTabImages = {QStringLiteral(":/Resources/Ws/btn56x36_normal.png"),
                                                        QStringLiteral(":/Resources/Ws/btn56x36_over.png")};
const UIWSMonitorChatWidget::ButtonImages kModeImages = {QStringLiteral(":/Resources/Ws/btn70x30_normal.png"),
                                                         QStringLiteral(":/Resources/Ws/btn70x30_over.png")};

DbUiPersonalConfigService* MonitorPersonalConfig()
{
    return DbUiService::GetInstance()->PersonalConfigService();
}

UIWSMonitorChatTableModel* ChatTable()
{
    return UIWSMonitorChatTableModel::GetInstance();
}

IUIController* MonitorController()
{
    return UISingleton<IUIController>::GetInstance();
}

// Return is the main key and Enter the one on the number pad; Qt reports them as different keys.
bool IsReturn(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
} // namespace

// The order matters: Init makes the parts and sets the count to "0", then the table's signals are
// connected, and only then are the held rows shown, so a count announced for them reaches the
// label.
UIWSMonitorChatWidget::UIWSMonitorChatWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIWSMonitorChatWidget)
{
    m_ui->setupUi(this);
    // From here on eventFilter can run while the send box does not exist yet, which is why it
    // tests m_edit.
    m_ui->m_mc_searchLine->installEventFilter(this);
    Init();
    connect(m_ui->m_monitorChatTableView, &UIMonitorChatTableView::S_OnViewCountChanged, this,
            &UIWSMonitorChatWidget::R_OnViewCountChanged);
    connect(m_ui->m_monitorChatTableView, &UIMonitorChatTableView::S_OnRowRemoved, this,
            &UIWSMonitorChatWidget::R_OnMonitorRowRemoved);
    // The page may be built after chats began: the table starts with them.
    ChatTable()->ShowHeldRows(m_ui->m_monitorChatTableView);
    m_parts->Start();
}

// Detaching comes first, while the relays and the table view that the models point to are still
// alive. The search window may never have been made or may be gone already, so it is deleted only
// if the pointer still holds one.
UIWSMonitorChatWidget::~UIWSMonitorChatWidget()
{
    DetachObservers();
    if (m_searchWnd)
        delete m_searchWnd.data();
    delete m_filter;
    delete m_ui;
}

UIMonitorChatTableView* UIWSMonitorChatWidget::TableView() const
{
    return m_ui->m_monitorChatTableView;
}

// AddParts must come before AttachObservers: a relay that is told something calls Ensure, which
// goes through m_parts.
void UIWSMonitorChatWidget::Init()
{
    AddParts();
    AttachObservers();
    ConnectCommonSignals();
    CommInfo* saved = MonitorPersonalConfig()->GetMonitorChatFilterSetting();
    // The page works on its own copy, because later handlers delete and replace m_filter and must
    // not touch the object held by the config service. Without a stored filter it starts empty, so
    // m_filter is not null after this.
    m_filter = saved ? new CommInfo(*saved) : new CommInfo();
    ConnectWidgets();
    // The pane stays hidden until a row is clicked.
    m_ui->m_mc_panel->hide();
    // With nothing stored the mode is "1", automatic. SetRefreshSetting emits nothing, so loading
    // the value does not write it back.
    m_ui->m_refreshBtnPanel->SetRefreshSetting(
        MonitorController()->GetConfigValue(QStringLiteral("monitorchat_refresh"), QStringLiteral("1")));
    m_ui->m_mc_chatnumberLabel->setText(QStringLiteral("0"));
}

// The lists name what must exist before a part is built, since each builder sets up its widgets on
// a place inside an earlier one. The font bars, for example, sit on m_upper->m_mc_fontPanel, so
// they need the upper part, which in turn needs the frame. A new part that uses another's pointer
// must list it here.
void UIWSMonitorChatWidget::AddParts()
{
    m_parts = new UIDeferredBuilder(this);
    m_parts->Add(ChatFramePart, [this] { BuildFrame(); });
    m_parts->Add(ChatUpperPart, {ChatFramePart}, [this] { BuildUpperPart(); });
    m_parts->Add(ChatFontPart, {ChatUpperPart}, [this] { BuildFontBars(); });
    m_parts->Add(ChatEditPart, {ChatUpperPart}, [this] { BuildEditPart(); });
    m_parts->Add(ChatTrackPart, {ChatFramePart}, [this] { BuildTrackPage(); });
    m_parts->Add(ChatCardPart, {ChatFramePart}, [this] { BuildCardPage(); });
    m_parts->Add(ChatHistoryPart, {ChatFramePart}, [this] { BuildHistoryPage(); });
    // The empty builders are enough: asking for one of these ids brings in the parts it lists.
    m_parts->Add(ChatConversationPart, {ChatUpperPart, ChatFontPart, ChatEditPart}, [] {});
    m_parts->Add(ChatSidePart, {ChatConversationPart, ChatTrackPart, ChatCardPart, ChatHistoryPart}, [] {});
}

void UIWSMonitorChatWidget::Ensure(int part)
{
    m_parts->Ensure(part);
}

// The tab bar and the stack with its pages still empty; the chat page's two
// halves are set up on it later.
void UIWSMonitorChatWidget::BuildFrame()
{
    // The members are set before the connects and styling below, and before SetCurrentTabButton,
    // which skips the tabs while m_panel is null.
    auto* panel = m_parts->SetUp<Ui::UIWSMonitorChatPanel>(m_ui->m_mc_panel);
    auto* chatPage = m_parts->SetUp<Ui::UIWSMonitorChatChatPage>(panel->m_mc_chatPage);
    m_panel = panel;
    m_chatPage = chatPage;
    using W = UIWSMonitorChatWidget;
    connect(m_panel->m_mc_closeBtn, &QToolButton::clicked, this, &W::R_OnMC_CloseBtnClick);
    connect(m_panel->m_mc_chatBtn, &SwitchButton::S_Clicked, this, &W::R_OnMC_ChatBtnClick);
    connect(m_panel->m_mc_historyBtn, &SwitchButton::S_Clicked, this, &W::R_OnMC_HistoryBtnClick);
    connect(m_panel->m_mc_trackBtn, &SwitchButton::S_Clicked, this, &W::R_OnMC_TrackBtnClick);
    connect(m_panel->m_mc_cardBtn, &SwitchButton::S_Clicked, this, &W::R_OnMC_CardBtnClick);
    m_panel->m_chatMonitorStackedWidget->setCurrentIndex(0);
    for (SwitchButton* tab : {m_panel->m_mc_chatBtn, m_panel->m_mc_cardBtn, m_panel->m_mc_historyBtn,
                              m_panel->m_mc_trackBtn})
        SetSwitchButtonStyle(tab, kTabImages);
    // This has to follow the styling, which leaves each button unchecked.
    SetCurrentTabButton(QStringLiteral("m_mc_chatBtn"));
}

// The transcript and the typing preview; the font bars' place stays hidden.
void UIWSMonitorChatWidget::BuildUpperPart()
{
    auto* upper = m_parts->SetUp<Ui::UIWSMonitorChatUpperPart>(m_chatPage->upperPart);
    m_upper = upper;
    m_upper->m_composingLabel->clear();
    m_upper->m_composingPanel->show();
    m_upper->m_mc_chatRecordWidgetPanel->SetTabType(E_TAB_MONITORCHAT);
    // R_OnFontBtnClicked shows this place when the font button is pressed.
    m_upper->m_mc_fontPanel->hide();
}

// The bubble and text switches and the two font bars, on their hidden place.
void UIWSMonitorChatWidget::BuildFontBars()
{
    auto* bars = m_parts->SetUp<Ui::UIWSMonitorChatFontBars>(m_upper->m_mc_fontPanel);
    m_fontBars = bars;
    m_fontBars->m_mc_customerFontPanel->SetTabType(E_TAB_MONITORCHAT);
    m_fontBars->m_mc_visitorFontPanel->SetTabType(E_TAB_MONITORCHAT);
    InitFontPanels();
    SetModeButtonStyle(m_fontBars->m_mc_bubblebtn, kModeImages);
    SetModeButtonStyle(m_fontBars->m_mc_txtBtn, kModeImages);
    connect(m_fontBars->m_mc_bubblebtn, &SwitchButton::S_Clicked, this, &UIWSMonitorChatWidget::R_OnBubbleBtnClick);
    connect(m_fontBars->m_mc_txtBtn, &SwitchButton::S_Clicked, this, &UIWSMonitorChatWidget::R_OnTxtBtnClick);
    // Marks bubble mode as the chosen one without calling SetBubbleMode; only a click changes the
    // mode.
    SetCurrentTabButton(QStringLiteral("m_mc_bubblebtn"));
}

// The tool bar, the send box and its buttons. The preview's tick box is here:
// the upper part whose preview it governs comes first.
void UIWSMonitorChatWidget::BuildEditPart()
{
    auto* edit = m_parts->SetUp<Ui::UIWSMonitorChatEditPart>(m_chatPage->editPanel_2);
    m_edit = edit;
    m_edit->m_mc_conversationEdit->installEventFilter(this);
    UITextOnlyPaste::Install(m_edit->m_mc_conversationEdit);
    // A font that arrived before the box was made was kept in m_editFont and is applied now.
    if (m_editFont)
        m_edit->m_mc_conversationEdit->setFont(*m_editFont);
    // The qualified call reaches the observer base's own SetTabType; the plain call below resolves
    // through the tool bar's class. Both are made so that both hold the tab.
    m_edit->m_mc_toolBarPanel->IUIObserverImp::SetTabType(E_TAB_MONITORCHAT);
    m_edit->m_mc_toolBarPanel->SetTabType(E_TAB_MONITORCHAT);
    m_edit->m_mc_toolBarPanel->SetHistoryBtnVisible(false);
    InitSendButton();
    using W = UIWSMonitorChatWidget;
    connect(m_edit->m_mc_transferMeBtn, &QToolButton::clicked, this, &W::R_OnMC_TransferMeBtnClick);
    connect(m_edit->m_mc_checkBox, &QCheckBox::clicked, this, &W::R_OnCheckBoxClick);
    connect(m_edit->m_mc_conversationEdit, &QPlainTextEdit::textChanged, this,
            &W::R_OnMC_ChatConversationEditTextChanged);
}

// The track, card and history pages, each set up on its place in the stack.
void UIWSMonitorChatWidget::BuildTrackPage()
{
    auto* track = m_parts->SetUp<Ui::UIWSMonitorChatTrackPage>(m_panel->m_mc_trackPage);
    m_trackPage = track;
    m_trackPage->m_mc_tarckWidgetPanel->SetTabType(E_TAB_MONITORCHAT);
}

void UIWSMonitorChatWidget::BuildCardPage()
{
    auto* card = m_parts->SetUp<Ui::UIWSMonitorChatCardPage>(m_panel->m_mc_cardPage);
    m_card = card;
    m_card->m_mc_cardPanel->SetTabType(E_TAB_MONITORCHAT);
    // The card's columns may have come before its panel.
    UIWSMonitorChatCardDataModel::GetInstance()->ShowColumnsTo(m_card->m_mc_cardPanel);
}

void UIWSMonitorChatWidget::BuildHistoryPage()
{
    auto* history = m_parts->SetUp<Ui::UIWSMonitorChatHistoryPage>(m_panel->m_mc_historyPage);
    m_historyPage = history;
    m_historyPage->m_mc_historyWidgetPanel->SetTabType(E_TAB_MONITORCHAT);
}

// The relay belongs to m_relays and the caller gets a plain pointer. Because the vector holds
// unique_ptrs, that address stays valid when the vector grows. The function is run to find the
// panel and may give null.
IUIObserver* UIWSMonitorChatWidget::Relay(std::function<IUIObserver*()> panel)
{
    m_relays.push_back(std::make_unique<UIObserverRelay>(std::move(panel)));
    return m_relays.back().get();
}

// The right side's panels are not made yet: relays stand for them in their
// models' lists from the start, in the same places, so whatever a model tells
// before a panel exists has it made and reaches it.
void UIWSMonitorChatWidget::AttachObservers()
{
    // A pointer to member names the bar before any bar exists. It is captured by value because the
    // inner function outlives this call, and it is applied to m_fontBars only after Ensure has
    // run.
    const auto fontBar = [this](UIFontWidgetPanel* Ui::UIWSMonitorChatFontBars::*bar) {
        return Relay([this, bar]() -> IUIObserver* {
            Ensure(ChatFontPart);
            return m_fontBars ? m_fontBars->*bar : nullptr;
        });
    };
    UIFontModel* fonts = UIFontModel::GetInstance();
    // The list is kept so that DetachObservers can undo exactly these pairs. The table view is
    // entered directly because it was made with the page itself.
    m_observed = {
        {fonts, fontBar(&Ui::UIWSMonitorChatFontBars::m_mc_customerFontPanel)},
        {fonts, fontBar(&Ui::UIWSMonitorChatFontBars::m_mc_visitorFontPanel)},
        {UIWSMonitorChatTrackHistoryModel::GetInstance(), Relay([this]() -> IUIObserver* {
             Ensure(ChatTrackPart);
             return m_trackPage ? m_trackPage->m_mc_tarckWidgetPanel : nullptr;
         })},
        {UIWSMonitorChatHistoryModel::GetInstance(), Relay([this]() -> IUIObserver* {
             Ensure(ChatHistoryPart);
             return m_historyPage ? m_historyPage->m_mc_historyWidgetPanel : nullptr;
         })},
        {UIWSMonitorChatCardDataModel::GetInstance(), Relay([this]() -> IUIObserver* {
             Ensure(ChatCardPart);
             return m_card ? m_card->m_mc_cardPanel : nullptr;
         })},
        {UIWSMonitorChatRecordModel::GetInstance(), Relay([this]() -> IUIObserver* {
             Ensure(ChatUpperPart);
             return m_upper ? m_upper->m_mc_chatRecordWidgetPanel : nullptr;
         })},
        {UIWSToolBarModel::GetInstance(), Relay([this]() -> IUIObserver* {
             Ensure(ChatEditPart);
             return m_edit ? m_edit->m_mc_toolBarPanel : nullptr;
         })},
        {ChatTable(), m_ui->m_monitorChatTableView}};
    for (const auto& [model, observer] : m_observed)
        model->Attach(observer);
}

// The models outlive the page: they must not keep its panels.
void UIWSMonitorChatWidget::DetachObservers()
{
    for (const auto& [model, observer] : m_observed)
        model->Detach(observer);
}

// The bus also carries events meant for other tabs. The slots for faces, the font button and
// common words therefore test IsCurrentTab, while row clicks, font changes and received messages
// are handled whichever tab is in front.
void UIWSMonitorChatWidget::ConnectCommonSignals()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using W = UIWSMonitorChatWidget;
    using B = CommonSignalController;
    connect(bus, &B::S_CurrentTabPageChanged, this, &W::R_CurrentTabPageChanged);
    connect(bus, &B::S_OnFontChanged, this, &W::R_OnFontChanged);
    connect(bus, &B::S_OnSelectFace, this, &W::R_OnSelectFace);
    connect(bus, &B::S_OnFontBtnClicked, this, &W::R_OnFontBtnClicked);
    connect(bus, &B::S_OnClickMonitorChatItem, this, &W::R_OnClickMonitorChatItem);
    connect(bus, &B::S_OnCommonWordListItemClick, this, &W::R_OnCommonWordListItemClick);
    connect(bus, &B::S_OnCommonWordListItemDoubleClick, this, &W::R_OnCommonWordListItemDoubleClick);
    connect(bus, &B::S_ReceiveMessage, this, &W::R_ReceiveMessage);
}

void UIWSMonitorChatWidget::ConnectWidgets()
{
    using W = UIWSMonitorChatWidget;
    connect(m_ui->m_mc_searchBtn, &QToolButton::clicked, this, &W::R_OnMC_SearchBtnClick);
    connect(m_ui->m_mc_moreFilterBtn, &QToolButton::clicked, this, &W::R_OnMC_MoreFilterBtnClick);
    connect(m_ui->m_mc_clearFilterBtn, &QToolButton::clicked, this, &W::R_OnMC_ClearFilterBtnClick);
    connect(m_ui->m_refreshBtnPanel, &UIRefreshButtonPanel::S_OnRefreshClicked, this, &W::R_OnMC_RefreshBtnClick);
    connect(m_ui->m_refreshBtnPanel, &UIRefreshButtonPanel::S_OnRefreshSetting, this, &W::R_OnRefreshSetting);
}

// All three text colours are the same, so only the image tells a checked tab from an unchecked
// one.
void UIWSMonitorChatWidget::SetSwitchButtonStyle(SwitchButton* button, const ButtonImages& images)
{
    const QString dark = QStringLiteral("#333333");
    ApplySwitchStyles(button, images, {dark, dark, dark});
}

void UIWSMonitorChatWidget::SetModeButtonStyle(SwitchButton* button, const ButtonImages& images)
{
    const QString blue = QStringLiteral("#45a7f3");
    ApplySwitchStyles(button, images, {blue, QStringLiteral("#666666"), blue});
}

// A checked button keeps the "over" image even under the mouse; an unchecked one shows "normal"
// and changes to "over" on hover or press. Passing several strings to one arg call fills all
// places in a single pass, so a percent sign within a path is not taken for a place. The button
// ends up unchecked, so callers mark the chosen one afterwards.
void UIWSMonitorChatWidget::ApplySwitchStyles(SwitchButton* button, const ButtonImages& images,
                                              const TextColours& colours)
{
    button->SetCheckedStyle(QStringLiteral("QToolButton,QToolButton:hover,QToolButton:pressed{border-image: "
                                           "url(%1); color:%2;}")
                                .arg(images.over, colours.on));
    button->SetUncheckedStyle(QStringLiteral("QToolButton{border-image: url(%1); color:%2;}"
                                             "QToolButton:hover,QToolButton:pressed{border-image: url(%3); color:%4;}")
                                  .arg(images.normal, colours.off, images.over, colours.hover));
    button->SetChecked(false);
    button->RefreshStyle();
}

// Buttons are found by object name in two separate groups, tabs and modes, and only the group that
// holds the name changes. "m_mc_txtBtn" checks the text button and unchecks the bubble button, and
// the open tab keeps its mark. A group not built yet is empty, never matches and is skipped. The
// names must equal the object names in the forms.
void UIWSMonitorChatWidget::SetCurrentTabButton(const QString& name)
{
    QList<SwitchButton*> tabs;
    if (m_panel)
        tabs = {m_panel->m_mc_chatBtn, m_panel->m_mc_cardBtn, m_panel->m_mc_historyBtn, m_panel->m_mc_trackBtn};
    QList<SwitchButton*> modes;
    if (m_fontBars)
        modes = {m_fontBars->m_mc_bubblebtn, m_fontBars->m_mc_txtBtn};
    for (const QList<SwitchButton*>& group : {tabs, modes}) {
        const bool inGroup = std::any_of(group.begin(), group.end(),
                                         [&](SwitchButton* b) { return b->objectName() == name; });
        if (!inGroup)
            continue;
        for (SwitchButton* button : group)
            button->SetChecked(button->objectName() == name);
    }
}

// The page is given as a pointer to member so that it is looked up on m_panel after Ensure. Any
// part passed here must need the frame, or m_panel could still be null.
void UIWSMonitorChatWidget::ShowConversationPage(int part, QWidget* Ui::UIWSMonitorChatPanel::*page,
                                                 const QString& tabName)
{
    Ensure(part);
    m_panel->m_chatMonitorStackedWidget->setCurrentWidget(m_panel->*page);
    SetCurrentTabButton(tabName);
}

// Table side -------------------------------------------------------------

void UIWSMonitorChatWidget::ApplyFilter()
{
    // The model gets the trimmed text and a copy of the conditions, so later changes to m_filter
    // have no effect there until ApplyFilter is called again.
    ChatTable()->ApplyFilter(m_ui->m_mc_searchLine->text().trimmed(), CommInfo(*m_filter));
}

void UIWSMonitorChatWidget::DoSearch()
{
    ApplyFilter();
}

// Each release is swallowed, not just Return. Typing still works because a line edit takes its
// text from key presses.
bool UIWSMonitorChatWidget::OnSearchLineKeyRelease(QKeyEvent* event)
{
    if (IsReturn(event))
        DoSearch();
    return true;
}

void UIWSMonitorChatWidget::R_OnMC_SearchBtnClick()
{
    DoSearch();
}

void UIWSMonitorChatWidget::R_OnMC_MoreFilterBtnClick()
{
    auto* dialog = new UIMonitorChatFilterWnd();
    connect(dialog, &UIMonitorChatFilterWnd::S_OnSettingMCFilter, this, &UIWSMonitorChatWidget::R_OnSettingMCFilter);
    // The dialog opens on the filter in force, with its remember box following the stored flag
    // "1".
    if (m_filter)
        dialog->SetFilterInfo(m_filter->GetValueByKey(kIsSave) == QLatin1String("1"), CommInfo(*m_filter));
    if (IUIFramePresenter* frames = UIServiceSlot<IUIFramePresenter>::Get())
        frames->ShowCentred(dialog, QStringLiteral("对话监控过滤设置"), true);
}

// Without isSave the new filter lasts only as long as this page, and the stored one stays as it
// was. info is a copy of its own, so deleting m_filter first cannot harm it.
void UIWSMonitorChatWidget::R_OnSettingMCFilter(bool isSave, CommInfo info)
{
    if (isSave)
        MonitorPersonalConfig()->SetMonitorChatFilterSetting(info);
    delete m_filter;
    m_filter = new CommInfo(info);
    ApplyFilter();
}

void UIWSMonitorChatWidget::R_OnMC_ClearFilterBtnClick()
{
    // The flag is read before the filter is deleted and put into the empty one, so clearing the
    // conditions does not change the choice to remember.
    const QString isSave = m_filter ? m_filter->GetValueByKey(kIsSave) : QString();
    delete m_filter;
    m_filter = new CommInfo();
    m_filter->SetValueByKey(kIsSave, isSave);
    // A filter the agent chose not to remember must not replace the stored one.
    if (isSave == QLatin1String("1"))
        MonitorPersonalConfig()->SetMonitorChatFilterSetting(*m_filter);
    // ApplyFilter reads the search line, so it must be emptied first.
    m_ui->m_mc_searchLine->clear();
    ApplyFilter();
}

void UIWSMonitorChatWidget::R_OnMC_RefreshBtnClick()
{
    ChatTable()->ReloadAllChats();
    ChatListRefresh::Request();
}

void UIWSMonitorChatWidget::StoreOtherSetting(const QString& key, const QString& value)
{
    MonitorPersonalConfig()->SetUserOtherValue(key, value);
}

void UIWSMonitorChatWidget::R_OnRefreshSetting(bool isAuto)
{
    StoreOtherSetting(QStringLiteral("monitorchat_refresh"), isAuto ? QStringLiteral("1") : QStringLiteral("0"));
}

void UIWSMonitorChatWidget::R_OnViewCountChanged(int number)
{
    // The total is never shown smaller than the visible count. With 3 rows shown and 12 held the
    // label reads "3/12"; if the model reported only 2, it would read "3/3".
    const int total = qMax(ChatTable()->GetItemCount(), number);
    m_ui->m_mc_chatnumberLabel->setText(QStringLiteral("%1/%2").arg(number).arg(total));
}

// m_currentUserId is kept, so if the same user's row comes back and is clicked, the text typed for
// it is still in the box.
void UIWSMonitorChatWidget::R_OnMonitorRowRemoved(const QString& userId)
{
    // The chat on show left the table (taken over, ended): its pane goes with
    // it, so nothing is sent into or taken from a chat no longer watched.
    if (userId == m_currentUserId)
        m_ui->m_mc_panel->hide();
}

// Conversation tabs and take-over ------------------------------------------

void UIWSMonitorChatWidget::R_OnMC_ChatBtnClick()
{
    ShowConversationPage(ChatConversationPart, &Ui::UIWSMonitorChatPanel::m_mc_chatPage,
                         QStringLiteral("m_mc_chatBtn"));
}

void UIWSMonitorChatWidget::R_OnMC_TrackBtnClick()
{
    ShowConversationPage(ChatTrackPart, &Ui::UIWSMonitorChatPanel::m_mc_trackPage,
                         QStringLiteral("m_mc_trackBtn"));
}

void UIWSMonitorChatWidget::R_OnMC_CardBtnClick()
{
    ShowConversationPage(ChatCardPart, &Ui::UIWSMonitorChatPanel::m_mc_cardPage, QStringLiteral("m_mc_cardBtn"));
}

void UIWSMonitorChatWidget::R_OnMC_HistoryBtnClick()
{
    ShowConversationPage(ChatHistoryPart, &Ui::UIWSMonitorChatPanel::m_mc_historyPage,
                         QStringLiteral("m_mc_historyBtn"));
    // The page must be current and built before it scrolls; ShowConversationPage has seen to both.
    m_historyPage->m_mc_historyWidgetPanel->ScrollBottom();
}

void UIWSMonitorChatWidget::R_OnMC_CloseBtnClick()
{
    // Only hides the pane: the current user and the draft remain, and a click on the same row
    // brings them back.
    m_ui->m_mc_panel->hide();
}

// Nothing is taken yet; the answer comes to R_OnTransferMeResultOK, where the rights and the chat
// are examined.
void UIWSMonitorChatWidget::R_OnMC_TransferMeBtnClick()
{
    UIMessageBox::Ask(QStringLiteral("提示"), QStringLiteral("确认要抢接吗？"), this,
                      &UIWSMonitorChatWidget::R_OnTransferMeResultOK);
}

void UIWSMonitorChatWidget::R_OnTransferMeResultOK(bool isOk)
{
    if (!isOk)
        return;
    // The agent hears of a missing right before anything else: taking a
    // colleague's chat is supervision, and a hand-over too.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermMonitorVisitorChat)
        || !UIPermissionGuard::Permitted(GlobalConst::PermTransChat))
        return;
    // The chat is looked up when the answer arrives, not when the question was put, so it may have
    // left the table by then.
    MMonitorChatData* record = GetCurrentMonitorChat();
    if (!record)
        return;
    // A chat the agent holds already is taken once only.
    if (UIWSChatTreeModel::GetInstance()->GetChatItemByChatId(record->GetChatId())) {
        UIMessageTip::Show(QStringLiteral("提示"), QStringLiteral("该对话已被抢接！"));
        return;
    }
    // The page only asks for the hand-over on the bus; it changes neither the table nor the chat
    // itself.
    emit CommonSignalController::GetInstance()->S_OnTransferChatToMe(record->GetUserId(), record->GetChatId(),
                                                                      record->GetCustomerId());
}

// Sending and taking over both act on the table model's current item, and both cope with null.
MMonitorChatData* UIWSMonitorChatWidget::GetCurrentMonitorChat() const
{
    return ChatTable()->GetCurrentItem();
}

// Send box -----------------------------------------------------------------

bool UIWSMonitorChatWidget::IsCurrentTab() const
{
    return m_curTabType == E_TAB_MONITORCHAT;
}

void UIWSMonitorChatWidget::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    m_curTabType = curType;
}

QString UIWSMonitorChatWidget::GetSendType() const
{
    return UISendTypeMenu::Current();
}

// Returning true keeps an event from the watched widget. Send box presses and releases, and search
// line releases, go to their handlers, which decide that; everything else passes to the base.
bool UIWSMonitorChatWidget::eventFilter(QObject* watched, QEvent* event)
{
    const bool sendBox = m_edit && watched == m_edit->m_mc_conversationEdit;
    if (event->type() == QEvent::KeyRelease) {
        if (sendBox)
            return OnSendBoxKeyRelease(static_cast<QKeyEvent*>(event));
        if (watched == m_ui->m_mc_searchLine)
            return OnSearchLineKeyRelease(static_cast<QKeyEvent*>(event));
    }
    if (sendBox && event->type() == QEvent::KeyPress)
        return OnSendKeyPress(static_cast<QKeyEvent*>(event));
    // A click in the search window also takes the focus from the box, so the window is left up for
    // a short while instead of closing at once. The event itself still reaches the box.
    if (sendBox && event->type() == QEvent::FocusOut && m_searchWnd && m_searchWnd->isVisible())
        StartLazyHide();
    return QWidget::eventFilter(watched, event);
}

// Sending takes two steps: the press captures the text and the release sends it. An accepted press
// is swallowed so the box adds no line break; a refused one goes on to the box as ordinary input.
// The send type is read on each press, so a changed setting applies at once.
bool UIWSMonitorChatWidget::OnSendKeyPress(QKeyEvent* event)
{
    if (!SendKeyRule::IsSendKey(event->key())
        || !m_sendKey.Press(event->modifiers(), GetSendType(), event->timestamp(), event->isAutoRepeat()))
        return false;
    if (IsCurrentTab())
        m_pendingText = m_edit->m_mc_conversationEdit->toPlainText().trimmed();
    return true;
}

bool UIWSMonitorChatWidget::OnSendBoxKeyRelease(QKeyEvent* event)
{
    if (SendKeyRule::IsSendKey(event->key())) {
        // A held key produces repeated releases, which are ignored; only the real one may send.
        if (!event->isAutoRepeat() && m_sendKey.Release(event->modifiers(), GetSendType(), event->timestamp())) {
            // The text is taken out before it is sent, so a further release without a new press
            // finds nothing and SendText drops it.
            const QString text = m_pendingText;
            m_pendingText.clear();
            SendText(text);
        }
        return true;
    }
    // Other keys may be hot keys for a stored phrase, which replaces whatever is in the box. An
    // unknown combination or an empty phrase changes nothing.
    const QString hotKey = GetHotkeyText(event);
    if (!hotKey.isEmpty()) {
        const QString phrase = DbUiService::GetInstance()->CommonWordService()->GetContentByHotkey(hotKey);
        if (!phrase.isEmpty())
            ReplaceSendBoxText(phrase);
    }
    return true;
}

QString UIWSMonitorChatWidget::GetHotkeyText(QKeyEvent* event) const
{
    return HotKeyText::FromKey(event->key(), event->modifiers());
}

// Having a row is not enough: the common data model must also know the chat by its id.
bool UIWSMonitorChatWidget::IsChatOpen(MMonitorChatData* record) const
{
    return record && UICommonDataModel::GetInstance()->GetChatByChatId(record->GetChatId(), true);
}

// An empty text or another tab ends this silently; a missing right or a chat that is not open
// tells the agent. The box is emptied only once the text has been handed to the record model.
// There is no Ensure here, so callers must already have the edit part.
void UIWSMonitorChatWidget::SendText(const QString& text)
{
    if (text.isEmpty() || !IsCurrentTab())
        return;
    if (!UIPermissionGuard::Permitted(GlobalConst::PermMonitorVisitorChat))
        return;
    // A text that cannot go out stays in the box.
    if (!IsChatOpen(GetCurrentMonitorChat())) {
        UIMessageTip::Show(QStringLiteral("提示"), QStringLiteral("当前没有可发送的对话，消息未发送！"));
        return;
    }
    UIWSMonitorChatRecordModel::GetInstance()->SendMessage(text);
    m_edit->m_mc_conversationEdit->clear();
    m_edit->m_mc_conversationEdit->setFocus();
}

void UIWSMonitorChatWidget::R_OnSendBtnClick()
{
    Ensure(ChatEditPart);
    SendText(m_edit->m_mc_conversationEdit->toPlainText().trimmed());
}

void UIWSMonitorChatWidget::InitSendButton()
{
    // The menu has to exist before SetupSendButton passes it on; as a child of this page it is
    // deleted with it.
    m_sendMenu = new QMenu(this);
    SetupSendButton(m_edit->m_mc_sendBtn);
}

void UIWSMonitorChatWidget::SetupSendButton(UIMenuButton* button)
{
    if (!button)
        return;
    UISendTypeMenu::SetUpSendButton(this, button, m_sendMenu, QStringLiteral("#279af2"));
    connect(button, &UIMenuButton::S_MoveOnButton, this, &UIWSMonitorChatWidget::R_MoveOnSendMenuButton);
    connect(button, &UIMenuButton::S_MainBtnClicked, this, &UIWSMonitorChatWidget::R_OnSendBtnClick);
    connect(button, &UIMenuButton::S_ArrawBtnClicked, this, &UIWSMonitorChatWidget::R_OnSendBtnMenuClick);
}

void UIWSMonitorChatWidget::R_OnSendBtnMenuClick()
{
    if (!IsCurrentTab())
        return;
    Ensure(ChatEditPart);
    m_edit->m_mc_sendBtn->ShowMenu();
}

void UIWSMonitorChatWidget::R_MoveOnSendMenuButton(bool) {}

// Replaces the whole content, unlike R_OnSelectFace, which inserts at the cursor. The change also
// fires textChanged, so the word search runs on the new text.
void UIWSMonitorChatWidget::ReplaceSendBoxText(const QString& text)
{
    Ensure(ChatEditPart);
    m_edit->m_mc_conversationEdit->clear();
    m_edit->m_mc_conversationEdit->appendPlainText(text);
    m_edit->m_mc_conversationEdit->setFocus();
}

// Runs for changes made by code as well as for typing, including a draft put back when the chat is
// switched. The address of m_searchWnd is passed, so the callee can fill in the window itself.
void UIWSMonitorChatWidget::R_OnMC_ChatConversationEditTextChanged()
{
    UICommonWordSearchWnd::OfferForInput(&m_searchWnd, m_edit->m_mc_conversationEdit->toPlainText(),
                                         m_edit->m_mc_toolBarPanel, m_edit->m_mc_conversationEdit);
}

void UIWSMonitorChatWidget::StartLazyHide()
{
    // With this page as the context object, the timer call is dropped if the page is destroyed
    // first.
    QTimer::singleShot(kMonitorLazyHideMs, this, &UIWSMonitorChatWidget::R_OnLazyHidden);
}

void UIWSMonitorChatWidget::R_OnLazyHidden()
{
    // The window can have gone during the wait.
    if (m_searchWnd)
        m_searchWnd->hide();
}

void UIWSMonitorChatWidget::InsertCommonWord(MCommonWordData* dataObj)
{
    if (!dataObj || dataObj->GetContent().isEmpty() || !IsCurrentTab())
        return;
    ReplaceSendBoxText(dataObj->GetContent());
    // Hiding comes after the replacement, because that fires textChanged and could offer the
    // search window again.
    if (m_searchWnd)
        m_searchWnd->hide();
}

void UIWSMonitorChatWidget::R_OnCommonWordListItemClick(MCommonWordData* dataObj)
{
    if (IsCurrentTab())
        InsertCommonWord(dataObj);
}

// A double click does the same as a single one. As the box is replaced and not added to, receiving
// both signals still leaves the phrase there once.
void UIWSMonitorChatWidget::R_OnCommonWordListItemDoubleClick(MCommonWordData* dataObj)
{
    if (IsCurrentTab())
        InsertCommonWord(dataObj);
}

void UIWSMonitorChatWidget::R_OnSelectFace(QString tagName)
{
    if (!IsCurrentTab())
        return;
    Ensure(ChatEditPart);
    // The tag goes in at the cursor, or over the selection, and the rest of the draft stays.
    m_edit->m_mc_conversationEdit->insertPlainText(tagName);
    m_edit->m_mc_conversationEdit->setFocus();
}

void UIWSMonitorChatWidget::InitFontPanels()
{
    // Type 1 is the customer's font, the one R_OnFontChanged also uses for the send box; type 2 is
    // the visitor's.
    m_fontBars->m_mc_customerFontPanel->SetUserType(1);
    m_fontBars->m_mc_visitorFontPanel->SetUserType(2);
    // A page built after the fonts were read shows them as they are now.
    UIFontModel* fonts = UIFontModel::GetInstance();
    for (MFontData* font : {fonts->GetVisitorFont(), fonts->GetUserFont()}) {
        if (!font)
            continue;
        // Both bars are given both fonts, just as both are attached to the one font model; nothing
        // is sorted out here. A font not read yet is skipped.
        m_fontBars->m_mc_customerFontPanel->UpdateObject(ObserverCmd::InitFont, font);
        m_fontBars->m_mc_visitorFontPanel->UpdateObject(ObserverCmd::InitFont, font);
    }
}

void UIWSMonitorChatWidget::R_OnFontBtnClicked(bool isDown)
{
    if (!IsCurrentTab())
        return;
    Ensure(ChatFontPart);
    // m_upper is set by now because the font part needs the upper part.
    m_upper->m_mc_fontPanel->setVisible(isDown);
}

// Only type 1 changes the send box, whichever tab is in front. The font is kept even without a
// box, and BuildEditPart applies it later.
void UIWSMonitorChatWidget::R_OnFontChanged(MFontData* obj)
{
    if (!obj || obj->GetFontType() != 1)
        return;
    m_editFont = obj->GetFont();
    if (m_edit)
        m_edit->m_mc_conversationEdit->setFont(*m_editFont);
}

void UIWSMonitorChatWidget::R_OnBubbleBtnClick()
{
    SetCurrentTabButton(QStringLiteral("m_mc_bubblebtn"));
    MonitorController()->SetBubbleMode(true);
}

void UIWSMonitorChatWidget::R_OnTxtBtnClick()
{
    SetCurrentTabButton(QStringLiteral("m_mc_txtBtn"));
    MonitorController()->SetBubbleMode(false);
}

// Switching chats and the typing preview -------------------------------------

void UIWSMonitorChatWidget::R_OnClickMonitorChatItem(MMonitorChatData* dataObj)
{
    // The code below uses both m_upper and m_edit without testing them, so the side must be
    // complete first. The pane is shown before the early return, so that clicking the row of a
    // closed pane opens it again.
    Ensure(ChatSidePart);
    m_ui->m_mc_panel->show();
    const QString userId = dataObj ? dataObj->GetUserId() : QString();
    // The row already shown, clicked again: what is typed stays.
    if (dataObj && userId == m_currentUserId)
        return;
    // The old chat's texts must be put away before m_currentUserId changes. If "hi" is typed for
    // user A and B is clicked, "hi" is stored under A and the box shows B's draft or nothing;
    // clicking A again brings "hi" back.
    if (!m_currentUserId.isEmpty()) {
        m_composingTexts.insert(m_currentUserId, m_upper->m_composingLabel->text());
        m_unsentTexts.insert(m_currentUserId, m_edit->m_mc_conversationEdit->toPlainText());
    }
    m_currentUserId = userId;
    // A user without a draft gives an empty string, and so does a null record, since nothing is
    // stored under an empty id from here.
    m_edit->m_mc_conversationEdit->setPlainText(m_unsentTexts.value(userId));
    const bool preview = m_edit->m_mc_checkBox->isChecked();
    // With the preview off, or no record, the label is emptied rather than left with the previous
    // chat's words.
    m_upper->m_composingLabel->setText(preview && dataObj ? m_composingTexts.value(userId) : QString());
    m_upper->m_composingPanel->setVisible(preview);
}

void UIWSMonitorChatWidget::R_ReceiveMessage(Im_Message msg)
{
    // Until the send side is made its preview box stands ticked and no chat
    // is on show: a line typed in another chat is only kept.
    if (m_edit && !m_edit->m_mc_checkBox->isChecked()) {
        m_upper->m_composingLabel->clear();
        m_upper->m_composingPanel->hide();
        return;
    }
    if (msg.GetMsgType() != E_MSG_COMPOSING)
        return;
    const QString sender = msg.GetValueByKey(QStringLiteral("fromUserId"));
    const QString preview = TypingPreview::Text(msg.GetValueByKey(QStringLiteral("text")));
    // The chat on show gets its preview at once. Another sender's is stored for the moment that
    // row is clicked, unless the sender is a colleague, whose typing is not kept.
    if (sender == m_currentUserId) {
        Ensure(ChatUpperPart);
        m_upper->m_composingPanel->show();
        m_upper->m_composingLabel->setText(preview);
    } else if (!UICommonDataModel::GetInstance()->GetColleagueMemberByID(sender)) {
        m_composingTexts.insert(sender, preview);
    }
}

// Only the setting is stored here. The visible preview follows later, when R_ReceiveMessage or a
// click on another row reads the box.
void UIWSMonitorChatWidget::R_OnCheckBoxClick()
{
    StoreOtherSetting(QStringLiteral("composing"),
                      m_edit->m_mc_checkBox->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}
