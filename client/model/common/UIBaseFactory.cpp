/*
 * Builds the records that views show from the client's data objects, chosen by a text key. Create
 * asks the base class first and then CreateViewRecord, whose table leads through small adapters to
 * the typed Create methods; those can also be called directly. AddItem works the same way for
 * containers: base first, then the view maps. Sources are only read, and each record is made with
 * new and handed to the caller. Display names come mainly from the cache service, while shared
 * helpers fill the keyed values so that chat entries and tree nodes use the same keys.
 */
#include "UIBaseFactory.h"
#include "ShownName.h"
#include "GlobalConstants.h"

#include "CommInfo.h"
#include "DbUiCacheService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorService.h"
#include "MCardColData.h"
#include "MChatItemData.h"
#include "MCommonWordData.h"
#include "MContactItemData.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UICommonWordInfo.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UIUserInfo.h"
#include "UIVisitorCol.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QMap>

#include <utility>

namespace {

// Fetched anew at each use, so the factory keeps no pointer to the service.
DbUiCacheService* Names()
{
    return DbUiService::GetInstance()->CacheService();
}

// A literal matches anywhere in the key and in either case, so a key may carry text before or
// after it. That is why one key can match several rows and the order of the tables counts.
bool KeyHas(const QString& typeKey, const char* literal)
{
    return typeKey.contains(QLatin1String(literal), Qt::CaseInsensitive);
}

// "监控室" + agent + the chat id's last four characters.
QString MonitorRoomName(const UIChatInfo& chat)
{
    // The agent's id stands in when the chat has no agent name.
    const QString agent = chat.CustomerName().isEmpty() ? chat.CustomerID() : chat.CustomerName();
    // With agent "Li" and chat id "20001234" the name ends in "1234"; an id shorter than four
    // characters is used whole. Both values go into one arg call, so a "%2" inside an agent's name
    // is not taken for a placeholder.
    return QStringLiteral("监控室%1%2").arg(ShownName::Isolated(agent), chat.ChatId().right(4));
}

// The caller passes the name it also gave the record itself, so "visitor_Name" and the record's
// own name agree.
void SetVisitorValues(MBaseData& record, const UIVisitorInfo& visitor, const QString& name)
{
    record.SetValueByKey(QStringLiteral("Device"), visitor.Device());
    record.SetValueByKey(QStringLiteral("SearchEngineId"), visitor.SearchEngineId());
    record.SetValueByKey(QStringLiteral("visitor_keyWord"), visitor.KeyWord());
    record.SetValueByKey(QStringLiteral("visitor_location"), visitor.LocalOption());
    record.SetValueByKey(QStringLiteral("visitor_Name"), name);
    record.SetValueByKey(QStringLiteral("ip"), visitor.Ip());
    record.SetValueByKey(QStringLiteral("visitor_hasCard"), visitor.HasCard());
    record.SetValueByKey(QStringLiteral("visitorCount"), visitor.VisitorCount());
}

void SetOtherInfoValues(MBaseData& record, const UIChatUserInfo& participant)
{
    const CommInfo* other = participant.OtherInfos();
    // Without other infos neither key is set, which a reader may need to tell from a key set to an
    // empty text.
    if (!other)
        return;
    record.SetValueByKey(QStringLiteral("SearchEngineId"), other->GetValueByKey(QStringLiteral("searchEngineId")));
    record.SetValueByKey(QStringLiteral("xst"), other->GetValueByKey(QStringLiteral("xst")));
}

// Fills what visitor chats and monitored chats have in common. CreateCacheChatItem turns the
// create time off for a monitored chat; the other calls ask for it.
void SetChatValues(MBaseData& record, const UIChatInfo& chat, bool withCreateTime)
{
    record.SetValueByKey(QStringLiteral("ip"), chat.Visitor_ip());
    record.SetValueByKey(QStringLiteral("CustomerID"), chat.CustomerID());
    record.SetValueByKey(QStringLiteral("CustomerName"), chat.CustomerName());
    record.SetValueByKey(QStringLiteral("VisitorMsgCount"), chat.VisitorMsgCount());
    record.SetValueByKey(QStringLiteral("UserMsgCount"), chat.UserMsgCount());
    record.SetValueByKey(QStringLiteral("Device"), chat.Chat_type());
    if (withCreateTime)
        record.SetValueByKey(QStringLiteral("CreateTime"), chat.CreateTime());
    // Who handed the chat over, when another agent did: it began before it
    // reached this one.
    if (!chat.TransferUserId().isEmpty())
        record.SetValueByKey(QStringLiteral("TransferUserId"), chat.TransferUserId());
    // Read from the chat's participant, so these values depend on its other infos being there.
    if (const UIChatUserInfo* visitor = chat.GetVisitorInfo())
        SetOtherInfoValues(record, *visitor);
}

// Map containers of view records, filed under the record's own key.
template <class T, QString (T::*KeyOf)() const>
void FileInMap(void* item, void* container)
{
    // The casts are unchecked: container must be a QMap from QString to T pointers, and item must
    // have been a T pointer when it became void. The row in kViewMaps that matched the key vouches
    // for both.
    auto* map = static_cast<QMap<QString, T*>*>(container);
    T* record = static_cast<T*>(item);
    // A record with a key already in the map takes the place of the earlier one, which is not
    // deleted here.
    map->insert((record->*KeyOf)(), record);
}

// Ties a key literal to the insert function for the one container type that literal stands for.
struct ViewMapKind
{
    const char* key;
    void (*insert)(void* item, void* container);
};

// Contact nodes are filed under GetKey, chat entries under GetUserId, so two chat entries with the
// same user id share one place and the later stays. A new row must name the exact record type of
// its map, since the compiler cannot check it behind the void pointers.
const ViewMapKind kViewMaps[] = {
    {"E_UI_MODEL_COLLEAGUE_GROUP-GROUPMAP", &FileInMap<MContactItemData, &MContactItemData::GetKey>},
    {"E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR_VISITORMAP", &FileInMap<MContactItemData, &MContactItemData::GetKey>},
    {"E_UI_MODEL_QUEUE_VISITOR-QUEUEMAP", &FileInMap<MContactItemData, &MContactItemData::GetKey>},
    {"E_CHATITEM_ALL_CACHE_CHAT-CHATMAP", &FileInMap<MChatItemData, &MChatItemData::GetUserId>},
};

// Adapters from the key table to the typed builders.
using ViewBuilder = void* (*)(UIBaseFactory& factory, void* source);

// Each adapter turns the untyped source back into the type its builder takes. The cast is right
// only if the caller of Create paired the key with that type of source.
void* BuildWaitVisitorChatItem(UIBaseFactory& f, void* s)
{
    return f.CreateWaitVisitorChatItem(static_cast<UIWaitVisitorInfo*>(s));
}

void* BuildVisitorChatItem(UIBaseFactory& f, void* s)
{
    return f.CreateVisitorChatItem(static_cast<UIVisitorInfo*>(s));
}

// The state is a template argument because the table holds plain function pointers, which cannot
// carry a value of their own; one body serves the open, closed, invited and monitored rows.
template <ECHATITEMSTATE State>
void* BuildChatItem(UIBaseFactory& f, void* s)
{
    return f.CreateChatItem(static_cast<UIChatInfo*>(s), State);
}

void* BuildColleagueChatItem(UIBaseFactory& f, void* s)
{
    return f.CreateColleagueChatItem(static_cast<UIContactInfo*>(s));
}

void* BuildCacheChatItem(UIBaseFactory& f, void* s)
{
    return f.CreateCacheChatItem(static_cast<UIChatInfo*>(s));
}

// The node type is fixed here, as this adapter serves a single row.
void* BuildQueueVisitorNode(UIBaseFactory& f, void* s)
{
    return f.CreateQueueVisitorNode(static_cast<UIWaitVisitorInfo*>(s), E_UI_MODEL_QUEUE_VISITOR);
}

// Serves both the monitor and the colleague rows, which differ in the node type alone.
template <int NodeType>
void* BuildColleagueNode(UIBaseFactory& f, void* s)
{
    return f.CreateColleagueNode(static_cast<UIContactInfo*>(s), NodeType);
}

void* BuildMonitorChatVisitorNode(UIBaseFactory& f, void* s)
{
    return f.CreateMonitorChatVisitorNode(static_cast<UIChatInfo*>(s), E_UI_MODEL_MONITOR_CHAT_VISITOR);
}

void* BuildColleagueGroupNode(UIBaseFactory& f, void* s)
{
    return f.CreateColleagueGroupNode(static_cast<UIContactGroupInfo*>(s), E_UI_MODEL_COLLEAGUE_GROUP);
}

// Online and offline visitors get the same node apart from its type.
template <int NodeType>
void* BuildMonitorVisitorNode(UIBaseFactory& f, void* s)
{
    return f.CreateMonitorVisitorNode(static_cast<UIVisitorInfo*>(s), NodeType);
}

void* BuildCardCol(UIBaseFactory& f, void* s)
{
    return f.CreateCardCol(static_cast<UIVisitorCol*>(s));
}

void* BuildCommonWord(UIBaseFactory& f, void* s)
{
    return f.CreateCommonWord(static_cast<UICommonWordInfo*>(s));
}

} // namespace

