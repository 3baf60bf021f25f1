/*
 * Shows one page per chat and feeds it the chat and message events that arrive through
 * UpdateObject and UpdateValue. Maps for the chat item, page helper, page address and web view
 * share one key, the chat's user id. A page is made when its chat is added, its view when the chat
 * is first selected, and a closed chat can lose its page yet keep the rest. A known chat therefore
 * need not have a page or a view, and lookups may give null.
 */
#include "UIChatRecordWidgetPanel.h"
#include "ObserverCommands.h"
#include "ui_UIChatRecordWidgetPanel.h"

#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiCacheService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "IUIController.h"
#include "IUIPageHost.h"
#include "JsNewChatHelper.h"
#include "LogHelper.h"
#include "MChatItemData.h"
#include "MFontData.h"
#include "MMessageItemData.h"
#include "UIChatInfo.h"
#include "UIChatTreeModel.h"
#include "UIChatUserInfo.h"
#include "UILaterTurns.h"
#include "UICommonDataModel.h"
#include "UISingleton.h"
#include "UITrackInfo.h"
#include "UIUserInfo.h"
#include "UIVisitorInfo.h"
#include "UtilsHelper.h"

#include <QResizeEvent>
#include <QTimer>
#include <QUrl>
#include <memory>
#include "UIWebView.h"

namespace {

// Whether the standard chat list still holds a chat.
bool IsInChatList(const QString& chatId)
{
    return UISingleton<UIChatTreeModel>::GetInstance()->GetChatItemByChatId(chatId) != nullptr;
}

// When a chat began before it reached this agent (held at login, taken
// over, handed over by a colleague): its opening lines belong at its start,
// above its earlier lines, not stamped with the moment its page was made.
// Invalid for a chat begun now.
QDateTime ChatBeganBefore(const MChatItemData& item)
{
    // A chat handed over by a colleague counts as begun earlier even when the item calls itself
    // new.
    const bool handedOver = !item.GetValueByKey(QStringLiteral("TransferUserId")).isEmpty();
    if (item.IsNewChat() && !handedOver)
        return QDateTime();
    bool ok = false;
    const qint64 began = item.GetValueByKey(QStringLiteral("CreateTime")).toLongLong(&ok);
    // CreateTime is in milliseconds since 1970. Text that is no number, zero, a negative value and
    // a time not yet past all give the invalid date, so the lines are treated as those of a chat
    // begun now.
    if (!ok || began <= 0 || began >= QDateTime::currentMSecsSinceEpoch())
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(began);
}

// "12" gives 12, while an empty text and "12a" both give 0, so a missing count reads as none.
int NumberOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// The first value to arrive wins, so the order of calls sets the precedence.
void SetIfEmpty(QString& field, const QString& value)
{
    if (field.isEmpty())
        field = value;
}

// The last non-empty value wins, and an empty one never wipes what is there.
void SetIfGiven(QString& field, const QString& value)
{
    if (!value.isEmpty())
        field = value;
}

// The visitor record's part of the page details; only empty fields are filled,
// so a chat's own values stay.
void FillFromVisitor(const UIVisitorInfo* visitor, JsVisitorPageInfo* info, bool withStaticId)
{
    // The visitor is used without a test from here on, so callers must pass one that is not null.
    SetIfEmpty(info->cusName, DbUiService::GetInstance()->CacheService()->GetDisplayName(visitor));
    // BuildVisitorInfo passes false when a chat participant has already supplied the static id; if
    // that one is empty, the field stays empty.
    if (withStaticId)
        SetIfEmpty(info->visitorUserId, visitor->StaticId());
    SetIfEmpty(info->lastActiveUrl, visitor->LastActiveUrl());
    SetIfEmpty(info->fromWeb, visitor->UrlRefer());
    SetIfEmpty(info->cusSource, visitor->FirstActiveUrl());
    SetIfEmpty(info->keyWord, visitor->KeyWord());
    // The visitor record holds the engine's id; the page shows its name, as
    // a chat's "searching" gives it.
    const QString engine =
        DbUiService::GetInstance()->SystemConfigService()->GetEngineShownNameById(visitor->SearchEngineId());
    // An id without a configured name is shown as it stands rather than left blank.
    SetIfEmpty(info->searchEngineId, engine.isEmpty() ? visitor->SearchEngineId() : engine);
    SetIfEmpty(info->ip, visitor->Ip());
    SetIfEmpty(info->location, visitor->LocalOption());
    SetIfEmpty(info->ie, visitor->Ie());
    SetIfEmpty(info->visitorTime, UtilsHelper::MSecsToDateTimeString(visitor->CreateTime()));
    SetIfEmpty(info->visitorCount, visitor->VisitorCount());
    SetIfEmpty(info->lastActiveUrlTitle, visitor->LastActiveUrlTitle());
    SetIfEmpty(info->invteChatCount, visitor->InviteCount());
    SetIfEmpty(info->denyCount, visitor->DenyCount());
    // This comes from the visitor record even when location above kept the text composed from the
    // chat, so the two can differ.
    SetIfEmpty(info->IPexplain, visitor->LocalOption());
    SetIfEmpty(info->baselineSize, visitor->Resolution());
    SetIfEmpty(info->system, visitor->Os());
    SetIfEmpty(info->device, visitor->Device());
    SetIfEmpty(info->browserTitle, visitor->LastActiveUrlTitle());
}

} // namespace

