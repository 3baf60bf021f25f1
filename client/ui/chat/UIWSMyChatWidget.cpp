/*
 * Runs the agent's chat page: transcript, history, send box, font strip, and a column with visitor
 * card, track and phrase pages. The edit area is made in the constructor; the column and the font
 * bars are made in parts by a deferred builder, or earlier when something calls EnsurePart or
 * EnsureFontBars. Until then relays stand for the column's panels in the models' observer lists.
 * Bus signals set the current tab and chat, and drafts and typing previews are kept per user id
 * and swapped when the chat changes. Text from the send key or button ends in SendText, which
 * hands it to the transcript model.
 */
#include "UIWSMyChatWidget.h"

#include "UIPlainText.h"
#include "UITextOnlyPaste.h"
// The tool bar keeps its capture overlay in a guarded pointer.
#include "fullScreenWidget.h"
#include "GlobalConstants.h"
#include "ui_UIWSMyChatCardContents.h"
#include "ui_UIWSMyChatCardPage.h"
#include "ui_UIWSMyChatEditPart.h"
#include "ui_UIWSMyChatPage.h"
#include "ui_UIWSMyChatPhraseListContents.h"
#include "ui_UIWSMyChatPhraseListPage.h"
#include "ui_UIWSMyChatPhraseTreeContents.h"
#include "ui_UIWSMyChatPhraseTreePage.h"
#include "ui_UIWSMyChatTrackPage.h"
#include "ui_UIWSMyChatWidget.h"

#include "CommonSignalController.h"
#include "HotKeyText.h"
#include "IUIController.h"
#include "MChatItemData.h"
#include "MCommonWordData.h"
#include "MFontData.h"
#include "MobileNumberMask.h"
#include "TypingPreview.h"
#include "SendKeyRule.h"
#include "SwitchButton.h"
#include "UICardDataModel.h"
#include "UIChatHistoryModel.h"
#include "UICommonWordListModel.h"
#include "UICommonWordSearchWnd.h"
#include "UICommonWordTreeModel.h"
#include "UIDeferredBuilder.h"
#include "UIFontModel.h"
#include "UIFontWidgetPanel.h"
#include "UIObserverRelay.h"
#include "UIWebView.h"
#include "ObserverCommands.h"
#include "UISendTypeMenu.h"
#include "UISettingCommonWordWnd.h"
#include "UIToolBarModel.h"
#include "UIVisitorTrackHistoryModel.h"
#include "UICommonDataModel.h"
#include "UIWSChatRecordModel.h"
#include "UIWSChatTreeModel.h"
#include "UIWSRecentChatTreeModel.h"
#include "UIWSRobotModel.h"

#include "CommInfo.h"
#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UICardInfo.h"

#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolTip>

namespace {
const int kChatLazyHideMs = 100;
// The parts made after the page, in this order: what is on show first.
enum MyChatPart {
    // The values serve both as the builder's part numbers and, for the column's pages, as keys of
    // m_sideRelays.
    MyChatSidePart = 0,
    MyChatCardPart,
    MyChatPhraseTreePart,
    MyChatTrackPart,
    MyChatPhraseListPart,
    MyChatAgentFontPart,
    MyChatVisitorFontPart
};

CommonSignalController* Bus()
{
    return UISingleton<CommonSignalController>::GetInstance();
}

QString ChatConfigValue(const QString& key, const QString& defaultValue)
{
    return UISingleton<IUIController>::GetInstance()->GetConfigValue(key, defaultValue);
}

DbUiPersonalConfigService* ChatPersonalConfig()
{
    return DbUiService::GetInstance()->PersonalConfigService();
}

// Style sheets of a two-state tool button: the "over" picture when checked,
// the "normal" one (and "over" on hover and press) when not.
QString ImageSwitchStyle(const QString& imageName, bool checked, const QString& normalColor, const QString& activeColor)
{
    const QString over = QStringLiteral(":/Resources/Ws/%1_over.png").arg(imageName);
    const QString normal = QStringLiteral(":/Resources/Ws/%1_normal.png").arg(imageName);
    const QString rule = QStringLiteral("QToolButton%1{border-image: url(%2);color: %3;}");
    // The first rule, with an empty suffix, is the resting look. Unchecked btn70x30 rests on
    // :/Resources/Ws/btn70x30_normal.png and turns to btn70x30_over.png under the mouse; checked,
    // it shows the latter throughout.
    return rule.arg(QString(), checked ? over : normal, checked ? activeColor : normalColor)
        + rule.arg(QStringLiteral(":hover"), over, activeColor) + rule.arg(QStringLiteral(":pressed"), over, activeColor);
}

void SetSwitchStyles(SwitchButton* button, const QString& imageName, const QString& normalColor,
                     const QString& activeColor)
{
    // For the checked sheet the normal colour is not used, so the active one is passed twice.
    button->SetCheckedStyle(ImageSwitchStyle(imageName, true, activeColor, activeColor));
    button->SetUncheckedStyle(ImageSwitchStyle(imageName, false, normalColor, activeColor));
    // Leaves the button unchecked; the build steps pick the selected one of a pair afterwards with
    // SelectSwitchButton.
    button->SetChecked(false);
    button->RefreshStyle();
}
} // namespace

// The column's forms, null until made; the part builder keeps them.
struct UIWSMyChatWidget::SideForms
{
    // The frame: the tab buttons, the phrase header and search, the two
    // stacks with their pages still empty.
    Ui::UIWSMyChatPage* frame = nullptr;
    // This pointer and the three below are set by their parts' build steps. A relay's lookup
    // returns null while its form is null.
    Ui::UIWSMyChatCardContents* card = nullptr;
    Ui::UIWSMyChatTrackPage* track = nullptr;
    Ui::UIWSMyChatPhraseListContents* list = nullptr;
    Ui::UIWSMyChatPhraseTreeContents* tree = nullptr;
};