UIBaseFactory::UIBaseFactory() = default;

UIBaseFactory::~UIBaseFactory() = default;

// The result is untyped, so the caller has to cast it to the type that belongs to the key. Null
// means that no row matched, the source was null or the builder refused it.
void* UIBaseFactory::Create(const QString& typeKey, void* source)
{
    // A key the base class can build never reaches the view table.
    if (void* copy = ConstructionData::Create(typeKey, source))
        return copy;
    return CreateViewRecord(typeKey, source);
}

void* UIBaseFactory::CreateViewRecord(const QString& typeKey, void* source)
{
    // Test order matters: the longer literals come before those they contain.
    static const std::pair<const char*, ViewBuilder> rows[] = {
        {"E_VISITOR_WAIT", &BuildWaitVisitorChatItem},
        {"E_VISITOR_MONITOR", &BuildVisitorChatItem},
        {"E_CHATITEM_CHAT_CLOSE", &BuildChatItem<E_CHATITEM_CLOSED>},
        {"E_CHATITEM_CHAT", &BuildChatItem<E_CHATITEM_CHAT>},
        {"E_CHATITEM_INVITE", &BuildChatItem<E_CHATITEM_INVITE>},
        {"E_CHATITEM_MONITOR_CHAT_CLOSE", &BuildChatItem<E_CHATITEM_MONITOR_CLOSED>},
        {"E_CHATITEM_MONITOR_CHAT", &BuildChatItem<E_CHATITEM_MONITOR>},
        {"E_UI_CHAT_CUSTOMER", &BuildColleagueChatItem},
        {"E_CHATITEM_ALL_CACHE_CHAT", &BuildCacheChatItem},
        {"E_UI_MODEL_QUEUE_VISITOR", &BuildQueueVisitorNode},
        {"E_UI_MODEL_MONITOR_CHAT_COLLEAGUE", &BuildColleagueNode<E_UI_MODEL_MONITOR_CHAT_COLLEAGUE>},
        {"E_UI_MODEL_MONITOR_CHAT_VISITOR", &BuildMonitorChatVisitorNode},
        {"E_UI_MODEL_COLLEAGUE_GROUP", &BuildColleagueGroupNode},
        {"E_UI_MODEL_COLLEAGUE_CUSTOMER", &BuildColleagueNode<E_UI_MODEL_COLLEAGUE_CUSTOMER>},
        {"E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR",
         &BuildMonitorVisitorNode<E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR>},
        {"E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR",
         &BuildMonitorVisitorNode<E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR>},
        {"E_UI_MCARDCOLDATA", &BuildCardCol},
        {"E_UI_MCOMMONWORDDATA", &BuildCommonWord},
    };
    // The first match wins. A key with "E_CHATITEM_CHAT_CLOSE" also contains "E_CHATITEM_CHAT";
    // were the shorter row first, a closed chat would be built in the open state.
    for (const auto& [literal, build] : rows) {
        // A matching key with a null source ends the search with null; later rows are not tried.
        if (KeyHas(typeKey, literal))
            return source ? build(*this, source) : nullptr;
    }
    return nullptr;
}