UIChatRecordWidgetPanel::UIChatRecordWidgetPanel(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIChatRecordWidgetPanel)
{
    m_ui->setupUi(this);
    connect(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_CurrentTabPageChanged,
            this, &UIChatRecordWidgetPanel::R_CurrentTabPageChanged);

    // The built-in view stands in whenever no chat's view is on show; ShowView and
    // RemoveChatRecordView both fall back to it.
    m_currentView = m_ui->m_defaultWebView;
    // The empty chat page is loaded on a later turn: the window it sits in is
    // still being built.
    UILaterTurns::GetInstance()->Post(this, [this] {
        m_ui->m_defaultWebView->Load(QUrl::fromLocalFile(ChatPagePath()));
    });

    m_logTimer = new QTimer(this);
    connect(m_logTimer, &QTimer::timeout, this, &UIChatRecordWidgetPanel::R_LogTimeOut);
    // 10000 milliseconds: the counts go to the log every ten seconds.
    m_logTimer->setInterval(10000);
    m_logTimer->start();
}

UIChatRecordWidgetPanel::~UIChatRecordWidgetPanel()
{
    // Pages are made without a parent and must be deleted here. The views got a parent when they
    // were put in the layout, so Qt deletes them with the panel, after the pages are gone.
    qDeleteAll(m_pageMap);
    delete m_ui;
}

UIWebView* UIChatRecordWidgetPanel::DefaultView() const
{
    return m_ui->m_defaultWebView;
}

QString UIChatRecordWidgetPanel::ChatPagePath() const
{
    // With no page host registered the path is empty; callers get no other sign of it.
    IUIPageHost* host = UIServiceSlot<IUIPageHost>::Get();
    return host ? host->GetHtmlPagePath(QStringLiteral("chat")) : QString();
}

// ---- observer handlers ----