UIWSMyChatWidget::UIWSMyChatWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UIWSMyChatWidget)
    , m_editPart(new Ui::UIWSMyChatEditPart)
    , m_side(std::make_unique<SideForms>())
{
    ui->setupUi(this);
    // Made in its box once the box is in the splitter: a box filled first
    // would have the splitter measure, and so style, all of it on the way in.
    m_editPart->setupUi(ui->m_my_chat_editPanel);
    // The filter sees the box's keys before the box does, which is what lets a send key send and a
    // hot key fill in a phrase.
    m_editPart->m_my_chat_conversationEdit->installEventFilter(this);
    UITextOnlyPaste::Install(m_editPart->m_my_chat_conversationEdit);
    connect(Bus(), &CommonSignalController::S_SendAutoRobotReplyMessage, this,
            &UIWSMyChatWidget::R_SendAutoRobotReplyMessage);
    InitPage();
}

// Detaching walks the same Attachments() list that attaching used, extended by the font bars made
// since. An observer attached elsewhere has to be in that list too, or its model would keep a
// pointer to a deleted panel.
UIWSMyChatWidget::~UIWSMyChatWidget()
{
    // The models outlive the page: they must not notify its panels after it.
    for (const Attachment& a : Attachments())
        a.subject->Detach(a.observer);
    // The guarded pointer is null if the window was never made or has already gone, and deleting
    // null does nothing.
    delete m_commonWordSearchWnd.data();
    // The menu was created without a parent, so the page has to delete it.
    delete m_sendMenu;
    delete m_editPart;
    delete ui;
}

void UIWSMyChatWidget::InitPage()
{
    // First: the relays attached next make the column through it.
    StartParts();
    AttachObservers();
    ConnectCommonSignals();
    InitSendButton();
    ui->m_my_chat_composingLabel->clear();
    ui->m_my_chat_fontPanel->hide();
    ui->m_my_chat_composingPanel->hide();
    ConnectWidgetSignals();
    // Index 0 is the view for the history button being up; R_OnHistoryBtnClicked switches to index
    // 1 when it is down.
    ui->m_my_chat_chatBaseStackedWidget->setCurrentIndex(0);
    ui->m_my_chat_visitorNameLabel->clear();
    // Puts the button above the sibling widgets it overlaps.
    m_editPart->m_robot_joinInBtn->raise();
}

// Making the page at once held the GUI thread past what an event may take
// after the login; the column is on show, so it comes first.
void UIWSMyChatWidget::StartParts()
{
    m_parts = new UIDeferredBuilder(this);
    m_parts->Add(MyChatSidePart, [this] { BuildSidePage(); });
    // The braces name the parts that have to be made first. The four column pages are filled
    // inside the frame that BuildSidePage makes, and without it m_side->frame would still be null.
    m_parts->Add(MyChatCardPart, {MyChatSidePart}, [this] { BuildCardPage(); });
    m_parts->Add(MyChatPhraseTreePart, {MyChatSidePart}, [this] { BuildPhraseTreePage(); });
    m_parts->Add(MyChatTrackPart, {MyChatSidePart}, [this] { BuildTrackPage(); });
    m_parts->Add(MyChatPhraseListPart, {MyChatSidePart}, [this] { BuildPhraseListPage(); });
    m_parts->Add(MyChatAgentFontPart, [this] { BuildAgentFontBar(); });
    // The agent's bar goes first in the font model's list.
    m_parts->Add(MyChatVisitorFontPart, {MyChatAgentFontPart}, [this] { BuildVisitorFontBar(); });
    m_parts->Start();
}

// Pairs each model with its observer, for attaching in AttachObservers and for detaching in the
// destructor. The relays have to be in m_sideRelays before the first call, because at() does not
// create a missing entry.
QList<UIWSMyChatWidget::Attachment> UIWSMyChatWidget::Attachments() const
{
    QList<Attachment> out = {
        {UISingleton<UICommonWordTreeModel>::GetInstance(), m_sideRelays.at(MyChatPhraseTreePart).get()},
        {UISingleton<UICommonWordListModel>::GetInstance(), m_sideRelays.at(MyChatPhraseListPart).get()},
        {UISingleton<UICardDataModel>::GetInstance(), m_sideRelays.at(MyChatCardPart).get()},
        {UISingleton<UIWSChatRecordModel>::GetInstance(), ui->m_my_chat_chatRecordWidgetPanel},
        {UISingleton<UIVisitorTrackHistoryModel>::GetInstance(), m_sideRelays.at(MyChatTrackPart).get()},
    };
    // A font bar attaches itself in MakeFontBar; it is listed here so that the destructor detaches
    // it. A bar that was never made is left out.
    for (UIFontWidgetPanel* bar : {m_customerFontPanel, m_visitorFontPanel}) {
        if (bar)
            out.append(Attachment{UISingleton<UIFontModel>::GetInstance(), bar});
    }
    out.append(Attachment{UISingleton<UIToolBarModel>::GetInstance(), m_editPart->m_my_chat_toolBarPanel});
    out.append(Attachment{UISingleton<UIChatHistoryModel>::GetInstance(), ui->m_mc_historyWidgetPanel});
    return out;
}

// Stores a relay under the part's number. When the relay calls the lambda, the part is made if it
// is not there yet, and only then is its panel looked up in the forms. The lookup is repeated on
// each call, so no panel pointer is kept from before the part existed. The lambda holds this page,
// which in turn owns the relay.
void UIWSMyChatWidget::SideRelay(int part, std::function<IUIObserver*(const SideForms&)> panelOf)
{
    m_sideRelays[part] = std::make_unique<UIObserverRelay>([this, part, panelOf]() -> IUIObserver* {
        EnsurePart(part);
        return panelOf(*m_side);
    });
}

