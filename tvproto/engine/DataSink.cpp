#include "DataSink.h"
#include "ChatBatchShortcuts.h"
#include "FieldValue.h"

#include "RecordBuilder.h"
#include "Scenario.h"
#include "ServiceState.h"
#include "ServiceTracks.h"

#include "IProtocolAgent.h"

#include "AutoReplaySetting.h"
#include "CTabItemInfo.h"
#include "DbUiCacheService.h"
#include "DbUiChatRecordService.h"
#include "DbUiChatService.h"
#include "DbUiColleagueService.h"
#include "DbUiCommonWordService.h"
#include "DbUiConversationService.h"
#include "DbUiEmotionService.h"
#include "DbUiOtherService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSummarizeInfoService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiTrackInfoService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorColService.h"
#include "DbUiVisitorService.h"
#include "UISummarizeInfo.h"
#include "DbUiWaitVisitorService.h"
#include "GlobalConfig.h"
#include "LocalClock.h"
#include "LogHelper.h"
#include "PermissionsSetting.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UICommonWordInfo.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UILoginData.h"
#include "UISiteInfo.h"
#include "UIUserInfo.h"
#include "UIVisitorCol.h"
#include "UIVisitorDispname.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"
#include "DbImService.h"
#include "HisotryMessage.h"
#include "ImColleagueService.h"
#include "ImHistoryService.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

// How often the service sends its chat list while counts change: lines in
// between reach the list together, each counted.
constexpr int kChatListPaceMs = 300;

// Quiet unless QT_LOGGING_RULES asks: the client's output goes to the supervisor.
Q_LOGGING_CATEGORY(lcProtocol, "tvproto.protocol", QtWarningMsg)

QString NowText()
{
    return LocalClock::NowText(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

DbUiService* Stores()
{
    return DbUiService::GetInstance();
}

// The server's automatic-reply setting from the account's fields.
AutoReplaySetting AutoReply(const CommInfo& data)
{
    AutoReplaySetting setting;
    setting.AutoReplyAtConnected(FieldValue(data, "autoReplyAtConnected"));
    setting.ReplyMsgAtConnected(FieldValue(data, "replyMsgAtConnected"));
    setting.ReplyTimerOfVisitor(FieldValue(data, "replyTimerOfVisitor"));
    setting.ReplyMsgOfVisitor(FieldValue(data, "replyMsgOfVisitor"));
    setting.ReplyTimerOfCustomer(FieldValue(data, "replyTimerOfCustomer"));
    setting.ReplyMsgOfCustomer(FieldValue(data, "replyMsgOfCustomer"));
    return setting;
}

// A counter of the scenario's data, one up.
QString Incremented(const QString& text)
{
    bool ok = false;
    const int count = text.toInt(&ok);
    return QString::number(ok && count >= 0 ? count + 1 : 1);
}

} // namespace

// Odd scenario data: a warning and an error-log line, nothing stored.
void DataSink::ReportLeftOut(const QString& what)
{
    const QString text = QStringLiteral("scenario data left out: %1").arg(what);
    qCWarning(lcProtocol).noquote() << text;
    LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("tvproto/DataSink"), __LINE__, text);
}

DataSink* DataSink::GetInstance()
{
    static DataSink* instance = new DataSink();
    return instance;
}

void DataSink::BeginSession(const QString& userId)
{
    Reset();
    ServiceState::GetInstance()->Reset();
    m_userId = userId;

    // Chats of an earlier session are announced gone by an empty batch, so
    // the first batch of this one announces every chat as new.
    DbUiChatService* chats = Stores()->ChatService();
    chats->ClearNewInfo();
    chats->AddNewInfoEnd();
    Stores()->ConversationService()->Clear();

    // The same for visitors: an empty batch announces the earlier ones gone,
    // a second batch start leaves no change keys behind.
    DbUiVisitorService* visitors = Stores()->VisitorService();
    visitors->ClearNew();
    visitors->AddVisitorInfoEnd();
    visitors->Clear();
    visitors->ClearNew();

    Stores()->WaitVisitorInfoService()->ClearQueueList();
    // The service tells this session's visitors' pages again.
    Stores()->TrackInfoService()->Clear();
}