void UIChatRecordWidgetPanel::UpdateObject(QString type, QObject* info)
{
    // A cast that does not fit gives null, and the handlers cope with that: SelectChatRecordView
    // shows the default view, the others do nothing.
    MChatItemData* item = qobject_cast<MChatItemData*>(info);
    MMessageItemData* message = qobject_cast<MMessageItemData*>(info);
    if (ObserverCmd::Is(type, ObserverCmd::AddChatRecordView)) {
        AddChatRecordView(item);
    } else if (ObserverCmd::Is(type, ObserverCmd::SelectChatRecordView)) {
        SelectChatRecordView(item);
    } else if (ObserverCmd::Is(type, ObserverCmd::DefaultChatRecordView)) {
        ShowDefaultView();
    } else if (ObserverCmd::Is(type, ObserverCmd::UpdateChatItem)) {
        UpdateChatItem(item);
    } else if (ObserverCmd::Is(type, ObserverCmd::CreateTransferChat)) {
        // The page has to exist first, because AddTransferHistory only looks it up and drops the
        // history when there is none.
        AddChatRecordView(item);
        AddTransferHistory(item);
    } else if (ObserverCmd::Is(type, ObserverCmd::ReceiveOfflineMessage)) {
        ShowReceiveMessage(message);
    } else if (ObserverCmd::Is(type, ObserverCmd::DoReceiveColleagueMessage)) {
        ShowSendMessage(message);
    } else if (ObserverCmd::Is(type, ObserverCmd::DoReceiveVisitorMessage)) {
        ShowReceiveMessage(message);
    } else if (ObserverCmd::Is(type, ObserverCmd::AutoJoinChatItem)) {
        if (item) {
            if (JsNewChatHelper* page = FindChatPage(item->GetUserId()))
                page->SetTakeOver(true);
        }
    } else if (ObserverCmd::Is(type, ObserverCmd::NotifyJsChat)) {
        NotifyJsChat(item);
    } else if (ObserverCmd::Is(type, ObserverCmd::NotifyFontChanged)) {
        ApplyFontData(qobject_cast<MFontData*>(info));
    } else if (ObserverCmd::IsOneOf(type, {ObserverCmd::RecvReplyMsgOfVisitor, ObserverCmd::SendReplyMsgOfCustomer})) {
        // Robot replies are shown through their own messages.
    } else if (ObserverCmd::IsOneOf(type, {ObserverCmd::SendMsg, ObserverCmd::SendRichTextMsg,
                                           ObserverCmd::SendFileMsg})) {
        ShowSendMessage(message);
    } else if (ObserverCmd::Is(type, ObserverCmd::OtherSettingChanged)) {
        ApplyBubbleSetting();
    }
}

// Lets chat commands through if ShowsChatItem agrees, message commands if the chat has a page
// here, and panel-wide commands without a test. True means the command is known, even when the
// filter held it back; false means that nothing here deals with it.
bool UIChatRecordWidgetPanel::UpdateFilteredObject(const QString& type, QObject* info)
{
    namespace Cmd = ObserverCmd;
    if (Cmd::IsOneOf(type, {Cmd::AddChatRecordView, Cmd::SelectChatRecordView, Cmd::UpdateChatItem,
                            Cmd::CreateTransferChat, Cmd::AutoJoinChatItem, Cmd::NotifyJsChat})) {
        // Naming the class binds the call to this UpdateObject even where a subclass has its own,
        // so an override that calls this method does not call itself again.
        if (ShowsChatItem(qobject_cast<MChatItemData*>(info)))
            UIChatRecordWidgetPanel::UpdateObject(type, info);
    } else if (Cmd::IsOneOf(type, {Cmd::ReceiveOfflineMessage, Cmd::DoReceiveColleagueMessage,
                                   Cmd::DoReceiveVisitorMessage, Cmd::SendMsg, Cmd::SendRichTextMsg,
                                   Cmd::SendFileMsg})) {
        if (HasChatPage(qobject_cast<MMessageItemData*>(info)))
            UIChatRecordWidgetPanel::UpdateObject(type, info);
    } else if (Cmd::IsOneOf(type, {Cmd::DefaultChatRecordView, Cmd::NotifyFontChanged, Cmd::RecvReplyMsgOfVisitor,
                                   Cmd::SendReplyMsgOfCustomer, Cmd::OtherSettingChanged})) {
        UIChatRecordWidgetPanel::UpdateObject(type, info);
    } else {
        return false;
    }
    return true;
}

// Accepts any item, null included, since the handlers behind UpdateObject test for null
// themselves.
bool UIChatRecordWidgetPanel::ShowsChatItem(MChatItemData*) const
{
    return true;
}

bool UIChatRecordWidgetPanel::HasChatPage(MMessageItemData* message) const
{
    return message && FindChatPage(message->GetChatUserId());
}

void UIChatRecordWidgetPanel::UpdateValue(QString type, QString value)
{
    if (ObserverCmd::Is(type, ObserverCmd::DeleteChatRecordView))
        RemoveChatRecordView(value);
}