// The column's panels are not made yet: relays stand for them in their
// models' lists from the start, found by their parts, so a phrase tree or a
// card told before the column exists has it made and reaches it.
void UIWSMyChatWidget::AttachObservers()
{
    using F = SideForms;
    SideRelay(MyChatPhraseTreePart, [](const F& f) -> IUIObserver* {
        return f.tree ? f.tree->m_my_chat_commonWordTreeWidget : nullptr;
    });
    SideRelay(MyChatPhraseListPart, [](const F& f) -> IUIObserver* {
        return f.list ? f.list->m_my_chat_commonWordListWidget : nullptr;
    });
    SideRelay(MyChatCardPart,
              [](const F& f) -> IUIObserver* { return f.card ? f.card->m_my_chat_cardPanel : nullptr; });
    SideRelay(MyChatTrackPart,
              [](const F& f) -> IUIObserver* { return f.track ? f.track->m_my_chat_tarckWidgetPanel : nullptr; });
    for (const Attachment& a : Attachments())
        a.subject->Attach(a.observer);
    ui->m_my_chat_chatRecordWidgetPanel->SetTabType(E_TAB_CHATLIST);
    // UIChatToolBarPanel declares a SetTabType(int) of its own, which hides the inherited one. The
    // inherited version therefore has to be named here, and the plain call further down reaches
    // the panel's own; both values are needed.
    m_editPart->m_my_chat_toolBarPanel->IUIObserverImp::SetTabType(E_TAB_CHATLIST);
    ui->m_mc_historyWidgetPanel->SetTabType(E_TAB_NONE);
    m_editPart->m_my_chat_toolBarPanel->SetTabType(int(E_TAB_CHATLIST));
}

void UIWSMyChatWidget::EnsurePart(int part)
{
    // Callers use the part's form pointers right after this returns, so the part has to be
    // complete by then and not merely scheduled.
    m_parts->Ensure(part);
}

namespace {
// A splitter shares its height out by what its halves asked for when it was
// first laid out and keeps that; this one was laid out with its pages still
// empty, and widgets never shown tell their layouts nothing of the pages
// filled since. Shares it out again by what the halves ask for now.
void ShowSplitterByItsHalves(QSplitter* splitter)
{
    splitter->show();
    QList<int> sizes;
    for (int i = 0; i < splitter->count(); ++i) {
        QWidget* half = splitter->widget(i);
        // Invalidating drops the cached sizes, so the sizeHint() call below measures the pages as
        // they are now filled.
        for (QLayout* layout : half->findChildren<QLayout*>())
            layout->invalidate();
        sizes.append(half->sizeHint().height());
    }
    // The splitter scales the values to its real height. Hints of 300 and 100 in about 800 pixels
    // give roughly 600 and 200, unless a minimum size gets in the way.
    splitter->setSizes(sizes);
}

void InitMyChatSidePanel(IUIObserverImp* panel, E_TABTYPE curTabType)
{
    panel->SetTabType(E_TAB_CHATLIST);
    // The tab announced before the panel existed.
    panel->SetCurrentTabType(curTabType);
}
} // namespace

// Every page here is made in place: a page filled first and moved into its
// stack (or a scroll area's contents filled first and set in) afterwards
// would have all its widgets styled again. The stacks' pages are in their
// stacks from the start, empty, so their order holds whichever is filled first.
void UIWSMyChatWidget::BuildSidePage()
{
    // Stored before anything else, because ConnectSideSignals and SelectSwitchButton read the
    // frame from m_side.
    m_side->frame = m_parts->SetUp<Ui::UIWSMyChatPage>(ui->page_3);
    const Ui::UIWSMyChatPage* page = m_side->frame;
    // The splitter shares its height out by what its halves ask for when it
    // is first laid out, and keeps that: it waits for all their pages.
    page->splitter_2->hide();
    ConnectSideSignals();
    SetTabButtonStyle(page->m_my_chat_visitorCardBtn, QStringLiteral("btn56x36"));
    SetTabButtonStyle(page->m_my_chat_visitorTrackBtn, QStringLiteral("btn56x36"));
    // The column starts on the card page and the phrase tree. The button pair is set in the next
    // line to match, since changing the page does not move the buttons.
    page->m_my_chat_baseInfoStackedWidget->setCurrentWidget(page->m_my_chat_cardPage);
    SelectSwitchButton(QStringLiteral("m_my_chat_visitorCardBtn"));
    page->m_my_chat_commonWordStackedWidget->setCurrentWidget(page->m_my_chat_commonWordTreePage);
}

void UIWSMyChatWidget::BuildCardPage()
{
    // The page form comes first, because it makes the scroll area whose contents widget the second
    // form fills.
    auto* page = m_parts->SetUp<Ui::UIWSMyChatCardPage>(m_side->frame->m_my_chat_cardPage);
    m_side->card = m_parts->SetUp<Ui::UIWSMyChatCardContents>(page->scrollAreaWidgetContents);
    InitMyChatSidePanel(m_side->card->m_my_chat_cardPanel, m_curTabType);
    ShowColumnWhenWhole();
}

void UIWSMyChatWidget::BuildPhraseTreePage()
{
    auto* page = m_parts->SetUp<Ui::UIWSMyChatPhraseTreePage>(m_side->frame->m_my_chat_commonWordTreePage);
    // The form is stored before the panel is set up, so that the phrase tree's relay can find the
    // panel from here on.
    m_side->tree = m_parts->SetUp<Ui::UIWSMyChatPhraseTreeContents>(page->m_commonWordTreeScrollAreaWidget);
    InitMyChatSidePanel(m_side->tree->m_my_chat_commonWordTreeWidget, m_curTabType);
    ShowColumnWhenWhole();
}

void UIWSMyChatWidget::BuildTrackPage()
{
    // The track tab's web view, hidden behind the card, gets its engine view
    // on a turn of its own.
    UIWebView::PutOffViews(true);
    m_side->track = m_parts->SetUp<Ui::UIWSMyChatTrackPage>(m_side->frame->m_my_chat_trackPage);
    // The setting is static and so shared by all web views. It is switched back at once, so that
    // only views made during this one set-up are put off.
    UIWebView::PutOffViews(false);
    InitMyChatSidePanel(m_side->track->m_my_chat_tarckWidgetPanel, m_curTabType);
    ShowColumnWhenWhole();
}

void UIWSMyChatWidget::BuildPhraseListPage()
{
    auto* page = m_parts->SetUp<Ui::UIWSMyChatPhraseListPage>(m_side->frame->m_my_chat_commonWordListPage);
    m_side->list = m_parts->SetUp<Ui::UIWSMyChatPhraseListContents>(page->m_my_chat_commonWordListScrollAreaWidget);
    InitMyChatSidePanel(m_side->list->m_my_chat_commonWordListWidget, m_curTabType);
    ShowColumnWhenWhole();
}