void DataSink::StoreUser(const UIUserInfo& user, UILoginData* sessionLogin)
{
    DbUiUserInfoService* users = Stores()->UserInfoService();
    UIUserInfo source(user);
    users->UserInfo(users->CreateInfo(&source));
    if (!sessionLogin)
        return;
    const UILoginData* stored = users->LoginData();
    if (stored && stored->UserName() == sessionLogin->UserName()) {
        sessionLogin->UserState(stored->UserState());
        sessionLogin->IsAutoLogin(stored->IsAutoLogin());
        sessionLogin->IsRemember(stored->IsRemember());
        return;
    }
    users->LoginData(users->CreateLoginInfo(sessionLogin));
}

void DataSink::SaveLocalSetting()
{
    Stores()->SystemConfigService()->SaveLocalSetting();
}

void DataSink::InitPersonalConfig(const QString& userId)
{
    DbUiPersonalConfigService* settings = Stores()->PersonalConfigService();
    settings->CurrentUserId(userId);
    settings->ProtocolAgent(IProtocolAgent::GetInstance());
    settings->InitPersonalConfig();
}

void DataSink::LoadServerSettings(const ScenarioAccount& account)
{
    DbUiPersonalConfigService* settings = Stores()->PersonalConfigService();
    GlobalConfig config;
    config.AddCommInfo(account.companyConfig.InfoMap());
    settings->CreateGlobalConfig(config);

    PermissionsSetting permissions;
    for (const QString& key : account.permissions)
        permissions.AddPermission(key);
    settings->SetPermissionsSetting(permissions);

    if (account.companyInfo.GetInfoSize() > 0)
        settings->SetCompanyInfoSetting(account.companyInfo);
    settings->SetExtString(account.extString);
    // The server's rule for the summary when the agent closes a chat.
    bool known = false;
    const int summarize = account.summarizeOnClose.toInt(&known);
    settings->SummarizeStatus(known && summarize >= E_SUMMARIZE_NONE && summarize <= E_SUMMARIZE_ASK
                                  ? ESUMMARIZEONCLOSE(summarize)
                                  : E_SUMMARIZE_NONE);
    LoadAccountSettings(account.server);
    WriteProtocolLog(QStringLiteral("company configuration: %1 keys, %2 permissions")
                         .arg(account.companyConfig.GetInfoSize())
                         .arg(account.permissions.size()));
}

void DataSink::LoadAccountSettings(const ScenarioServerSettings& server)
{
    DbUiPersonalConfigService* settings = Stores()->PersonalConfigService();
    // Without one the agent's own settings and the client's defaults hold.
    if (server.hasAutoReply)
        settings->SetAutoReplaySetting(AutoReply(server.autoReply));
    // Given for every account, so one account's switches never hold for the next.
    settings->MobileHidden(server.mobileHidden);
    settings->MobileHiddenTime(server.mobileHiddenTime);
    QList<CTabItemInfo> tabs;
    for (const CommInfo& data : server.tabs) {
        CTabItemInfo tab;
        tab.SetAttrInfo(data);
        tabs.append(tab);
    }
    settings->SetTabInfoList(tabs);
    const QMap<QString, QString> initial = server.extendInitData.InfoMap();
    for (auto it = initial.begin(); it != initial.end(); ++it)
        settings->AddExtendMap(it.key(), it.value());
}

void DataSink::LoadMenuIcons(const QJsonArray& icons)
{
    if (icons.isEmpty())
        return;
    Stores()->PersonalConfigService()->SetIcon2String(
        QString::fromUtf8(QJsonDocument(icons).toJson(QJsonDocument::Compact)));
}

void DataSink::LoadEmotions()
{
    // The table is read once a process: a second load would only replace the
    // records that a picker or page may still be reading.
    if (m_emotionsLoaded)
        return;
    m_emotionsLoaded = true;
    Stores()->EmotionService()->LoadEmotionConfig();
}

void DataSink::LoadCommonWords(const QJsonArray& companyPhrases)
{
    DbUiCommonWordService* phrases = Stores()->CommonWordService();
    phrases->InitCommonWordFromLocal();
    StoreCompanyPhrases(companyPhrases);
}

