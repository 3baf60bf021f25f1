/*
 * Turns the scenario's attribute maps into the records the client shows. Most fields are copied by
 * name through FieldValue; where an empty text would mislead, ValueOr puts in a default, and chat
 * and visitor times pass through EpochMsText. The two trees, phrases and summary categories, are
 * built by recursion over JSON instead, because attribute maps have no nesting. The builders do
 * not depend on one another or on an order of calls. What they share is a per-thread memory of
 * parsed times, and Visitor also looks into the engine's current scenario for a name.
 */
#include "RecordBuilder.h"
#include "FieldValue.h"

#include "Scenario.h"
#include "ScenarioEngine.h"
#include "ServiceCards.h"

#include "UIChatUserInfo.h"
#include "UICommonWordInfo.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UISiteInfo.h"
#include "UISummarizeInfo.h"
#include "UIUserInfo.h"
#include "UIVisitorCol.h"
#include "UIVisitorInfo.h"
#include "UtilsHelper.h"
#include "LocalClock.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>

namespace {

// Gives a queue entry its default join time as readable text. WaitVisitor hands joinQueueTime on
// without EpochMsText, so the default must have the written form and not milliseconds.
QString JoinTimeNow()
{
    return LocalClock::NowText(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Chat and visitor times travel as decimal milliseconds since the epoch; a
// scenario may write them as "yyyy-MM-dd hh:mm:ss" for readability.
// Every batch of chats builds each chat's record again, so the few distinct
// times are parsed once. Only recent times are remembered: every arriving
// visitor brings a time of its own, and a shift's would pile up.
constexpr int kKnownTimes = 256;

// Three results: empty text becomes the present moment, a readable time is taken as local time and
// converted, and anything else comes back unchanged. So "1700000000000", which does not fit the
// format, passes through as the milliseconds it already is, while "1970-01-01 00:00:10" gives
// "10000" where local time is UTC.
QString EpochMsText(const QString& given)
{
    // Answered before the table is touched: were the present moment remembered under the empty
    // text, later records without a time would get the first one's.
    if (given.isEmpty())
        return QString::number(QDateTime::currentMSecsSinceEpoch());
    // One table per thread, so the lookups need no lock.
    thread_local QHash<QString, QString> known;
    const auto found = known.constFind(given);
    if (found != known.constEnd())
        return found.value();
    const QDateTime asText = QDateTime::fromString(given, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Text that does not parse is remembered as well, which spares trying it again for the next
    // record.
    const QString text = asText.isValid() ? QString::number(asText.toMSecsSinceEpoch()) : given;
    // The table is emptied whole, not by age: the 257th distinct time finds 256 known, clears them
    // and is then the single entry. A forgotten time costs one more parse and nothing else.
    if (known.size() >= kKnownTimes)
        known.clear();
    known.insert(given, text);
    return text;
}

// An empty value counts as not given. The fallback is an argument, so it is worked out at each
// call even when the value is there; keep it cheap and free of side effects.
QString ValueOr(const CommInfo& data, const char* key, const QString& fallback)
{
    const QString value = FieldValue(data, key);
    return value.isEmpty() ? fallback : value;
}

// The location and address fields that chats and queue entries carry alike.
template <class Record>
void FillVisitorPlace(Record& record, const CommInfo& data)
{
    // Works for any record type with setters of these names, without a common base class. Times
    // and ids are left to the callers, since chats and queue entries name and format them
    // differently.
    record.Visitor_location_province(FieldValue(data, "visitor_location_province"));
    record.Visitor_location_city(FieldValue(data, "visitor_location_city"));
    record.Visitor_location_country(FieldValue(data, "visitor_location_country"));
    record.Visitor_ip(FieldValue(data, "visitor_ip"));
    record.Chat_type(FieldValue(data, "chat_type"));
    record.ChatUrl(FieldValue(data, "chatUrl"));
    record.SiteId(FieldValue(data, "siteId"));
}

// "1" to "4" as numbers, or the service's words ("online", "buzy", "leave").
EPRESENCESTATUS PresenceOfNumberOrName(const QString& text)
{
    // A number decides by itself, even a wrong one: "7" or "0" is outside the range and means
    // offline, and is not looked up as a word. Empty text is no number and goes to the lookup by
    // word.
    bool ok = false;
    const int number = text.toInt(&ok);
    // The cast is made after the range check alone, so no value outside the named presences gets
    // into the enum. The check relies on online being the lowest and offline the highest of them.
    if (ok)
        return number >= E_PRESENCE_ONLINE && number <= E_PRESENCE_OFFLINE ? static_cast<EPRESENCESTATUS>(number)
                                                                            : E_PRESENCE_OFFLINE;
    return UtilsHelper::GetPresenceStatusByString(text);
}

// Fills the node from one JSON object, then makes and fills a node for each child in the same way,
// so the tree takes the depth and the order of the scenario.
void FillPhrase(const QJsonObject& object, UICommonWordInfo* node)
{
    // By way of a variant, so that an id written as 12 or as "12" gives the same text; toString()
    // on the JSON value itself would be empty for a number.
    node->Id(object.value(QStringLiteral("id")).toVariant().toString());
    node->Title(object.value(QStringLiteral("title")).toString());
    node->Content(object.value(QStringLiteral("content")).toString());
    node->HotKey(object.value(QStringLiteral("hotkey")).toString());
    const QJsonValue isDir = object.value(QStringLiteral("isdir"));
    // Each of the three tests answers for its own JSON type and is false for the others, so "1", 1
    // and true make a directory, and a missing value makes a plain phrase.
    node->IsDir(isDir.toString() == QLatin1String("1") || isDir.toInt() == 1 || isDir.toBool());
    for (const QJsonValue& child : object.value(QStringLiteral("children")).toArray()) {
        // Without this an entry such as 5 would become an empty object and show up as a phrase
        // without id or title.
        if (!child.isObject())
            continue;
        auto* childNode = new UICommonWordInfo();
        FillPhrase(child.toObject(), childNode);
        node->AddChild(childNode);
    }
}

// One summary category with its sub-categories; a scenario deeper than the
// service's own trees is cut off there.
void FillSummaryCategory(const QJsonObject& object, const QString& parentId, int depth, UISummarizeInfo* node)
{
    // Set first, because the children below read it back from the node as their parent's id.
    node->Id(object.value(QStringLiteral("id")).toVariant().toString());
    node->ParentId(parentId);
    node->Title(object.value(QStringLiteral("title")).toString());
    node->Content(object.value(QStringLiteral("note")).toString());
    node->Type(object.value(QStringLiteral("type")).toVariant().toString());
    node->SortIndex(object.value(QStringLiteral("sortIndex")).toVariant().toString());
    // The root has depth 0 and the top categories 1, so a category at depth 16 keeps its own
    // fields but gets no children. This also bounds the recursion.
    if (depth >= RecordBuilder::kMaxSummaryDepth)
        return;
    QList<UISummarizeInfo*> children;
    for (const QJsonValue& child : object.value(QStringLiteral("children")).toArray()) {
        if (!child.isObject())
            continue;
        auto* childNode = new UISummarizeInfo();
        FillSummaryCategory(child.toObject(), node->Id(), depth + 1, childNode);
        children.append(childNode);
    }
    // Handed over in one piece after the loop; a category without children gets an empty list.
    node->ChildList(children);
}

} // namespace

// Wraps the list in a made-up object with id "0", so the root runs through the same recursion as
// the categories. The top categories thereby get "0" as parent id, while the root's own parent id
// and title stay empty.
std::unique_ptr<UISummarizeInfo> RecordBuilder::SummaryCategoryTree(const QJsonArray& nodes)
{
    auto root = std::make_unique<UISummarizeInfo>();
    root->Id(QStringLiteral("0"));
    QJsonObject top;
    top.insert(QStringLiteral("id"), QStringLiteral("0"));
    top.insert(QStringLiteral("children"), nodes);
    FillSummaryCategory(top, QString(), 0, root.get());
    return root;
}

// Ids and token come from the account itself, the names from its agent attributes. The status is
// online whatever the scenario says.
UIUserInfo* RecordBuilder::UserInfo(const ScenarioAccount& account)
{
    auto* user = new UIUserInfo();
    user->UserId(account.id);
    user->Token(account.token);
    user->NickName(FieldValue(account.agent, "nickName"));
    user->RealName(FieldValue(account.agent, "realName"));
    user->CompanyId(FieldValue(account.agent, "companyId"));
    user->LoginStatus(E_LOGIN_ONLINE);
    return user;
}

// A chat record carries two participants, the agent and the visitor, both made here from the one
// attribute map.
UIChatInfo RecordBuilder::Chat(const CommInfo& data)
{
    UIChatInfo chat;
    chat.ChatId(FieldValue(data, "chatId"));
    chat.CustomerID(FieldValue(data, "customerId"));
    chat.CustomerName(FieldValue(data, "customerName"));
    chat.CreateTime(EpochMsText(FieldValue(data, "createTime")));
    FillVisitorPlace(chat, data);
    chat.TransferUserId(FieldValue(data, "transferUserId"));
    // A count must be a number for its reader, so a missing one is "0" and not empty text.
    chat.UserMsgCount(ValueOr(data, "userMsgCount", QStringLiteral("0")));
    chat.VisitorMsgCount(ValueOr(data, "visitorMsgCount", QStringLiteral("0")));
    // The two switches have opposite defaults: this one is on for exactly "1", the next one is off
    // for exactly "0". A chat that names neither is therefore not temporary, and new.
    chat.TempChat(FieldValue(data, "tempChat") == QLatin1String("1"));
    // "0": a chat that began before the agent heard of it (held at login, an
    // earlier chat, one that began with another agent).
    chat.NewChat(FieldValue(data, "newChat") != QLatin1String("0"));

    auto* agent = new UIChatUserInfo();
    // The agent's id is the chat's customerId: "customer" in these field names stands for the
    // agent, and the other side is the visitor.
    agent->UserId(FieldValue(data, "customerId"));
    agent->UserType(E_USER_CUSTOMER);
    chat.AddChatUser(agent);

    auto* visitor = new UIChatUserInfo();
    visitor->UserId(FieldValue(data, "vid"));
    visitor->StaticId(FieldValue(data, "staticId"));
    visitor->UserType(E_USER_VISITOR);
    // The whole map goes along, so attributes without a setter of their own here are handed to the
    // visitor too.
    visitor->OtherInfos(data);
    ServiceCards::Attach(visitor);
    chat.AddChatUser(visitor);
    return chat;
}

UIWaitVisitorInfo RecordBuilder::WaitVisitor(const CommInfo& data)
{
    UIWaitVisitorInfo entry;
    // The entry has two visitor ids, and the scenario's single vid serves for both.
    entry.UserId(FieldValue(data, "vid"));
    entry.ViewVid(FieldValue(data, "vid"));
    entry.GroupId(FieldValue(data, "groupId"));
    FillVisitorPlace(entry, data);
    entry.JoinQueueTime(ValueOr(data, "joinQueueTime", JoinTimeNow()));
    entry.Queue_index(FieldValue(data, "queue_index"));
    entry.KeyWord(FieldValue(data, "keyword"));
    entry.Refer(FieldValue(data, "refer"));
    entry.FirstUrl(FieldValue(data, "firstUrl"));
    return entry;
}

// Copies each attribute under its own key instead of from a fixed list, so a new card field in the
// scenario needs no change here.
UICardInfo RecordBuilder::Card(const CommInfo& data)
{
    UICardInfo card;
    // Held in a local so that begin() and end() belong to the same map.
    const QMap<QString, QString> values = data.InfoMap();
    for (auto it = values.begin(); it != values.end(); ++it)
        card.SetValueByKey(it.key(), it.value());
    return card;
}

// The attributes go in first and the defaults after them, so a default fills a gap and never
// replaces a value the scenario gave.
Im_Message RecordBuilder::Message(const CommInfo& data)
{
    Im_Message message;
    message.AddCommInfo(data.InfoMap());
    // The client shows no message of an unknown kind; one without any is text.
    if (message.GetValueByKey(QStringLiteral("type")).isEmpty())
        message.SetValueByKey(QStringLiteral("type"), QStringLiteral("message"));
    if (message.GetValueByKey(QStringLiteral("colleagueMessage")).isEmpty())
        message.SetValueByKey(QStringLiteral("colleagueMessage"), QStringLiteral("0"));
    return message;
}

std::unique_ptr<UIVisitorInfo> RecordBuilder::Visitor(const CommInfo& data)
{
    auto visitor = std::make_unique<UIVisitorInfo>();
    visitor->Vid(FieldValue(data, "vid"));
    visitor->StaticId(FieldValue(data, "staticId"));
    visitor->SiteId(FieldValue(data, "siteId"));
    visitor->ChatUrl(FieldValue(data, "chatUrl"));
    visitor->UrlTitle(FieldValue(data, "urlTitle"));
    visitor->UrlRefer(FieldValue(data, "refer"));
    visitor->KeyWord(FieldValue(data, "keyword"));
    visitor->SearchEngineName(FieldValue(data, "searchEngineName"));
    visitor->SearchEngineId(FieldValue(data, "searchEngineId"));
    // The service knows a visitor with a card by the card's name, wherever it shows him.
    visitor->VisitorName(ValueOr(data, "visitorName", ServiceCards::NameOf(FieldValue(data, "staticId"), ScenarioEngine::GetInstance()->Current())));
    visitor->VisitorType(FieldValue(data, "visitorType"));
    visitor->CustomerId(FieldValue(data, "customerId"));
    visitor->CustomerName(FieldValue(data, "customerName"));
    visitor->Ip(FieldValue(data, "visitor_ip"));
    visitor->Visitor_location_country(FieldValue(data, "visitor_location_country"));
    visitor->Visitor_location_province(FieldValue(data, "visitor_location_province"));
    visitor->Visitor_location_city(FieldValue(data, "visitor_location_city"));
    // A visitor with just a chatUrl has that page as both the first and the last one he was on.
    visitor->FirstActiveUrl(ValueOr(data, "firstUrl", FieldValue(data, "chatUrl")));
    visitor->LastActiveUrl(ValueOr(data, "lastUrl", FieldValue(data, "chatUrl")));
    visitor->LastActiveUrlTitle(FieldValue(data, "urlTitle"));
    visitor->Os(FieldValue(data, "os"));
    visitor->Device(FieldValue(data, "device"));
    visitor->Ie(FieldValue(data, "browser"));
    visitor->Resolution(FieldValue(data, "resolution"));
    // Someone who is here has seen one page on one visit at least, so missing counts are "1" where
    // a chat's message counts are "0".
    visitor->ViewPageCount(ValueOr(data, "viewPageCount", QStringLiteral("1")));
    visitor->VisitorCount(ValueOr(data, "visitorCount", QStringLiteral("1")));
    // The stand-in stamps its visitors when they arrive; the clock is read
    // only for a record that came without.
    const QString created = EpochMsText(FieldValue(data, "createTime"));
    // Both times are set from one value: two separate readings of the clock could differ by a
    // millisecond.
    visitor->CreateTime(created);
    visitor->VisitorStartTime(created);
    const EVISITORSTATUS status = UtilsHelper::GetVisitorStatusByString(FieldValue(data, "status"));
    // A missing or unknown status counts as browsing, so no visitor is left without a state.
    visitor->VisitorStatus(status == E_VISITOR_STATUS_NONE ? E_VISITOR_STATUS_BROWSE : status);
    return visitor;
}

std::unique_ptr<UIContactInfo> RecordBuilder::Colleague(const CommInfo& data)
{
    auto colleague = std::make_unique<UIContactInfo>();
    colleague->UserId(FieldValue(data, "userId"));
    // The real name goes before the plain name when both are given.
    colleague->Name(ValueOr(data, "realName", FieldValue(data, "name")));
    colleague->NickName(FieldValue(data, "nickName"));
    colleague->DepartmentId(FieldValue(data, "departmentId"));
    colleague->DepartmentName(FieldValue(data, "departmentName"));
    colleague->Status(PresenceOfNumberOrName(FieldValue(data, "status")));
    return colleague;
}

std::unique_ptr<UIContactGroupInfo> RecordBuilder::Department(const CommInfo& data)
{
    auto department = std::make_unique<UIContactGroupInfo>();
    // Departments are built singly and flat; their tree lies in the parentId alone.
    department->DepartmentId(FieldValue(data, "departmentId"));
    department->DepartmentName(FieldValue(data, "departmentName"));
    department->ParentId(FieldValue(data, "parentId"));
    department->Memo(FieldValue(data, "memo"));
    return department;
}

std::unique_ptr<UIVisitorCol> RecordBuilder::VisitorColumn(const CommInfo& data)
{
    auto column = std::make_unique<UIVisitorCol>();
    column->Id(FieldValue(data, "id"));
    column->ColName(FieldValue(data, "colName"));
    column->ColType(FieldValue(data, "colType"));
    column->Text(FieldValue(data, "text"));
    column->SelfText(FieldValue(data, "selfText"));
    column->Hidden(FieldValue(data, "hidden") == QLatin1String("1"));
    bool ok = false;
    const int index = FieldValue(data, "sortIndex").toInt(&ok);
    // An index that is no number, or is missing, sorts as 0; a negative one is kept as given.
    column->SortIndex(ok ? index : 0);
    return column;
}

// Writes into the caller's record, which must not be null; siteName goes before name.
void RecordBuilder::FillSite(const CommInfo& data, UISiteInfo* site)
{
    site->SiteId(FieldValue(data, "siteId"));
    site->Name(ValueOr(data, "siteName", FieldValue(data, "name")));
}

std::unique_ptr<UICommonWordInfo> RecordBuilder::PhraseTree(const QJsonArray& nodes)
{
    auto root = std::make_unique<UICommonWordInfo>();
    // The company's root is known by its id "company"; its nodes hang below it.
    root->Id(QStringLiteral("company"));
    root->Title(QStringLiteral("公司常用语"));
    root->IsDir(true);
    for (const QJsonValue& node : nodes) {
        // Skipped for the same reason as in FillPhrase: it would hang an empty phrase under the
        // root.
        if (!node.isObject())
            continue;
        auto* child = new UICommonWordInfo();
        FillPhrase(node.toObject(), child);
        root->AddChild(child);
    }
    return root;
}