int UIBaseFactory::AddItem(const QString& typeKey, void* item, void* container)
{
    // An answer of 1 or more means the base class has dealt with the item; anything lower lets the
    // view maps try, and is returned as it is if they cannot help.
    const int answer = ConstructionData::AddItem(typeKey, item, container);
    if (answer >= 1)
        return answer;
    for (const ViewMapKind& kind : kViewMaps) {
        if (!KeyHas(typeKey, kind.key))
            continue;
        // Without a container nothing can be filed, so the base answer stands.
        if (!container)
            return answer;
        // A null item is skipped, yet the call still reports kOk because the key and container
        // were right.
        if (item)
            kind.insert(item, container);
        return kOk;
    }
    return answer;
}

// ---- chat-list entries ----

MChatItemData* UIBaseFactory::CreateWaitVisitorChatItem(const UIWaitVisitorInfo* visitor)
{
    // The typed builders check for null themselves, since a direct call does not pass the test in
    // CreateViewRecord.
    if (!visitor)
        return nullptr;
    auto* item = new MChatItemData;
    // The empty third value is where a chat entry has its chat id; a waiting visitor has none to
    // give.
    item->SetBaseInfo(visitor->UserId(), visitor->ViewVid(), QString(), Names()->GetDisplayName(visitor),
                      E_CHATITEMTYPE_VISITOR, E_CHATITEM_VISITOR);
    item->SetValueByKey(QStringLiteral("ip"), visitor->Visitor_ip());
    return item;
}

