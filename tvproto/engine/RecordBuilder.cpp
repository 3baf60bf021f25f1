#include "RecordBuilder.h"

#include "Scenario.h"

#include "UIChatUserInfo.h"
#include "UIUserInfo.h"

#include <QDateTime>

namespace {

QString Value(const CommInfo& data, const char* key)
{
    return data.GetValueByKey(QLatin1String(key));
}

QString Now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

UIUserInfo* RecordBuilder::UserInfo(const ScenarioAccount& account)
{
    auto* user = new UIUserInfo();
    user->UserId(account.id);
    user->Token(account.token);
    user->NickName(Value(account.agent, "nickName"));
    user->RealName(Value(account.agent, "realName"));
    user->CompanyId(Value(account.agent, "companyId"));
    user->LoginStatus(E_LOGIN_ONLINE);
    return user;
}

UIChatInfo RecordBuilder::Chat(const CommInfo& data)
{
    UIChatInfo chat;
    chat.ChatId(Value(data, "chatId"));
    chat.CustomerID(Value(data, "customerId"));
    chat.CustomerName(Value(data, "customerName"));
    const QString created = Value(data, "createTime");
    chat.CreateTime(created.isEmpty() ? Now() : created);
    chat.ChatUrl(Value(data, "chatUrl"));
    chat.Visitor_location_province(Value(data, "visitor_location_province"));
    chat.Visitor_location_city(Value(data, "visitor_location_city"));
    chat.Visitor_location_country(Value(data, "visitor_location_country"));
    chat.Visitor_ip(Value(data, "visitor_ip"));
    chat.Chat_type(Value(data, "chat_type"));
    chat.SiteId(Value(data, "siteId"));
    chat.TransferUserId(Value(data, "transferUserId"));
    chat.UserMsgCount(Value(data, "userMsgCount").isEmpty() ? QStringLiteral("0") : Value(data, "userMsgCount"));
    chat.VisitorMsgCount(Value(data, "visitorMsgCount").isEmpty() ? QStringLiteral("0")
                                                                   : Value(data, "visitorMsgCount"));
    chat.TempChat(Value(data, "tempChat") == QLatin1String("1"));
    chat.NewChat(true);

    auto* agent = new UIChatUserInfo();
    agent->UserId(Value(data, "customerId"));
    agent->UserType(E_USER_CUSTOMER);
    chat.AddChatUser(agent);

    auto* visitor = new UIChatUserInfo();
    visitor->UserId(Value(data, "vid"));
    visitor->StaticId(Value(data, "staticId"));
    visitor->UserType(E_USER_VISITOR);
    visitor->OtherInfos(data);
    chat.AddChatUser(visitor);
    return chat;
}

UIWaitVisitorInfo RecordBuilder::WaitVisitor(const CommInfo& data)
{
    UIWaitVisitorInfo entry;
    entry.UserId(Value(data, "vid"));
    entry.ViewVid(Value(data, "vid"));
    entry.GroupId(Value(data, "groupId"));
    entry.Visitor_location_province(Value(data, "visitor_location_province"));
    entry.Visitor_location_city(Value(data, "visitor_location_city"));
    entry.Visitor_location_country(Value(data, "visitor_location_country"));
    entry.Visitor_ip(Value(data, "visitor_ip"));
    entry.Chat_type(Value(data, "chat_type"));
    const QString joined = Value(data, "joinQueueTime");
    entry.JoinQueueTime(joined.isEmpty() ? Now() : joined);
    entry.ChatUrl(Value(data, "chatUrl"));
    entry.SiteId(Value(data, "siteId"));
    entry.Queue_index(Value(data, "queue_index"));
    entry.KeyWord(Value(data, "keyword"));
    entry.Refer(Value(data, "refer"));
    entry.FirstUrl(Value(data, "firstUrl"));
    return entry;
}

UICardInfo RecordBuilder::Card(const CommInfo& data)
{
    UICardInfo card;
    const QMap<QString, QString> values = data.InfoMap();
    for (auto it = values.begin(); it != values.end(); ++it)
        card.SetValueByKey(it.key(), it.value());
    return card;
}

Im_Message RecordBuilder::Message(const CommInfo& data)
{
    Im_Message message;
    message.AddCommInfo(data.InfoMap());
    if (message.GetValueByKey(QStringLiteral("colleagueMessage")).isEmpty())
        message.SetValueByKey(QStringLiteral("colleagueMessage"), QStringLiteral("0"));
    return message;
}