void UIChatRecordWidgetPanel::R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType)
{
    Q_UNUSED(oldType);
    SetCurrentTabType(curType);
}

void UIChatRecordWidgetPanel::R_LogTimeOut()
{
    // The first number counts views ever made, including those since removed; the second counts
    // pages held now. Pages still waiting for a view can make the second the larger one.
    LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), __LINE__,
                                       QStringLiteral("webviewcount:%1,currentcount %2")
                                           .arg(m_viewsCreated)
                                           .arg(m_pageMap.size()));
}

// ---- fonts ----

void UIChatRecordWidgetPanel::SetChatFont(const QFont& font, int side)
{
    (side == 2 ? m_visitorFont : m_agentFont) = font;
    // Side 2 is the visitor and any other value the agent. The font is stored for pages added
    // later, and the pages already there change at once.
    for (JsNewChatHelper* page : qAsConst(m_pageMap))
        page->JsSetFont(font, side);
}

void UIChatRecordWidgetPanel::SetChatFontColor(const QColor& color, int side)
{
    (side == 2 ? m_visitorColor : m_agentColor) = color;
    // name() gives the form "#rrggbb" and leaves out the alpha: red at half opacity reaches the
    // page as "#ff0000".
    for (JsNewChatHelper* page : qAsConst(m_pageMap))
        page->JsSetFontColor(color.name(), side);
}

void UIChatRecordWidgetPanel::ApplyFontData(MFontData* font)
{
    if (!font)
        return;
    const int type = font->GetFontType();
    // Without this test a type such as 3 would be taken for the agent's side by SetChatFont and
    // SetChatFontColor.
    if (type != 1 && type != 2)
        return;
    SetChatFont(font->GetFont(), type);
    SetChatFontColor(font->GetColor(), type);
}

bool UIChatRecordWidgetPanel::IsBubbleOn()
{
    // Only the exact text "1" means on; "true" or an empty text means off.
    return UISingleton<IUIController>::GetInstance()->GetConfigValue(QStringLiteral("isBubble"), QStringLiteral("1"))
           == QLatin1String("1");
}

void UIChatRecordWidgetPanel::ApplyBubbleSetting()
{
    const bool bubble = IsBubbleOn();
    for (JsNewChatHelper* page : qAsConst(m_pageMap))
        page->BubbleFlag(bubble);
}

// ---- views ----

void UIChatRecordWidgetPanel::AddChatRecordView(MChatItemData* item)
{
    if (!item)
        return;
    const QString key = item->GetUserId();
    // A chat added again for the same user replaces the earlier one. Overwriting the map entries
    // alone would leave the old page and view with nobody to free them.
    if (HasChatItem(key))
        RemoveChatRecordView(key);
    // Only the pointer is kept and the panel does not delete the item, so the item has to outlive
    // its entry or be removed through RemoveChatRecordView.
    m_chatItemMap.insert(key, item);

    // The page's web view is made when the chat is first shown
    // (EnsureChatView): a view costs far more than the calls that wait for
    // it, and many chats of a busy day are never looked at.
    JsNewChatHelper* page = new JsNewChatHelper;
    page->AwaitWebView();
    InitChatPage(page, item);

    // The type decides which address the view will load later. A type that falls to the default
    // case gets a page but no address, so EnsureChatView never makes a view for it.
    switch (item->GetItemType()) {
    case E_CHATITEMTYPE_COLLEAGUE:
        m_sourceMap.insert(key, ChatPagePath());
        break;
    case E_CHATITEMTYPE_VISITOR:
    case E_CHATITEMTYPE_MONITOR:
        m_sourceMap.insert(key, ChatPagePath());
        // The track is a copy of the store's, the caller's to free.
        page->SearchRules(
            std::unique_ptr<UITrackInfo>(UISingleton<UICommonDataModel>::GetInstance()->GetCurrentTrackByVid(key))
                .get());
        SendVisitorInfo(page, item);
        if (item->GetItemType() == E_CHATITEMTYPE_VISITOR)
            AddChatStateLines(page, item, ChatBeganBefore(*item));
        break;
    case E_CHATITEMTYPE_NOTICE:
        m_sourceMap.insert(key, item->GetValueByKey(QStringLiteral("url")));
        break;
    default:
        break;
    }
    // From here on the event handlers can find the page; the calls above reached it only through
    // the local pointer.
    m_pageMap.insert(key, page);

    // Earlier font changes reached only the pages that existed then, so a new page is given the
    // stored values, with side 1 for the agent and 2 for the visitor.
    page->JsSetFont(m_agentFont, 1);
    page->JsSetFontColor(m_agentColor.name(), 1);
    page->JsSetFont(m_visitorFont, 2);
    page->JsSetFontColor(m_visitorColor.name(), 2);
    // The stored message style holds from the first line: a page starts plain.
    page->BubbleFlag(IsBubbleOn());
}