MChatItemData* UIBaseFactory::CreateVisitorChatItem(const UIVisitorInfo* visitor)
{
    if (!visitor)
        return nullptr;
    auto* item = new MChatItemData;
    // Looked up once and used for both the entry and its "visitor_Name" value.
    const QString name = Names()->GetDisplayName(visitor);
    item->SetBaseInfo(visitor->Vid(), visitor->StaticId(), QString(), name, E_CHATITEMTYPE_VISITOR,
                      E_CHATITEM_VISITOR);
    SetVisitorValues(*item, *visitor, name);
    return item;
}

MChatItemData* UIBaseFactory::CreateColleagueChatItem(const UIContactInfo* colleague)
{
    if (!colleague)
        return nullptr;
    auto* item = new MChatItemData;
    // A colleague has one id, so it fills all three id places, the one for the chat id included.
    item->SetBaseInfo(colleague->UserId(), colleague->UserId(), colleague->UserId(), colleague->DisplayInnerName(),
                      E_CHATITEMTYPE_COLLEAGUE, E_CHATITEM_CHAT);
    return item;
}

// Prefers the name from the stored visitor record and falls back to the one worked out from the
// chat. The chat must have visitor info, which CreateChatItem checks before calling.
QString UIBaseFactory::VisitorDisplayName(const UIChatInfo& chat)
{
    QString name = Names()->GetDisplayName(&chat);
    const QString userId = chat.GetVisitorInfo()->UserId();
    DbUiVisitorService* visitors = DbUiService::GetInstance()->VisitorService();
    auto* visitor =
        static_cast<UIVisitorInfo*>(visitors->GetVisitorInfoById(userId, GlobalConst::TypeVisitorInfo, this));
    if (visitor) {
        name = Names()->GetDisplayName(visitor);
        // The looked-up record is a temporary that this method has to dispose of. The name is
        // taken first, and the deletion waits for the event loop.
        visitor->deleteLater();
    }
    return name;
}