void UIWSMyChatWidget::ShowColumnWhenWhole()
{
    // Called at the end of each of the four page parts, which need not finish in a fixed order.
    // Only a call that finds all four built goes on to show the splitter.
    for (int part : {MyChatCardPart, MyChatPhraseTreePart, MyChatTrackPart, MyChatPhraseListPart}) {
        if (!m_parts->IsBuilt(part))
            return;
    }
    // Shown after what the models tell the panels now is in, as a widget
    // made in a layout on show would be.
    QSplitter* splitter = m_side->frame->splitter_2;
    // The splitter is also the context object of the queued call, so the call is dropped if the
    // splitter is destroyed first.
    QMetaObject::invokeMethod(splitter, [splitter] { ShowSplitterByItsHalves(splitter); }, Qt::QueuedConnection);
}

void UIWSMyChatWidget::EnsureFontBars()
{
    m_parts->Ensure(MyChatAgentFontPart);
    m_parts->Ensure(MyChatVisitorFontPart);
}

// The font strip's mode buttons and the agent's bar.
void UIWSMyChatWidget::BuildAgentFontBar()
{
    SetSwitchButtonStyle(ui->m_my_chat_bubblebtn, QStringLiteral("btn70x30"));
    SetSwitchButtonStyle(ui->m_my_chat_txtBtn, QStringLiteral("btn70x30"));
    // The stored mode governs only the transcript.
    SelectSwitchButton(QStringLiteral("m_my_chat_bubblebtn"));
    m_customerFontPanel =
        MakeFontBar(ui->widget_35, ui->gridLayout_28, QStringLiteral("m_my_chat_customerFontPanel"), 1, E_TAB_NONE);
}

void UIWSMyChatWidget::BuildVisitorFontBar()
{
    m_visitorFontPanel =
        MakeFontBar(ui->widget_36, ui->gridLayout_29, QStringLiteral("m_my_chat_visitorFontPanel"), 2, E_TAB_CHATLIST);
}

UIFontWidgetPanel* UIWSMyChatWidget::MakeFontBar(QWidget* box, QGridLayout* layout, const QString& name, int userType,
                                                 E_TABTYPE tabType)
{
    auto* bar = new UIFontWidgetPanel(box);
    bar->setObjectName(name);
    layout->addWidget(bar, 0, 0);
    // The type has to be set before the fonts are offered below: the bar drops a record whose type
    // differs from its own, and it starts with type 0.
    bar->SetUserType(userType);
    UIFontModel* fonts = UISingleton<UIFontModel>::GetInstance();
    fonts->Attach(bar);
    bar->SetTabType(tabType);
    // The fonts as the model read them, before the bar existed; the bar
    // hears any later reading itself.
    for (MFontData* font : {fonts->GetVisitorFont(), fonts->GetUserFont()}) {
        // Both fonts are offered to either bar. The bar copies the one of its own type and ignores
        // the other.
        if (font)
            bar->UpdateObject(ObserverCmd::InitFont, font);
    }
    // The bar missed tab changes announced before it was made, so it is given the present tab.
    bar->SetCurrentTabType(m_curTabType);
    return bar;
}

void UIWSMyChatWidget::ConnectCommonSignals()
{
    using B = CommonSignalController;
    using W = UIWSMyChatWidget;
    // The bus is shared by the whole client, so these slots also run while another tab is current.
    // Several of them therefore check IsMyTab() before they touch the page.
    CommonSignalController* bus = Bus();
    connect(bus, &B::S_OnSelectedChatItemData, this, &W::R_OnSelectedChatItemData);
    connect(bus, &B::S_OnChatItemSelectChanged, this, &W::R_OnChatItemSelectChanged);
    connect(bus, &B::S_OtherSettingChanged, this, &W::R_OtherSettingChanged);
    connect(bus, &B::S_CurrentTabPageChanged, this, &W::R_CurrentTabPageChanged);
    connect(bus, &B::S_OnFontChanged, this, &W::R_OnFontChanged);
    connect(bus, &B::S_OnSelectFace, this, &W::R_OnSelectFace);
    connect(bus, &B::S_OnFontBtnClicked, this, &W::R_OnFontBtnClicked);
    connect(bus, &B::S_OnHistoryBtnClicked, this, &W::R_OnHistoryBtnClicked);
    connect(bus, &B::S_OnCommonWordListItemClick, this, &W::R_OnCommonWordListItemClick);
    connect(bus, &B::S_OnCommonWordListItemDoubleClick, this, &W::R_OnCommonWordListItemDoubleClick);
    connect(bus, &B::S_OnCommonWordTreeItemClick, this, &W::R_OnCommonWordTreeItemClick);
    connect(bus, &B::S_OnCommonWordTreeItemDoubleClick, this, &W::R_OnCommonWordTreeItemDoubleClick);
    connect(bus, &B::S_ReceiveMessage, this, &W::R_ReceiveMessage);
    connect(bus, &B::S_GetVisitorInfoResult, this, &W::R_GetVisitorInfoResult);
}

void UIWSMyChatWidget::ConnectWidgetSignals()
{
    using W = UIWSMyChatWidget;
    // Connected to clicked, which setChecked() does not emit. R_OtherSettingChanged can thus set
    // the box from the stored value without the value being written back.
    connect(m_editPart->m_my_chat_checkBox, &QCheckBox::clicked, this, &W::R_OnCheckBoxClick);
    connect(m_editPart->m_my_chat_conversationEdit, &QPlainTextEdit::textChanged, this,
            &W::R_OnMyChatConversationEditTextChanged);
    connect(ui->m_my_chat_bubblebtn, &SwitchButton::clicked, this, &W::R_OnBubbleBtnClick);
    connect(ui->m_my_chat_txtBtn, &QToolButton::clicked, this, &W::R_OnTxtBtnClick);
    connect(m_editPart->m_robot_joinInBtn, &QToolButton::clicked, this, &W::R_OnJoinInBtnClick);
}