void DataSink::StoreCompanyPhrases(const QJsonArray& companyPhrases)
{
    if (companyPhrases.isEmpty())
        return;
    const std::unique_ptr<UICommonWordInfo> tree = RecordBuilder::PhraseTree(companyPhrases);
    Stores()->CommonWordService()->CompanyCommonWordInfo(tree.get());
}

void DataSink::SaveCommonWords(QObject* context, std::function<void(bool)> done)
{
    Stores()->CommonWordService()->SaveCommonWordInBackground(context, std::move(done));
}

void DataSink::FillColleagues(const QList<CommInfo>& departments, const QList<CommInfo>& colleagues)
{
    DbUiColleagueService* store = Stores()->ColleagueService();
    ImColleagueService* own = DbImService::GetInstance()->ColleagueService();
    store->Clear();
    store->Init(m_userId);
    store->LoadContactFilter();
    own->Clear();
    own->Init(m_userId);
    own->LoadContactFilter();
    for (const CommInfo& data : departments) {
        const std::unique_ptr<UIContactGroupInfo> department = RecordBuilder::Department(data);
        store->AddColleagueGroup(department.get());
    }
    for (const CommInfo& data : colleagues) {
        const std::unique_ptr<UIContactInfo> colleague = RecordBuilder::Colleague(data);
        if (colleague->UserId().isEmpty()) {
            ReportLeftOut(QStringLiteral("a colleague without userId"));
            continue;
        }
        // The agent is no colleague of his own.
        if (colleague->UserId() == m_userId)
            continue;
        store->AddColleagueMember(colleague.get());
        store->CustomerPresenceChanged(colleague->UserId(), colleague->Status());
        own->SetPresenceStatus(colleague->UserId(), colleague->Status());
    }
    WriteProtocolLog(QStringLiteral("colleagues: %1").arg(colleagues.size()));
}

void DataSink::FillSites(const QList<CommInfo>& sites)
{
    DbUiOtherService* lists = Stores()->OtherService();
    lists->ClearSiteInfo();
    for (const CommInfo& data : sites) {
        UISiteInfo* site = lists->CreateSiteInfo();
        RecordBuilder::FillSite(data, site);
        lists->AddSiteInfo(site);
    }
}

void DataSink::FillSummaryTags(const QList<CommInfo>& tags)
{
    DbUiOtherService* lists = Stores()->OtherService();
    lists->ClearSummaryTagList();
    for (const CommInfo& data : tags) {
        UISummarizeInfo tag;
        tag.Id(data.GetValueByKey(QStringLiteral("id")));
        tag.Title(data.GetValueByKey(QStringLiteral("title")));
        tag.Content(data.GetValueByKey(QStringLiteral("note")));
        tag.Type(data.GetValueByKey(QStringLiteral("type")));
        tag.SortIndex(data.GetValueByKey(QStringLiteral("sortIndex")));
        tag.Color(data.GetValueByKey(QStringLiteral("color")));
        tag.ParentId(QStringLiteral("0"));
        lists->AddSummaryTag(tag);
    }
}

void DataSink::FillSummaryCategories(const QJsonArray& categories)
{
    const std::unique_ptr<UISummarizeInfo> tree = RecordBuilder::SummaryCategoryTree(categories);
    Stores()->SummarizeInfoService()->SetSummarizeInfo(*tree);
}

void DataSink::FillVisitorColumns(const QList<CommInfo>& columns)
{
    DbUiVisitorColService* store = Stores()->VisitorColService();
    QList<UIVisitorCol*> list;
    for (const CommInfo& data : columns) {
        const std::unique_ptr<UIVisitorCol> column = RecordBuilder::VisitorColumn(data);
        list.append(store->CreateInfo(column.get()));
    }
    store->VisitorColList(list);
}

void DataSink::FillWaitQueue(const QList<CommInfo>& entries)
{
    Stores()->WaitVisitorInfoService()->ClearQueueList();
    for (const CommInfo& entry : entries)
        AddWaitQueueEntry(entry);
}