// Gives the chat's view and makes it on the first call. The result is null when the page has
// already been dropped or the chat has no address, and ShowView turns that null into the default
// view.
UIWebView* UIChatRecordWidgetPanel::EnsureChatView(const QString& key)
{
    if (UIWebView* view = FindChatView(key))
        return view;
    JsNewChatHelper* page = FindChatPage(key);
    if (!page || !m_sourceMap.contains(key))
        return nullptr;
    UIWebView* view = new UIWebView;
    ++m_viewsCreated;
    // All chat views share grid cell 0,0, so only one may be visible at a time. The new view stays
    // hidden until ShowView has hidden the one before it.
    m_ui->m_gridLayout->addWidget(view, 0, 0, 1, 1);
    m_viewMap.insert(key, view);
    view->hide();
    // The area may have changed its size since the page's first calls.
    page->OnSizeChanged(width(), height());
    page->AttachWebView(view, m_sourceMap.value(key));
    return view;
}

void UIChatRecordWidgetPanel::InitChatPage(JsNewChatHelper* page, MChatItemData* item)
{
    UIUserInfo* user = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    // Without user information the page still gets its call, with an empty id and name.
    page->JsSetUserInfo(user ? user->UserId() : QString(), user ? user->GetDisplayName() : QString());
    page->OnSizeChanged(width(), height());
    const int type = item->GetItemType();
    // This range test relies on the order of the enum: a type inserted between these two values
    // would be initialised as well.
    if (type >= E_CHATITEMTYPE_COLLEAGUE && type <= E_CHATITEMTYPE_MONITOR)
        page->JsInit(item);
}

// Runs when a visitor's page is made and again on each ChatItemDataChanged. Nothing here remembers
// the last state, so two reports of state 2 make four calls, action 3 and then action 0 each time.
void UIChatRecordWidgetPanel::AddChatStateLines(JsNewChatHelper* page, MChatItemData* item, const QDateTime& at)
{
    switch (static_cast<int>(item->GetChatState())) {
    case 2:
        page->AddChatActionInfo(3, item->GetName(), at);
        page->AddChatActionInfo(0, item->GetName(), at);
        break;
    case 3:
        page->AddChatActionInfo(2, item->GetName(), at);
        break;
    default:
        break;
    }
}

void UIChatRecordWidgetPanel::HideCurrentView()
{
    if (m_currentView)
        m_currentView->hide();
}

void UIChatRecordWidgetPanel::ShowView(UIWebView* view)
{
    // The old view must be hidden before m_currentView changes, or it would stay visible in the
    // shared grid cell with nothing left pointing to it.
    HideCurrentView();
    m_currentView = view ? view : m_ui->m_defaultWebView;
    m_currentView->show();
}

void UIChatRecordWidgetPanel::SelectChatRecordView(MChatItemData* item)
{
    if (!item) {
        ShowView(nullptr);
        return;
    }
    // For a chat the panel does not know, the view on show stays as it is.
    if (!HasChatItem(item->GetUserId()))
        return;
    // A closed chat whose page went before it was ever shown has nothing to show.
    ShowView(EnsureChatView(item->GetUserId()));
}

void UIChatRecordWidgetPanel::ShowDefaultView()
{
    ShowView(nullptr);
}