// Called from BuildSidePage, since these widgets do not exist before the frame is made.
void UIWSMyChatWidget::ConnectSideSignals()
{
    using W = UIWSMyChatWidget;
    const Ui::UIWSMyChatPage* page = m_side->frame;
    connect(page->m_my_chat_searchLineEdit, &QLineEdit::textChanged, this, &W::R_OnSearchTextChanged);
    connect(page->m_my_chat_visitorCardBtn, &QToolButton::clicked, this, &W::R_OnVisitorCardBtnClick);
    connect(page->m_my_chat_visitorTrackBtn, &QToolButton::clicked, this, &W::R_OnVisitorTrackBtnClick);
    connect(page->m_my_chat_modifyCommonWordBtn, &QToolButton::clicked, this, &W::R_OnModifyCommonWordBtnClick);
}

bool UIWSMyChatWidget::IsMyTab() const
{
    // The chat list and the recent chats share this page, so either tab counts as its own.
    return m_curTabType == E_TAB_CHATLIST || m_curTabType == E_TAB_RECENTCHAT;
}

void UIWSMyChatWidget::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    // Kept for IsMyTab() and for panels made later, which are handed this value when they are
    // built.
    m_curTabType = curType;
}

// ---- switch buttons and the right-hand column ----

void UIWSMyChatWidget::SetSwitchButtonStyle(SwitchButton* button, const QString& imageName)
{
    SetSwitchStyles(button, imageName, QStringLiteral("#666666"), QStringLiteral("#45a7f3"));
}

void UIWSMyChatWidget::SetTabButtonStyle(SwitchButton* button, const QString& imageName)
{
    // Tab buttons keep one text colour in both states; only the picture tells them apart.
    SetSwitchStyles(button, imageName, QStringLiteral("#333333"), QStringLiteral("#333333"));
}

// Treats the buttons as pairs in which exactly one is checked. The name picks both the pair and
// the button to check: m_my_chat_txtBtn checks the text button and unchecks the bubble one. The
// other pair is left alone, and an unknown name changes nothing.
void UIWSMyChatWidget::SelectSwitchButton(const QString& objectName)
{
    QList<QPair<SwitchButton*, SwitchButton*>> pairs = {{ui->m_my_chat_bubblebtn, ui->m_my_chat_txtBtn}};
    // Before the frame is made, the font strip's pair is the only one to search.
    if (const Ui::UIWSMyChatPage* page = m_side->frame)
        pairs.append(qMakePair(page->m_my_chat_visitorCardBtn, page->m_my_chat_visitorTrackBtn));
    for (const auto& pair : pairs) {
        if (pair.first->objectName() == objectName || pair.second->objectName() == objectName) {
            const bool first = pair.first->objectName() == objectName;
            pair.first->SetChecked(first);
            pair.second->SetChecked(!first);
        }
    }
}

void UIWSMyChatWidget::R_OnVisitorCardBtnClick()
{
    // The button comes with the frame and can be clicked before the page behind it has been
    // filled.
    EnsurePart(MyChatCardPart);
    m_side->frame->m_my_chat_baseInfoStackedWidget->setCurrentWidget(m_side->frame->m_my_chat_cardPage);
    SelectSwitchButton(QStringLiteral("m_my_chat_visitorCardBtn"));
}

void UIWSMyChatWidget::R_OnVisitorTrackBtnClick()
{
    EnsurePart(MyChatTrackPart);
    m_side->frame->m_my_chat_baseInfoStackedWidget->setCurrentWidget(m_side->frame->m_my_chat_trackPage);
    SelectSwitchButton(QStringLiteral("m_my_chat_visitorTrackBtn"));
}

void UIWSMyChatWidget::R_OnHistoryBtnClicked(MChatItemData*, bool isDown)
{
    if (!IsMyTab())
        return;
    ui->m_my_chat_chatBaseStackedWidget->setCurrentIndex(isDown ? 1 : 0);
    if (isDown)
        ui->m_mc_historyWidgetPanel->ScrollBottom();
}

void UIWSMyChatWidget::R_OnFontBtnClicked(bool isDown)
{
    if (!IsMyTab())
        return;
    // Opening the strip makes both bars now if the builder has not reached them. Closing it needs
    // neither.
    if (isDown)
        EnsureFontBars();
    ui->m_my_chat_fontPanel->setVisible(isDown);
}

void UIWSMyChatWidget::R_OnFontChanged(MFontData* obj)
{
    // Type 1 is the font of the agent's own messages, so it is the one the send box shows. A
    // change of the visitor's font leaves the box as it is.
    if (obj && obj->GetFontType() == 1)
        m_editPart->m_my_chat_conversationEdit->setFont(obj->GetFont());
}

void UIWSMyChatWidget::R_OnSelectFace(QString tagName)
{
    if (!IsMyTab())
        return;
    // Goes in at the cursor and replaces a selection, if there is one; the rest of the draft is
    // kept.
    m_editPart->m_my_chat_conversationEdit->insertPlainText(tagName);
    m_editPart->m_my_chat_conversationEdit->setFocus();
}

// ---- common phrases ----

void UIWSMyChatWidget::R_OnSearchTextChanged(QString text)
{
    SearchCommonWord(text);
}

void UIWSMyChatWidget::keyPressEvent(QKeyEvent* event)
{
    const bool sendKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Ui::UIWSMyChatPage* page = m_side->frame;
    // Keys arrive here only when the focused child did not accept them. The search is then
    // repeated with the trimmed text, whereas the textChanged path passes the text as typed.
    if (!sendKey && page && page->m_my_chat_searchLineEdit->hasFocus())
        SearchCommonWord(page->m_my_chat_searchLineEdit->text().trimmed());
}

void UIWSMyChatWidget::SearchCommonWord(const QString& text)
{
    // No search text means the phrase tree. Only a truly empty string counts, so blanks coming
    // from textChanged still go to the list.
    if (text.isEmpty()) {
        EnsurePart(MyChatPhraseTreePart);
        m_side->frame->m_my_chat_commonWordStackedWidget->setCurrentWidget(
            m_side->frame->m_my_chat_commonWordTreePage);
        return;
    }
    // The part has to exist before m_side->list is used below, because that pointer is null until
    // the list page is built.
    EnsurePart(MyChatPhraseListPart);
    m_side->frame->m_my_chat_commonWordStackedWidget->setCurrentWidget(m_side->frame->m_my_chat_commonWordListPage);
    // The previous hits are removed before the model is asked for the new ones, so results of two
    // searches do not mix.
    m_side->list->m_my_chat_commonWordListWidget->clear();
    UISingleton<UICommonWordListModel>::GetInstance()->Refresh(text);
}