void DataSink::FillCurrentChats(const QList<CommInfo>& chats)
{
    for (CommInfo chat : chats) {
        // The agent's own chats began before he logged in: his client asks for their records.
        if (IsOwnChat(chat) && FieldValue(chat, "newChat").isEmpty())
            chat.SetValueByKey(QStringLiteral("newChat"), QStringLiteral("0"));
        KeepChat(chat);
    }
    // One batch for the whole list, also when it is empty.
    m_cacheInStep = false;
    AnnounceChats();
}

void DataSink::FillVisitors(const QList<CommInfo>& visitors)
{
    const QString now = NowText();
    for (const CommInfo& visitor : visitors)
        KeepVisitor(visitor, now);
    AnnounceVisitors();
}

void DataSink::FillChatRecords(const QList<CommInfo>& pastChats)
{
    DbUiChatRecordService* records = Stores()->ChatRecordService();
    records->ClearChatRecordInfo();
    int kept = 0;
    for (CommInfo chat : pastChats) {
        if (FieldValue(chat, "chatId").isEmpty() || FieldValue(chat, "vid").isEmpty()) {
            ReportLeftOut(QStringLiteral("an earlier chat without chatId or vid"));
            continue;
        }
        if (FieldValue(chat, "customerId").isEmpty())
            chat.SetValueByKey(QStringLiteral("customerId"), m_userId);
        if (!IsOwnChat(chat))
            continue;
        chat.SetValueByKey(QStringLiteral("newChat"), QStringLiteral("0"));
        records->AddChatRecordInfo(new UIChatInfo(RecordBuilder::Chat(chat)));
        ++kept;
    }
    WriteProtocolLog(QStringLiteral("earlier chats: %1").arg(kept));
}

void DataSink::RefreshCurrentChats()
{
    m_cacheInStep = false;
    AnnounceChats();
}

void DataSink::ListDue()
{
    if (m_chatListsHeld)
        m_chatListDue = true;
    else
        AnnounceChats();
}

void DataSink::CountsChanged(const QString& chatId)
{
    const int index = FindChat(chatId);
    if (index < 0)
        return;
    // The store holds the new counts at once; the list that announces them
    // follows at the service's pace, whatever the number of lines.
    bool handed = false;
    Stores()->ChatService()->UpdateList(BuiltChat(index, &m_builtChats, &handed));
    m_countsDue = true;
    if (!m_listTimer) {
        m_listTimer = new QTimer();
        m_listTimer->setSingleShot(true);
        QObject::connect(m_listTimer, &QTimer::timeout, [this] {
            if (m_countsDue)
                ListDue();
        });
    }
    if (!m_listTimer->isActive())
        m_listTimer->start(kChatListPaceMs);
}

void DataSink::HoldChatLists(bool hold)
{
    m_chatListsHeld = hold;
    if (!hold && m_chatListDue)
        AnnounceChats();
}

void DataSink::AddVisitor(const CommInfo& visitor)
{
    const QString vid = FieldValue(visitor, "vid");
    WriteProtocolLog(QStringLiteral("visitor arrives %1").arg(vid));
    const bool known = m_visitors.contains(vid);
    if (!KeepVisitor(visitor, NowText()))
        return;
    // Only the visitor that changed goes to the store, not the whole list.
    DbUiVisitorService* store = Stores()->VisitorService();
    // A visitor who was away is back on the sites.
    store->RemoveLeaveVisitorByID(vid);
    const std::unique_ptr<UIVisitorInfo> record = RecordBuilder::Visitor(m_visitors.value(vid));
    NameVisitor(*record);
    if (known)
        store->UpdateVisitorInfo(*record);
    else
        store->AddVisitorInfo(*record);
}

void DataSink::NameVisitor(const UIVisitorInfo& visitor)
{
    // The name the service knows the visitor by goes into the display names,
    // so his chat's row and lines name him as his visitor row does.
    const QString name = visitor.VisitorName();
    if (name.isEmpty())
        return;
    DbUiCacheService* names = Stores()->CacheService();
    const auto* known = static_cast<const UIVisitorDispname*>(names->findDispnameById(visitor.Vid(), QString(), nullptr));
    if (known && known->Name() == name)
        return;
    UIVisitorDispname entry;
    entry.Vid(visitor.Vid());
    entry.Uid(visitor.StaticId());
    entry.Name(name);
    names->AddVisitorDispname(&entry);
}