MChatItemData* UIBaseFactory::CreateChatItem(const UIChatInfo* chat, ECHATITEMSTATE state)
{
    // The ids come from the visitor info, so a chat without it yields no entry.
    if (!chat || !chat->GetVisitorInfo())
        return nullptr;
    const UIChatUserInfo* participant = chat->GetVisitorInfo();
    // Both monitor states, open and closed, give a monitor entry named after the agent's room; the
    // others give a visitor entry under the visitor's name. The visitor lookup is made for the
    // latter only.
    const bool monitored = state == E_CHATITEM_MONITOR || state == E_CHATITEM_MONITOR_CLOSED;
    const QString name = monitored ? MonitorRoomName(*chat) : VisitorDisplayName(*chat);
    auto* item = new MChatItemData;
    item->SetBaseInfo(participant->UserId(), participant->StaticId(), chat->ChatId(), name,
                      monitored ? E_CHATITEMTYPE_MONITOR : E_CHATITEMTYPE_VISITOR, state);
    SetChatValues(*item, *chat, true);
    item->SetNewChat(chat->NewChat());
    return item;
}

// Decides from the chat itself how the current agent is involved, where CreateChatItem is told the
// state. For agent "a1", a chat with CustomerID "a1" becomes a visitor entry, one of "b2" that
// "a1" watches becomes a monitor entry, and any other gives null.
MChatItemData* UIBaseFactory::CreateCacheChatItem(const UIChatInfo* chat)
{
    if (!chat || !chat->GetVisitorInfo())
        return nullptr;
    const UIUserInfo* agent = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    // Before user info is there the id is empty.
    const QString agentId = agent ? agent->UserId() : QString();
    const UIChatUserInfo* participant = chat->GetVisitorInfo();
    auto* item = new MChatItemData;
    // The empty test keeps a chat without a CustomerID from passing as the agent's own when his id
    // is unknown. Ownership is tested before watching, so a chat that is both counts as his own.
    if (!agentId.isEmpty() && chat->CustomerID() == agentId) {
        // Takes the name from the chat directly, without the visitor lookup CreateChatItem makes.
        item->SetBaseInfo(participant->UserId(), participant->StaticId(), chat->ChatId(),
                          Names()->GetDisplayName(chat), E_CHATITEMTYPE_VISITOR, E_CHATITEM_CHAT);
        SetChatValues(*item, *chat, true);
    } else if (chat->IsWatch(agentId)) {
        item->SetBaseInfo(participant->UserId(), participant->StaticId(), chat->ChatId(), MonitorRoomName(*chat),
                          E_CHATITEMTYPE_MONITOR, E_CHATITEM_MONITOR);
        // Leaves "CreateTime" unset, unlike a monitor entry from CreateChatItem.
        SetChatValues(*item, *chat, false);
    } else {
        // The entry was made before the choice, so it has to be freed when neither case applies.
        delete item;
        return nullptr;
    }
    item->SetNewChat(chat->NewChat());
    return item;
}

// ---- contact-tree nodes ----

MContactItemData* UIBaseFactory::CreateQueueVisitorNode(const UIWaitVisitorInfo* visitor, int nodeType)
{
    if (!visitor)
        return nullptr;
    auto* node = new MContactItemData;
    // The user id serves as both key and id; the fourth place, a chat id in monitored chat nodes,
    // stays empty.
    node->SetNodeInfo(visitor->UserId(), visitor->UserId(), visitor->ViewVid(), QString(),
                      Names()->GetDisplayName(visitor), QString(), QString(), nodeType);
    // Queue time and group are kept as values on the node, since SetNodeInfo is given neither.
    node->SetValueByKey(QStringLiteral("JoinQueueTime"), visitor->JoinQueueTime());
    node->SetValueByKey(QStringLiteral("GroupId"), visitor->GroupId());
    node->SetValueByKey(QStringLiteral("ip"), visitor->Visitor_ip());
    node->SetValueByKey(QStringLiteral("Device"), visitor->Chat_type());
    return node;
}