void UIChatRecordWidgetPanel::RemoveChatRecordView(const QString& key)
{
    if (key.isEmpty() || !HasChatItem(key))
        return;
    // The page is released while its view still exists; the view is only scheduled for deletion
    // further down.
    RemoveChatPage(key);
    m_chatItemMap.remove(key);
    m_sourceMap.remove(key);
    UIWebView* view = m_viewMap.take(key);
    if (!view)
        return;
    // The pointer must not keep a view that is about to be deleted, since the next HideCurrentView
    // would use it. Only the pointer moves here; showing a view is left to ShowView.
    if (view == m_currentView)
        m_currentView = m_ui->m_defaultWebView;
    m_ui->m_gridLayout->removeWidget(view);
    view->hide();
    // Deletion waits for the event loop, so a call still running inside the view can return first.
    view->deleteLater();
}

// Drops the page and any held history but keeps the chat item, the address and a view already
// made. Selecting the chat still brings up that view, while FindChatPage now gives null and later
// messages for the chat are ignored.
void UIChatRecordWidgetPanel::RemoveChatPage(const QString& key)
{
    m_heldHistory.remove(key);
    JsNewChatHelper* page = m_pageMap.take(key);
    if (page)
        page->Release();
}

UIWebView* UIChatRecordWidgetPanel::FindChatView(const QString& key) const
{
    return m_viewMap.value(key, nullptr);
}

JsNewChatHelper* UIChatRecordWidgetPanel::FindChatPage(const QString& key) const
{
    return m_pageMap.value(key, nullptr);
}

bool UIChatRecordWidgetPanel::HasChatItem(const QString& key) const
{
    return m_chatItemMap.contains(key);
}

// Searches the views one by one. The result is empty for a view that belongs to no chat, such as
// the default one.
QString UIChatRecordWidgetPanel::FindKeyOfView(UIWebView* view) const
{
    for (auto it = m_viewMap.cbegin(); it != m_viewMap.cend(); ++it) {
        if (it.value() == view)
            return it.key();
    }
    return QString();
}

void UIChatRecordWidgetPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A page without its view yet learns the size when the view comes.
    for (JsNewChatHelper* page : qAsConst(m_pageMap)) {
        if (page->HasWebView())
            page->OnSizeChanged(event->size().width(), event->size().height());
    }
}

// ---- chat changes ----

void UIChatRecordWidgetPanel::UpdateChatItem(MChatItemData* item)
{
    if (!item)
        return;
    JsNewChatHelper* page = FindChatPage(item->GetUserId());
    if (!page)
        return;
    // The event name says only that something changed; what changed is stored in the item itself,
    // so the sender has to set this value before it sends the event.
    const QString command = item->GetValueByKey(ObserverCmd::ChatRecordChangeKey);
    if (ObserverCmd::Is(command, ObserverCmd::GetCurrentChatRecordResult)) {
        ShowChatRecordResult(page, item);
    } else if (ObserverCmd::Is(command, ObserverCmd::ChatItemDataChanged)) {
        AddChatStateLines(page, item);
    } else if (ObserverCmd::Is(command, ObserverCmd::VisitorNameChange)) {
        page->SetVisitorName(item->GetUserId(), item->GetName());
    } else if (ObserverCmd::Is(command, ObserverCmd::DoCreateTransferChat)) {
        ShowTransferMessages(page, item);
    }
}