void DataSink::SetVisitorStatus(const QString& vid, EVISITORSTATUS status)
{
    DbUiVisitorService* store = Stores()->VisitorService();
    const auto it = m_visitors.find(vid);
    if (it != m_visitors.end()) {
        it->SetValueByKey(QStringLiteral("status"), QString::number(status));
        // The visitor's record says it too, so every view of the visitor shows the new state.
        const std::unique_ptr<UIVisitorInfo> record = RecordBuilder::Visitor(*it);
        store->UpdateVisitorInfo(*record);
    }
    store->SetVMStatus(vid, status);
}

void DataSink::RemoveVisitor(const QString& vid)
{
    // erase, not remove: remove shrinks the table as a crowd leaves, and each
    // shrink is a whole rehash on the GUI thread.
    const auto it = m_visitors.find(vid);
    if (it == m_visitors.end())
        return;
    m_visitors.erase(it);
    WriteProtocolLog(QStringLiteral("visitor leaves %1").arg(vid));
    const auto arrival = m_visitorArrival.find(vid);
    if (arrival != m_visitorArrival.end()) {
        m_visitorOrder.remove(arrival.value());
        m_visitorArrival.erase(arrival);
    }
    Stores()->VisitorService()->RemoveVisitorInfoByVid(vid);
}

void DataSink::TempRemoveVisitors(const QStringList& vids)
{
    WriteProtocolLog(QStringLiteral("visitors away %1").arg(vids.join(QLatin1Char(','))));
    const QString left = QString::number(E_VISITOR_STATUS_OTHER4);
    for (const QString& vid : vids) {
        const auto it = m_visitors.find(vid);
        if (it != m_visitors.end())
            it->SetValueByKey(QStringLiteral("status"), left);
    }
    // The store keeps them, as having left, and no longer counts them as on the sites.
    Stores()->VisitorService()->AddTempIdList(vids);
}

void DataSink::AddChat(const CommInfo& chat)
{
    const bool known = FindChat(FieldValue(chat, "chatId")) >= 0;
    if (!KeepChat(chat))
        return;
    const QString chatId = FieldValue(chat, "chatId");
    // The store compares a chat with the list before the last one: a chat
    // that ended in the last list and opens again needs a whole list.
    if (known || m_endedInLastList.contains(chatId) || m_endedSinceList.contains(chatId)) {
        ListDue();
        return;
    }
    // A new chat alone: the store files and announces it by itself, as
    // every chat before it stays as it was.
    bool handed = false;
    UIChatInfo* record = BuiltChat(m_chats.size() - 1, &m_builtChats, &handed);
    CacheChats();
    Stores()->ChatService()->UpdateList(record);
}

void DataSink::RemoveChat(const QString& chatId)
{
    const int index = FindChat(chatId);
    if (index < 0)
        return;
    WriteProtocolLog(QStringLiteral("chat ends %1").arg(chatId));
    CountVisitorChat(m_chats.at(index), -1);
    m_chats.removeAt(index);
    m_chatIds.removeAt(index);
    // The chats after it move up one: the index follows them instead of
    // being built again at the next search.
    m_chatIndex.remove(chatId);
    for (auto it = m_chatIndex.begin(); it != m_chatIndex.end(); ++it) {
        if (it.value() > index)
            --it.value();
    }
    m_endedSinceList.insert(chatId);
    m_cacheStale.insert(chatId);
    // The agent's own chat stays findable in the conversation store's cache.
    Stores()->ConversationService()->RemoveChatInfoByChatId(chatId, true);
    // Its lines stay in the service's records, which the record pages read.
    DbImService::GetInstance()->HistoryService()->RemoveHistoryByChatId(chatId);
    // Only a whole list tells the store that a chat is gone.
    ListDue();
}