void UIWSMyChatWidget::R_OnCommonWordTreeItemClick(MCommonWordData* p)
{
    PutCommonWordIntoEdit(p);
}

void UIWSMyChatWidget::R_OnCommonWordTreeItemDoubleClick(MCommonWordData* p)
{
    PutCommonWordIntoEdit(p);
}

void UIWSMyChatWidget::R_OnCommonWordListItemClick(MCommonWordData* p)
{
    if (IsMyTab())
        PutCommonWordIntoEdit(p);
}

void UIWSMyChatWidget::R_OnCommonWordListItemDoubleClick(MCommonWordData* p)
{
    if (IsMyTab())
        PutCommonWordIntoEdit(p);
}

// Clicks and double clicks in both the tree and the list end here. As the phrase replaces the
// whole draft, a click followed by a double click leaves the phrase in the box once, not twice.
void UIWSMyChatWidget::PutCommonWordIntoEdit(MCommonWordData* p)
{
    if (!p || p->GetContent().isEmpty() || !IsMyTab())
        return;
    FillSendBox(p->GetContent());
    // Hidden after the box is filled, not before: the new text runs
    // R_OnMyChatConversationEditTextChanged, which may offer the phrase window again.
    if (m_commonWordSearchWnd)
        m_commonWordSearchWnd->hide();
}

// Replaces the whole draft. Appending to the cleared box leaves the text without a blank first
// line.
void UIWSMyChatWidget::FillSendBox(const QString& text)
{
    m_editPart->m_my_chat_conversationEdit->clear();
    m_editPart->m_my_chat_conversationEdit->appendPlainText(text);
    m_editPart->m_my_chat_conversationEdit->setFocus();
}

void UIWSMyChatWidget::R_OnModifyCommonWordBtnClick()
{
    UISettingCommonWordWnd::Open(GlobalConst::OwnPhraseGroup);
}

bool UIWSMyChatWidget::eventFilter(QObject* obj, QEvent* event)
{
    if (obj == m_editPart->m_my_chat_conversationEdit) {
        // A handler that returns true keeps the key from the box; false lets the box treat it as
        // ordinary typing.
        if (event->type() == QEvent::KeyPress)
            return HandleSendKeyPress(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::KeyRelease)
            return HandleSendKeyRelease(static_cast<QKeyEvent*>(event));
        // Hiding at once could take the phrase window away before it has handled the mouse press
        // that moved the focus to it, so it waits 100 ms.
        if (event->type() == QEvent::FocusOut && m_commonWordSearchWnd && m_commonWordSearchWnd->isVisible())
            QTimer::singleShot(kChatLazyHideMs, this, &UIWSMyChatWidget::R_OnLazyHidden);
    }
    return QWidget::eventFilter(obj, event);
}

// ---- send box and sending ----

QString UIWSMyChatWidget::GetSendType()
{
    return UISendTypeMenu::Current();
}

void UIWSMyChatWidget::SetOtherSetting(const QString& key, const QString& value)
{
    ChatPersonalConfig()->SetUserOtherValue(key, value);
}

void UIWSMyChatWidget::InitSendButton()
{
    m_sendMenu = new QMenu(nullptr);
    UIMenuButton* button = m_editPart->m_my_chat_sendBtn;
    UISendTypeMenu::SetUpSendButton(this, button, m_sendMenu, QStringLiteral("#279af2"));
    connect(button, &UIMenuButton::S_MoveOnButton, this, &UIWSMyChatWidget::R_MoveOnSendMenuButton);
    connect(button, &UIMenuButton::S_MainBtnClicked, this, &UIWSMyChatWidget::R_OnSendBtnClick);
    connect(button, &UIMenuButton::S_ArrawBtnClicked, this, &UIWSMyChatWidget::R_OnSendBtnMenuClick);
}

void UIWSMyChatWidget::R_OnSendBtnClick()
{
    SendText(m_editPart->m_my_chat_conversationEdit->toPlainText().trimmed());
}

void UIWSMyChatWidget::R_OnSendBtnMenuClick()
{
    if (IsMyTab())
        m_editPart->m_my_chat_sendBtn->ShowMenu();
}

void UIWSMyChatWidget::R_MoveOnSendMenuButton(bool) {}

MChatItemData* UIWSMyChatWidget::GetCurrentChatItem() const
{
    // The tree model's selection decides whether SendText may send. m_curChatUserId is separate
    // and says whose draft and preview are on show.
    return UISingleton<UIWSChatTreeModel>::GetInstance()->GetCurrentChatItem();
}

// In a running chat a visitor needs a chat id, a colleague has to be known to the common data
// model, and other item types are refused. In any other state only a monitored chat is accepted,
// whatever its item type.
bool UIWSMyChatWidget::CanSendToChatItem(MChatItemData* item) const
{
    if (!item)
        return false;
    if (item->GetChatState() == E_CHATITEM_CHAT) {
        if (item->GetItemType() == E_CHATITEMTYPE_VISITOR)
            return !item->GetChatId().isEmpty();
        if (item->GetItemType() == E_CHATITEMTYPE_COLLEAGUE)
            return UISingleton<UICommonDataModel>::GetInstance()->GetColleagueMemberByID(item->GetUserId()) != nullptr;
        return false;
    }
    return item->GetChatState() == E_CHATITEM_MONITOR;
}

void UIWSMyChatWidget::SendText(const QString& text)
{
    // Both callers pass trimmed text, so a draft of nothing but blanks counts as empty and ends
    // here without a tip.
    if (text.isEmpty())
        return;
    QPlainTextEdit* box = m_editPart->m_my_chat_conversationEdit;
    if (!CanSendToChatItem(GetCurrentChatItem())) {
        // The agent's text stays for a chat that can take it.
        QToolTip::showText(box->mapToGlobal(QPoint(0, 0)), QStringLiteral("当前对话不能发送消息"), box);
        box->setFocus();
        return;
    }
    UISingleton<UIWSChatRecordModel>::GetInstance()->SendMessage(text);
    box->clear();
    // After a click on the send button the focus may be there, so it goes back to the box for the
    // next message.
    box->setFocus();
}