MContactItemData* UIBaseFactory::CreateColleagueNode(const UIContactInfo* colleague, int nodeType)
{
    if (!colleague)
        return nullptr;
    auto* node = new MContactItemData;
    // The user id also fills the place of the chat id, and the department id goes where a group
    // node has its own, so the two can be matched.
    node->SetNodeInfo(colleague->UserId(), colleague->UserId(), colleague->UserId(), colleague->UserId(),
                      colleague->DisplayInnerName(), QString(), colleague->DepartmentId(), nodeType);
    // Stored as decimal text, so a status of 2 reads back as "2".
    node->SetValueByKey(QStringLiteral("Status"), QString::number(colleague->Status()));
    return node;
}

MContactItemData* UIBaseFactory::CreateColleagueGroupNode(const UIContactGroupInfo* group, int nodeType)
{
    if (!group)
        return nullptr;
    auto* node = new MContactItemData;
    // The department id serves as key, as id and as department, so a group node's key equals the
    // department id of its colleagues.
    node->SetNodeInfo(group->DepartmentId(), group->DepartmentId(), group->DepartmentId(), QString(),
                      group->DepartmentName(), QString(), group->DepartmentId(), nodeType);
    return node;
}

MContactItemData* UIBaseFactory::CreateMonitorVisitorNode(const UIVisitorInfo* visitor, int nodeType)
{
    if (!visitor)
        return nullptr;
    auto* node = new MContactItemData;
    const QString name = Names()->GetDisplayName(visitor);
    // Keyed by Vid, with StaticId beside it; a chat entry for the same visitor is given the same
    // two ids.
    node->SetNodeInfo(visitor->Vid(), visitor->Vid(), visitor->StaticId(), QString(), name, QString(), QString(),
                      nodeType);
    SetVisitorValues(*node, *visitor, name);
    return node;
}

MContactItemData* UIBaseFactory::CreateMonitorChatVisitorNode(const UIChatInfo* chat, int nodeType)
{
    // One test covers both a null chat and a chat without a participant.
    const UIChatUserInfo* participant = chat ? chat->GetVisitorInfo() : nullptr;
    if (!participant)
        return nullptr;
    auto* node = new MContactItemData;
    // Keyed by the participant, not by the chat, whose id is only carried along. The name is asked
    // for the participant as well, not for the chat.
    node->SetNodeInfo(participant->UserId(), participant->UserId(), participant->StaticId(), chat->ChatId(),
                      Names()->GetDisplayName(participant), QString(), QString(), nodeType);
    node->SetValueByKey(QStringLiteral("Device"), chat->Chat_type());
    node->SetValueByKey(QStringLiteral("CustomerID"), chat->CustomerID());
    node->SetValueByKey(QStringLiteral("CustomerName"), chat->CustomerName());
    node->SetValueByKey(QStringLiteral("CreateTime"), chat->CreateTime());
    // The flag becomes text, "1" or "0", like the other values.
    node->SetValueByKey(QStringLiteral("TempChat"), chat->TempChat() ? QStringLiteral("1") : QStringLiteral("0"));
    node->SetValueByKey(QStringLiteral("ip"), chat->Visitor_ip());
    node->SetValueByKey(QStringLiteral("UserMsgCount"), chat->UserMsgCount());
    node->SetValueByKey(QStringLiteral("VisitorMsgCount"), chat->VisitorMsgCount());
    // Added last and only when present; the handover id that SetChatValues records is not set on
    // this node.
    SetOtherInfoValues(*node, *participant);
    return node;
}

// ---- other records ----

MCardColData* UIBaseFactory::CreateCardCol(const UIVisitorCol* column)
{
    // A column whose Hidden() is false gives null too, so callers must expect null for a valid
    // column.
    if (!column || !column->Hidden())
        return nullptr;
    auto* record = new MCardColData;
    record->FillFromVisitorCol(*column);
    return record;
}

MCommonWordData* UIBaseFactory::CreateCommonWord(const UICommonWordInfo* word)
{
    if (!word)
        return nullptr;
    auto* record = new MCommonWordData;
    // Entries with IsDir set get a record like the rest; the flag is passed on and nothing is
    // filtered here.
    record->SetWordInfo(word->Id(), word->Pid(), word->Title(), word->Content(), word->HotKey(), word->IsDir());
    return record;
}