bool DataSink::AddMessage(const CommInfo& message)
{
    const QString chatId = FieldValue(message, "chatId");
    const QString from = FieldValue(message, "fromUserId");
    const int index = FindChat(chatId);
    QString vid = from;
    if (index >= 0) {
        CommInfo& chat = m_chats[index];
        const bool fromAgent = !from.isEmpty() && from == FieldValue(chat, "customerId");
        const char* counter = fromAgent ? "userMsgCount" : "visitorMsgCount";
        chat.SetValueByKey(QLatin1String(counter), Incremented(FieldValue(chat, counter)));
        vid = FieldValue(chat, "vid");
        m_cacheStale.insert(chatId);
    }
    HisotryMessage entry;
    entry.vid = vid;
    entry.chatId = chatId;
    entry.value = FieldValue(message, "msgType").toInt();
    entry.text = FieldValue(message, "msg");
    entry.time = QDateTime::currentDateTime();
    DbImService::GetInstance()->HistoryService()->AddHistoryMessage(entry);
    return index >= 0;
}

void DataSink::AddWaitQueueEntry(const CommInfo& entry)
{
    if (FieldValue(entry, "vid").isEmpty()) {
        ReportLeftOut(QStringLiteral("a queue entry without vid"));
        return;
    }
    WriteProtocolLog(QStringLiteral("queue entry %1").arg(FieldValue(entry, "vid")));
    DbUiWaitVisitorService* queue = Stores()->WaitVisitorInfoService();
    UIWaitVisitorInfo record = RecordBuilder::WaitVisitor(entry);
    queue->AddQueueVisitor(queue->CreateInfo(&record));
}

void DataSink::RemoveWaitQueueEntry(const QString& vid)
{
    WriteProtocolLog(QStringLiteral("queue entry leaves %1").arg(vid));
    Stores()->WaitVisitorInfoService()->RemoveQueueVisitorByVid(vid);
}

void DataSink::PresenceChanged(const QString& userId, EPRESENCESTATUS status)
{
    Stores()->ColleagueService()->CustomerPresenceChanged(userId, status);
    DbImService::GetInstance()->ColleagueService()->SetPresenceStatus(userId, status);
}

EPRESENCESTATUS DataSink::PresenceOf(const QString& userId) const
{
    return Stores()->ColleagueService()->GetPresenceStatusByID(userId);
}

void DataSink::StoreVisitorCard(const UICardInfo& card)
{
    if (card.VisitorStaticId().isEmpty())
        return;
    UICardInfo copy(card);
    DbUiVisitorService* visitors = Stores()->VisitorService();
    visitors->UpdateVisitorCard(visitors->CreateCardInfo(&copy));
    Stores()->CacheService()->UpdataCardInfo(&copy);
}

void DataSink::DoGetSettingFinished(const QString& code, const QString& reason, const QString& body)
{
    WriteProtocolLog(QStringLiteral("settings answer %1 %2").arg(code, reason));
    Stores()->PersonalConfigService()->DoGetSettingFinished(code, reason, body);
    Stores()->CommonWordService()->DoGetSettingFinished(code, reason, body);
}

void DataSink::WriteProtocolLog(const QString& line)
{
    qCInfo(lcProtocol).noquote() << line;
    // Written only while the system setting "islog" has switched the log on.
    LogHelper::GetInstance()->WriteProtocolLog(QStringLiteral("tvproto"), __LINE__, line, QStringLiteral("Protocol"));
}

void DataSink::Reset()
{
    ServiceTracks::GetInstance()->Reset();
    m_userId.clear();
    m_chats.clear();
    m_openChatsOfVisitor.clear();
    m_chatIds.clear();
    m_chatIndex.clear();
    m_endedSinceList.clear();
    m_endedInLastList.clear();
    m_builtChats.clear();
    m_chatListDue = false;
    m_countsDue = false;
    m_cacheStale.clear();
    m_cacheInStep = false;
    m_visitors.clear();
    m_visitorOrder.clear();
    m_visitorArrival.clear();
}

bool DataSink::FindOpenChat(const QString& chatId, CommInfo* out) const
{
    const int index = FindChat(chatId);
    if (index < 0)
        return false;
    *out = m_chats.at(index);
    return true;
}

QList<CommInfo> DataSink::Visitors() const
{
    QList<CommInfo> visitors;
    for (const QString& vid : m_visitorOrder)
        visitors.append(m_visitors.value(vid));
    return visitors;
}