// Sending takes two steps: a press that m_sendKey accepts stores the trimmed text, and the release
// it accepts sends it. The accepted press is swallowed, so it puts no line break into the box. A
// press the rule refuses returns false and reaches the box as normal input.
bool UIWSMyChatWidget::HandleSendKeyPress(QKeyEvent* event)
{
    if (!SendKeyRule::IsSendKey(event->key()))
        return false;
    if (!m_sendKey.Press(event->modifiers(), GetSendType(), event->timestamp(), event->isAutoRepeat()))
        return false;
    if (IsMyTab())
        m_pendingSendText = m_editPart->m_my_chat_conversationEdit->toPlainText().trimmed();
    return true;
}

bool UIWSMyChatWidget::HandleSendKeyRelease(QKeyEvent* event)
{
    if (SendKeyRule::IsSendKey(event->key())) {
        // X11 repeats a held key as press and release pairs: only the real
        // release sends.
        if (!event->isAutoRepeat() && m_sendKey.Release(event->modifiers(), GetSendType(), event->timestamp())) {
            // Taken out and cleared before sending, so that a later release does not find the same
            // text again.
            const QString text = m_pendingSendText;
            m_pendingSendText.clear();
            SendText(text);
        }
        return true;
    }
    // Hot keys act on release and only for keys that are not send keys. An empty hot-key text, or
    // one with no phrase behind it, changes nothing; a match replaces the draft.
    const QString hotKey = HotKeyText(event);
    if (hotKey.isEmpty())
        return true;
    const QString content = DbUiService::GetInstance()->CommonWordService()->GetContentByHotkey(hotKey);
    if (!content.isEmpty())
        FillSendBox(content);
    return true;
}

QString UIWSMyChatWidget::HotKeyText(QKeyEvent* event)
{
    return HotKeyText::FromKey(event->key(), event->modifiers());
}

void UIWSMyChatWidget::R_OnMyChatConversationEditTextChanged()
{
    // Runs for text set by the program as well as for typed text. The address of the pointer is
    // passed so that the callee can set it, which is why the other users of m_commonWordSearchWnd
    // test it for null.
    UICommonWordSearchWnd::OfferForInput(&m_commonWordSearchWnd, m_editPart->m_my_chat_conversationEdit->toPlainText(),
                                         m_editPart->m_my_chat_toolBarPanel, m_editPart->m_my_chat_conversationEdit);
}

void UIWSMyChatWidget::R_OnLazyHidden()
{
    // Tested again because the window may have gone during the wait.
    if (m_commonWordSearchWnd)
        m_commonWordSearchWnd->hide();
}

void UIWSMyChatWidget::R_OnBubbleBtnClick()
{
    SelectSwitchButton(QStringLiteral("m_my_chat_bubblebtn"));
    UISingleton<IUIController>::GetInstance()->SetBubbleMode(true);
}

void UIWSMyChatWidget::R_OnTxtBtnClick()
{
    SelectSwitchButton(QStringLiteral("m_my_chat_txtBtn"));
    UISingleton<IUIController>::GetInstance()->SetBubbleMode(false);
}

// ---- typing preview, selection, robot ----

QString UIWSMyChatWidget::BuildComposingText(const QString& text)
{
    return TypingPreview::Text(text);
}

bool UIWSMyChatWidget::IsPreviewOn() const
{
    return m_editPart->m_my_chat_checkBox->isChecked();
}

// An empty line still shows the panel, only blank. That is the state of a chat with nothing to
// preview while the option is on; HidePreview is for the option being off.
void UIWSMyChatWidget::ShowPreview(const QString& line)
{
    ui->m_my_chat_composingLabel->setText(line);
    ui->m_my_chat_composingPanel->show();
}

void UIWSMyChatWidget::HidePreview()
{
    ui->m_my_chat_composingLabel->clear();
    ui->m_my_chat_composingPanel->hide();
}

void UIWSMyChatWidget::R_ReceiveMessage(Im_Message msg)
{
    const QString from = msg.GetValueByKey(QStringLiteral("fromUserId"));
    // Checked before the message type, so with the preview off a message of whatever type also
    // takes the panel away.
    if (!IsPreviewOn()) {
        HidePreview();
        return;
    }
    if (msg.GetMsgType() != E_MSG_COMPOSING)
        return;
    const QString line = BuildComposingText(msg.GetValueByKey(QStringLiteral("text")));
    // The line of the chat on show is displayed but not stored here. Another visitor's line is
    // stored under the sender's id for the next switch to that chat, and a colleague's is dropped.
    if (from == m_curChatUserId)
        ShowPreview(line);
    else if (!UISingleton<UICommonDataModel>::GetInstance()->GetColleagueMemberByID(from))
        m_composingTexts[from] = line;
}