void UIChatRecordWidgetPanel::ShowChatRecordResult(JsNewChatHelper* page, MChatItemData* item)
{
    const QString records = item->GetValueByKey(QStringLiteral("ChatRecordResult"));
    // Taking the held lines removes them whichever branch follows: once a record has come they are
    // already part of it, and a later result must not add them again.
    const QString held = m_heldHistory.take(item->GetUserId());
    // "[]" is an empty JSON array and counts as no record, just like an empty text.
    if (!records.isEmpty() && records != QLatin1String("[]")) {
        page->JsCurrentChatRecorder(item->GetChatId(), records);
        return;
    }
    // No record came: the lines the previous agent handed over are all there is.
    if (!held.isEmpty()) {
        page->AddTransferMessages(held);
        return;
    }
    if (static_cast<int>(item->GetChatState()) != 6)
        return;
    // With both counts at zero the empty result goes to the page as it is. With, say, 0 visitor
    // messages and 2 from the agent there was a conversation that the result lacks, so the page
    // shows a notice pointing to the record centre instead.
    if (NumberOrZero(item->GetValueByKey(QStringLiteral("VisitorMsgCount"))) == 0
        && NumberOrZero(item->GetValueByKey(QStringLiteral("UserMsgCount"))) == 0)
        page->JsCurrentChatRecorder(item->GetChatId(), records);
    else
        page->AddSystemInfo(QStringLiteral("对话已结束,请到对话记录中心查询！"));
}

void UIChatRecordWidgetPanel::NotifyJsChat(MChatItemData* item)
{
    if (!item)
        return;
    const QString key = item->GetUserId();
    JsNewChatHelper* page = FindChatPage(key);
    if (!page)
        return;
    const QString command = item->GetValueByKey(ObserverCmd::ChatRecordChangeKey);
    if (ObserverCmd::Is(command, ObserverCmd::AddSystemInfo)) {
        page->AddSystemInfo(item->GetValueByKey(QStringLiteral("arg")));
    } else if (ObserverCmd::Is(command, ObserverCmd::AddSystemLog)) {
        page->AddSystemLog(item->GetValueByKey(QStringLiteral("arg")));
    } else if (ObserverCmd::Is(command, ObserverCmd::DoCopyAll)) {
        page->CopyAllText();
    } else if (ObserverCmd::Is(command, ObserverCmd::DoCloseChat)) {
        // The closing line and the take-over flag come first because the page may be released
        // below.
        page->AddCloseChatInfo(item->GetValueByKey(QStringLiteral("closeType")));
        page->SetTakeOver(false);
        if (!DropsPageOnClose())
            return;
        // Mind the sense of the flag: it is true when the setting reads "0", so a stored "1" keeps
        // the page.
        const bool noShowVisitor =
            UISingleton<IUIController>::GetInstance()->GetConfigValue(QStringLiteral("noShowVisitor"),
                                                                      QStringLiteral("0"))
            == QLatin1String("0");
        // A chat still in the standard list keeps its page after closing. This stays the last
        // step, as the page pointer must not be used once RemoveChatPage has released it.
        if (noShowVisitor && !IsInChatList(item->GetChatId()))
            RemoveChatPage(key);
    }
}

void UIChatRecordWidgetPanel::AddTransferHistory(MChatItemData* item)
{
    if (!item)
        return;
    if (JsNewChatHelper* page = FindChatPage(item->GetUserId()))
        ShowTransferMessages(page, item);
}

void UIChatRecordWidgetPanel::ShowTransferMessages(JsNewChatHelper* page, MChatItemData* item)
{
    const QString history = item->GetValueByKey(QStringLiteral("TransferMessage"));
    // A chat that began with another agent gets its whole record, in order,
    // which holds the handed-over lines too: they wait for it, so each line
    // shows once.
    if (item->AsksForEarlierRecord()) {
        // The lines wait under the user id until ShowChatRecordResult takes them. A second
        // hand-over for the same user replaces the first, and RemoveChatPage discards them.
        m_heldHistory.insert(item->GetUserId(), history);
        return;
    }
    page->AddTransferMessages(history);
}

void UIChatRecordWidgetPanel::ShowSendMessage(MMessageItemData* message)
{
    if (!message)
        return;
    // A message for a chat without a page is dropped; nothing here keeps it for a page made later.
    if (JsNewChatHelper* page = FindChatPage(message->GetChatUserId()))
        page->AddSendMessage(message);
}

void UIChatRecordWidgetPanel::ShowReceiveMessage(MMessageItemData* message)
{
    if (!message)
        return;
    // Pages are found by the chat's user id, the key of all the maps, and not by its chat id.
    if (JsNewChatHelper* page = FindChatPage(message->GetChatUserId()))
        page->AddReceiveMessage(message);
}