EVISITORSTATUS DataSink::VisitorStatusOf(const QString& vid) const
{
    const auto it = m_visitors.constFind(vid);
    if (it == m_visitors.constEnd())
        return E_VISITOR_STATUS_NONE;
    const int status = FieldValue(*it, "status").toInt();
    return status > E_VISITOR_STATUS_NONE && status <= E_VISITOR_STATUS_OTHER5 ? static_cast<EVISITORSTATUS>(status)
                                                                              : E_VISITOR_STATUS_BROWSE;
}

bool DataSink::HasOpenChatOfVisitor(const QString& vid) const
{
    return m_openChatsOfVisitor.value(vid) > 0;
}

void DataSink::CountVisitorChat(const CommInfo& chat, int change)
{
    const QString vid = FieldValue(chat, "vid");
    const int open = m_openChatsOfVisitor.value(vid) + change;
    if (open > 0)
        m_openChatsOfVisitor.insert(vid, open);
    else
        m_openChatsOfVisitor.remove(vid);
}

void DataSink::ChangeChatOwner(const QString& chatId, const QString& ownerId, const QString& ownerName)
{
    const int index = FindChat(chatId);
    if (index < 0)
        return;
    WriteProtocolLog(QStringLiteral("chat %1 moves to %2").arg(chatId, ownerId));
    CommInfo chat = m_chats.at(index);
    if (IsOwnChat(chat))
        Stores()->ConversationService()->RemoveChatInfoByChatId(chatId, true);
    chat.SetValueByKey(QStringLiteral("customerId"), ownerId);
    chat.SetValueByKey(QStringLiteral("customerName"), ownerName);
    // It began with another agent: its new one asks for its earlier record.
    chat.SetValueByKey(QStringLiteral("newChat"), QStringLiteral("0"));
    KeepChat(chat);
}

bool DataSink::KeepChat(const CommInfo& chat)
{
    const QString chatId = FieldValue(chat, "chatId");
    if (chatId.isEmpty()) {
        ReportLeftOut(QStringLiteral("a chat without chatId"));
        return false;
    }
    WriteProtocolLog(QStringLiteral("chat opens %1").arg(chatId));
    CommInfo data(chat);
    // Fixed once, so the chat is the same chat in every later batch.
    if (FieldValue(data, "createTime").isEmpty())
        data.SetValueByKey(QStringLiteral("createTime"), NowText());
    const int index = FindChat(chatId);
    if (index >= 0) {
        CountVisitorChat(m_chats.at(index), -1);
        m_chats[index] = data;
    } else {
        m_chats.append(data);
        m_chatIds.append(chatId);
        m_chatIndex.insert(chatId, m_chats.size() - 1);
    }
    CountVisitorChat(data, 1);
    m_cacheStale.insert(chatId);

    if (IsOwnChat(data)) {
        DbUiConversationService* conversations = Stores()->ConversationService();
        UIChatInfo record = RecordBuilder::Chat(data);
        conversations->AddChat(conversations->CreateInfo(&record));
    }
    return true;
}

bool DataSink::IsOwnChat(const CommInfo& chat) const
{
    return !m_userId.isEmpty() && FieldValue(chat, "customerId") == m_userId;
}

int DataSink::FindChat(const QString& chatId) const
{
    // Built again after a chat ended; a line finds its chat without a search.
    if (m_chatIndex.size() != m_chats.size()) {
        m_chatIndex.clear();
        for (int i = 0; i < m_chats.size(); ++i)
            m_chatIndex.insert(m_chatIds.at(i), i);
    }
    return m_chatIndex.value(chatId, -1);
}

bool DataSink::KeepVisitor(const CommInfo& visitor, const QString& now)
{
    const QString vid = FieldValue(visitor, "vid");
    if (vid.isEmpty()) {
        ReportLeftOut(QStringLiteral("a visitor without vid"));
        return false;
    }
    CommInfo data(visitor);
    // Fixed once, so the visitor is the same visitor in every later batch.
    if (FieldValue(data, "createTime").isEmpty())
        data.SetValueByKey(QStringLiteral("createTime"), now);
    if (!m_visitors.contains(vid)) {
        m_visitorArrival.insert(vid, m_nextArrival);
        m_visitorOrder.insert(m_nextArrival++, vid);
    }
    m_visitors.insert(vid, data);
    return true;
}