void UIWSMyChatWidget::R_OnCheckBoxClick()
{
    // Written as 1 or 0, the form in which R_OtherSettingChanged reads it back.
    SetOtherSetting(QStringLiteral("composing"),
                    m_editPart->m_my_chat_checkBox->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void UIWSMyChatWidget::R_OtherSettingChanged()
{
    // A setting that was never stored counts as on, because 1 is the default passed. Any value
    // other than 1 turns the preview off.
    if (ChatConfigValue(QStringLiteral("composing"), QStringLiteral("1")) == QLatin1String("1")) {
        m_editPart->m_my_chat_checkBox->setChecked(true);
        return;
    }
    m_editPart->m_my_chat_checkBox->setChecked(false);
    HidePreview();
}

// Adds the mark only when the caller asks for it and visitorCount is a number above 0. With a
// count of 3, Guest becomes [熟]Guest; with 0 or a value that is not a number, the plain name is
// returned.
QString UIWSMyChatWidget::DisplayName(MChatItemData* item, bool withPrefix) const
{
    bool ok = false;
    const int visits = item->GetValueByKey(QStringLiteral("visitorCount")).toInt(&ok);
    if (withPrefix && ok && visits > 0)
        return QStringLiteral("%1%2").arg(QStringLiteral("[熟]"), item->GetName());
    return item->GetName();
}

void UIWSMyChatWidget::R_OnChatItemSelectChanged(MChatItemData*, MChatItemData* currObj)
{
    QPlainTextEdit* box = m_editPart->m_my_chat_conversationEdit;
    if (!currObj) {
        // The chat's unsent text stays for when it is selected again.
        if (!m_curChatUserId.isEmpty())
            m_savedInputs[m_curChatUserId] = box->toPlainText();
        // Cleared once the draft is filed and before the box is emptied. With no id set,
        // SwitchInputTo saves nothing, so the blank box cannot replace the draft just filed.
        m_curChatUserId.clear();
        ui->m_my_chat_visitorNameLabel->clear();
        box->clear();
        ShowPreview(QString());
        return;
    }
    UIPlainText::Set(ui->m_my_chat_visitorNameLabel, DisplayName(currObj, true));
    const QString userId = currObj->GetUserId();
    // The name above is refreshed even for the same user, but the draft and the preview are left
    // alone, as reloading them would undo what was typed since.
    if (userId == m_curChatUserId)
        return;
    SwitchInputTo(userId);
    // Only a running chat gets its stored line back; for other states the panel is shown blank.
    if (IsPreviewOn())
        ShowPreview(currObj->GetChatState() == E_CHATITEM_CHAT ? m_composingTexts.value(userId) : QString());
    else
        HidePreview();
}

// Saves the old chat's text under m_curChatUserId before that id changes; the other way round, it
// would be filed under the new chat. Going from A with a draft of hello to B stores hello under A
// and loads B's draft, or an empty box if there is none. Going back to A brings hello again.
void UIWSMyChatWidget::SwitchInputTo(const QString& userId)
{
    QPlainTextEdit* box = m_editPart->m_my_chat_conversationEdit;
    if (!m_curChatUserId.isEmpty()) {
        m_savedInputs[m_curChatUserId] = box->toPlainText();
        // Saved only while the preview is on. HidePreview empties the label, and saving that would
        // wipe the line stored for the chat.
        if (IsPreviewOn())
            m_composingTexts[m_curChatUserId] = ui->m_my_chat_composingLabel->text();
    }
    m_curChatUserId = userId;
    box->setPlainText(m_savedInputs.value(userId));
    // setPlainText leaves the cursor at the start; at the end the agent can go on with the draft.
    box->moveCursor(QTextCursor::End);
}

void UIWSMyChatWidget::R_OnSelectedChatItemData(MChatItemData* currObj)
{
    // Null clears only the name and the preview line. The draft and m_curChatUserId stay, unlike
    // in R_OnChatItemSelectChanged.
    if (!currObj) {
        ui->m_my_chat_visitorNameLabel->clear();
        IsPreviewOn() ? ShowPreview(QString()) : HidePreview();
        return;
    }
    UIPlainText::Set(ui->m_my_chat_visitorNameLabel, DisplayName(currObj, false));
    const QString userId = currObj->GetUserId();
    const bool running = currObj->GetChatState() == E_CHATITEM_CHAT;
    // The transcript follows the program's selection, so the box does too:
    // a draft left in it would be filed under the wrong chat on the next switch.
    const bool switched = userId != m_curChatUserId;
    if (switched)
        SwitchInputTo(userId);
    if (!IsPreviewOn()) {
        HidePreview();
        return;
    }
    // For the same running chat the line on show is kept. R_ReceiveMessage puts live lines into
    // the label and not into m_composingTexts, so loading from there would bring back an older
    // one.
    if (switched || !running)
        ShowPreview(running ? m_composingTexts.value(userId) : QString());
}

void UIWSMyChatWidget::R_GetVisitorInfoResult(QString userid, UICardInfo* info)
{
    if (!info || info->Name().isEmpty())
        return;
    MChatItemData* item = UISingleton<UIWSChatTreeModel>::GetInstance()->GetChatItemByUserId(m_curChatUserId);
    // The answer can arrive after the agent has moved to another chat, so it is used only if it
    // belongs to the chat now in the box. The userid given here is matched against the item's
    // static id, not its user id.
    if (!item || item->GetStaticId() != userid)
        return;
    bool ok = false;
    // The same test and mark as in DisplayName, applied to the card's name instead of the item's.
    const int visits = item->GetValueByKey(QStringLiteral("visitorCount")).toInt(&ok);
    // The card's name as the lists show it.
    const QString name = MaskMobileNumbers(info->Name());
    UIPlainText::Set(ui->m_my_chat_visitorNameLabel,
                     ok && visits > 0 ? QStringLiteral("%1%2").arg(QStringLiteral("[熟]"), name) : name);
}

void UIWSMyChatWidget::R_SendAutoRobotReplyMessage(MChatItemData* objData, QString message, bool isJoin, QString)
{
    // For a join, the message is only a proposal for the send box. It goes in if its chat is the
    // current one, compared by chat id, and the box holds nothing but blanks, so a draft is not
    // overwritten.
    if (isJoin) {
        MChatItemData* current = GetCurrentChatItem();
        if (current && objData && current->GetChatId() == objData->GetChatId()
            && m_editPart->m_my_chat_conversationEdit->toPlainText().trimmed().isEmpty())
            m_editPart->m_my_chat_conversationEdit->setPlainText(message);
        return;
    }
    if (!objData)
        return;
    // Without a join, only the lists are brought up to date: the chat tree gets the time and the
    // text, the recent chats the time alone.
    const QString userId = objData->GetUserId();
    UISingleton<UIWSChatTreeModel>::GetInstance()->UpdateMessageTime(userId);
    UISingleton<UIWSChatTreeModel>::GetInstance()->UpdateMessageContent(userId, message);
    UISingleton<UIWSRecentChatTreeModel>::GetInstance()->UpdateMessageTime(userId);
}

void UIWSMyChatWidget::R_OnJoinInBtnClick()
{
    // With no current chat the click does nothing.
    if (MChatItemData* item = GetCurrentChatItem())
        UISingleton<UIWSRobotModel>::GetInstance()->JoinInChat(item);
}