// ---- visitor details ----

void UIChatRecordWidgetPanel::SendVisitorInfo(JsNewChatHelper* page, MChatItemData* item)
{
    JsVisitorPageInfo info;
    QMap<QString, QString> extra;
    // When neither the chat nor the visitor is known, nothing is sent and the page's details stay
    // untouched.
    if (BuildVisitorInfo(item, &info, &extra))
        page->JsSetVisitorInfo(info, extra);
}

QString UIChatRecordWidgetPanel::ComposeLocation(const QString& country, const QString& province,
                                                 const QString& city)
{
    // With country A, province B and city C the result is "BC", as the country is left out once
    // both others are known. Without a country it is whatever province and city give, possibly an
    // empty text.
    if (country.isEmpty() || (!province.isEmpty() && !city.isEmpty()))
        return QStringLiteral("%1%2").arg(province, city);
    // Here at least one of province and city is empty: A with B gives "AB", A with C gives "AC"
    // and A alone gives "A". Passing both texts in one arg call keeps a "%2" inside a name from
    // being replaced.
    return QStringLiteral("%1%2").arg(country, city.isEmpty() ? province : city);
}

// Starts from the chat when the cache holds it and fills the gaps from the visitor record; without
// a chat the visitor record alone serves. False means there is nothing to send. A chat with no
// participant still gives true, with just the chat id filled in.
bool UIChatRecordWidgetPanel::BuildVisitorInfo(MChatItemData* item, JsVisitorPageInfo* info,
                                               QMap<QString, QString>* extra)
{
    if (!item)
        return false;
    const int type = item->GetItemType();
    if (type != E_CHATITEMTYPE_VISITOR && type != E_CHATITEMTYPE_MONITOR)
        return false;
    UICommonDataModel* cache = UISingleton<UICommonDataModel>::GetInstance();

    UIChatInfo* chat = cache->GetChatByChatId(item->GetChatId(), false);
    if (!chat) {
        UIVisitorInfo* visitor = cache->GetVisitorInfoById(item->GetUserId());
        if (!visitor)
            return false;
        FillFromVisitor(visitor, info, true);
        return true;
    }

    info->chatid = chat->ChatId();
    UIChatUserInfo* participant = chat->GetVisitorInfo();
    if (!participant)
        return true;
    info->visitorUserId = participant->StaticId();
    // Without this extra data the address and place stored on the chat are skipped too, and the
    // visitor record below supplies them.
    if (CommInfo* others = participant->OtherInfos()) {
        SetIfGiven(info->fromWeb, others->GetValueByKey(QStringLiteral("refer_page_url")));
        SetIfGiven(info->ip, chat->Visitor_ip());
        // Assigned even when empty, as visitorCount is, unlike the fields set through SetIfGiven;
        // FillFromVisitor can still fill either one afterwards.
        info->location = ComposeLocation(chat->Visitor_location_country(), chat->Visitor_location_province(),
                                         chat->Visitor_location_city());
        info->visitorCount = others->GetValueByKey(QStringLiteral("visitorCount"));
        SetIfGiven(info->lastActiveUrl, chat->ChatUrl());
        SetIfGiven(info->device, chat->Chat_type());
        SetIfGiven(info->keyWord, others->GetValueByKey(QStringLiteral("keyWord")));
        SetIfGiven(info->searchEngineId, others->GetValueByKey(QStringLiteral("searching")));
        DbUiPersonalConfigService* personal = DbUiService::GetInstance()->PersonalConfigService();
        const QMap<QString, QString> values = others->InfoMap();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // Only keys with a configured label reach the page, under that label. If two keys
            // share a label, the one later in key order wins.
            const QString label = personal->GetExtNameByKey(it.key());
            if (!label.isEmpty())
                extra->insert(label, it.value());
        }
    }
    // This has to follow the chat's values: run earlier, its location and visitor count would be
    // wiped by the plain assignments above.
    if (UIVisitorInfo* visitor = cache->GetVisitorInfoById(participant->UserId()))
        FillFromVisitor(visitor, info, false);
    return true;
}