struct BuiltChatRecord
{
    explicit BuiltChatRecord(const CommInfo& data)
        : source(data)
        , record(RecordBuilder::Chat(data))
    {
    }

    const CommInfo source;
    UIChatInfo record;
    bool handedToChatStore = false;
};

UIChatInfo* DataSink::BuiltChat(int index, QHash<QString, std::shared_ptr<BuiltChatRecord>>* next, bool* handed)
{
    const CommInfo& data = m_chats.at(index);
    const QString& chatId = m_chatIds.at(index);
    std::shared_ptr<BuiltChatRecord> built = m_builtChats.value(chatId);
    // A chat left as it was shares its values with the copy kept: the
    // comparison is then immediate.
    if (!built || built->source.InfoMap() != data.InfoMap()) {
        built = std::make_shared<BuiltChatRecord>(data);
    }
    next->insert(chatId, built);
    if (handed)
        *handed = std::exchange(built->handedToChatStore, true);
    return &built->record;
}

const ChatBatchShortcuts* DataSink::SetShortcuts(const ChatBatchShortcuts* shortcuts)
{
    return std::exchange(m_shortcuts, shortcuts);
}

void DataSink::ForgetBuiltChats()
{
    m_builtChats.clear();
    // The records are built again, each with the new scenario's card.
    m_cacheInStep = false;
}

void DataSink::CacheChats()
{
    // Every chat of the company, colleagues' too, is also kept in the chat
    // cache, where a supervisor's table reloads from and sends into. Its
    // counts are those of this moment, for every chat.
    DbUiConversationService* conversations = Stores()->ConversationService();
    const bool chatByChat = !m_shortcuts || m_shortcuts->CachesChatByChat();
    if (!chatByChat || !m_cacheInStep || conversations->AllCacheStamp() != m_cacheStamp) {
        QList<UIChatInfo*> cached;
        cached.reserve(m_chats.size());
        for (int i = 0; i < m_chats.size(); ++i)
            cached << BuiltChat(i, &m_builtChats);
        conversations->TempCacheChatList(cached);
    } else {
        for (const QString& chatId : qAsConst(m_cacheStale)) {
            const int index = FindChat(chatId);
            if (index >= 0)
                conversations->CacheChat(BuiltChat(index, &m_builtChats));
            else
                conversations->UncacheChat(chatId);
        }
    }
    m_cacheStale.clear();
    m_cacheStamp = conversations->AllCacheStamp();
    m_cacheInStep = true;
}

void DataSink::AnnounceChats()
{
    m_chatListDue = false;
    m_countsDue = false;
    if (m_listTimer)
        m_listTimer->stop();
    m_endedInLastList.swap(m_endedSinceList);
    m_endedSinceList.clear();
    DbUiChatService* store = Stores()->ChatService();
    store->ClearNewInfo();
    QHash<QString, std::shared_ptr<BuiltChatRecord>> built;
    built.reserve(m_chats.size());
    const bool handBack = !m_shortcuts || m_shortcuts->HandsBackUnchangedChats();
    for (int i = 0; i < m_chats.size(); ++i) {
        bool handed = false;
        UIChatInfo* record = BuiltChat(i, &built, &handed);
        // The store's own record of an unchanged chat needs no copy.
        if (handed && handBack)
            store->AddUnchangedInfo(record);
        else
            store->AddNewInfo(store->CreateInfo(record));
    }
    m_builtChats.swap(built);
    // The records just built: the cache copies them, builds none again.
    CacheChats();
    store->AddNewInfoEnd();
}

void DataSink::AnnounceVisitors()
{
    DbUiVisitorService* store = Stores()->VisitorService();
    store->ClearNew();
    for (const QString& vid : qAsConst(m_visitorOrder)) {
        const std::unique_ptr<UIVisitorInfo> visitor = RecordBuilder::Visitor(m_visitors.value(vid));
        NameVisitor(*visitor);
        store->AddVisitorInfo(*visitor);
    }
    store->AddVisitorInfoEnd();
}
