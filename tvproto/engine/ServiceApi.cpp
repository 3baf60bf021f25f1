/*
 * Answers the client's list requests with JSON built fresh on each call. Answer picks a builder by
 * the "cmd" parameter; each builder joins the scenario's prepared records with what the service
 * holds now, and ListAnswer wraps the rows in the common envelope. Records of the running service
 * take precedence: kept chat lines replace equal scenario lines, tracked pages replace the
 * scenario's pages, and live presence replaces the scenario's status. Scenario history and tracks
 * pass through StoryClock before they are compared or sent. The class holds no state of its own,
 * so requests may come in any order.
 */
#include "ServiceApi.h"
#include "FieldValue.h"

#include "ChatRecordBook.h"
#include "DataSink.h"
#include "Scenario.h"
#include "ServiceCards.h"
#include "ServiceState.h"
#include "ServiceTracks.h"
#include "StoryClock.h"

#include "SessionService.h"

#include "DbUiCacheService.h"
#include "DbUiColleagueService.h"
#include "DbUiService.h"
#include "UIUserInfo.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QSet>

namespace {

// Copies every field under its own key as a JSON string, so numbers in the record reach the page
// as text too.
QJsonObject Object(const CommInfo& info)
{
    QJsonObject object;
    const QMap<QString, QString> values = info.InfoMap();
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// The code is the string "200", not a number. An empty visitorName leaves the member out
// altogether, which is how the agent list goes out without one.
QByteArray ListAnswer(const QJsonArray& list, const QString& visitorName = QString())
{
    QJsonObject answer;
    answer.insert(QStringLiteral("code"), QStringLiteral("200"));
    answer.insert(QStringLiteral("list"), list);
    if (!visitorName.isEmpty())
        answer.insert(QStringLiteral("visitorName"), visitorName);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The visitor as the client names him: his card's name, else the display
// name the data library keeps for his id.
QString VisitorName(const Scenario& scenario, const QString& staticId, const QString& vid)
{
    QString name = ServiceCards::NameOf(staticId, scenario);
    if (name.isEmpty() && !vid.isEmpty())
        name = DbUiService::GetInstance()->CacheService()->GetDisplayName(vid);
    // The result is never empty, so history and track answers always carry a visitorName.
    return name.isEmpty() ? QStringLiteral("访客") : name;
}

// Looks at the logged-in user first, then at the scenario's colleagues. A sender found in neither
// is shown by the id itself.
QString AgentNameOf(const Scenario& scenario, const QString& userId)
{
    const UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    if (user && user->UserId() == userId)
        return user->RealName();
    for (const CommInfo& colleague : scenario.colleagues) {
        if (FieldValue(colleague, "userId") == userId)
            return FieldValue(colleague, "realName");
    }
    return userId;
}

// The live status counts only inside the range from online to offline; for any value outside it
// the caller's fallback, the scenario's status, is used unchanged.
QString PresenceOf(const QString& userId, const QString& fallback)
{
    const EPRESENCESTATUS status = DbUiService::GetInstance()->ColleagueService()->GetPresenceStatusByID(userId);
    return status >= E_PRESENCE_ONLINE && status <= E_PRESENCE_OFFLINE ? QString::number(status) : fallback;
}

} // namespace

// Knows the same three commands as Answer, so a command added in one place needs its counterpart
// in the other. An empty result means the command has no page.
QString ServiceApi::PageOfCommand(const QString& command)
{
    if (command == QLatin1String("getVisitorRecord"))
        return QStringLiteral("messageRecordAll.html");
    if (command == QLatin1String("getVisitorTrack"))
        return QStringLiteral("vistorTrack.html");
    if (command == QLatin1String("getCustomerMonitor"))
        return QStringLiteral("customerMonitoring.html");
    return QString();
}

// For a known command json is written without a check, so it must point to a real array. For an
// unknown one it is left untouched, and the caller has to look at the outcome before using it.
ServiceApi::Outcome ServiceApi::Answer(const Scenario& scenario, const QUrlQuery& query, QByteArray* json)
{
    const QString command = query.queryItemValue(QStringLiteral("cmd"), QUrl::FullyDecoded);
    if (command == QLatin1String("getVisitorRecord"))
        *json = VisitorRecords(scenario, query);
    else if (command == QLatin1String("getVisitorTrack"))
        *json = VisitorTrack(scenario, query);
    else if (command == QLatin1String("getCustomerMonitor"))
        *json = CustomerMonitor(scenario);
    else
        return UnknownCommand;
    return Answered;
}

// The visitor's earlier chats from the scenario, then the messages of the
// chat asked for as the service keeps them (played, sent, held at login). A
// line of the chat asked for is told once: the scenario's earlier lines of an
// earlier chat are its record too.
QByteArray ServiceApi::VisitorRecords(const Scenario& scenario, const QUrlQuery& query)
{
    const QString staticId = query.queryItemValue(QStringLiteral("staticid"), QUrl::FullyDecoded);
    const QString vid = query.queryItemValue(QStringLiteral("vid"), QUrl::FullyDecoded);
    const QString chatId = query.queryItemValue(QStringLiteral("chatid"), QUrl::FullyDecoded);
    // Without a chat id there are no kept lines and only the scenario's history is sent. Text that
    // does not parse as a JSON array also ends up as an empty list.
    const QJsonArray kept = chatId.isEmpty()
                                ? QJsonArray()
                                : QJsonDocument::fromJson(ChatRecordBook::GetInstance()->RecordsOf(chatId).toUtf8()).array();
    // A line is recognised by its text and time together: "hello" sent at two different times
    // makes two entries and both stay in the answer.
    QSet<QPair<QString, QString>> keptLines;
    for (const QJsonValue& entry : kept) {
        const QJsonObject record = entry.toObject();
        keptLines.insert(qMakePair(record.value(QStringLiteral("body")).toString(),
                                   record.value(QStringLiteral("time")).toString()));
    }
    QJsonArray list;
    if (!staticId.isEmpty()) {
        for (const CommInfo& line : scenario.service.history.value(staticId)) {
            // Moved before the comparison below, because the moved time is the one matched against
            // the kept lines and sent to the page.
            const CommInfo record = StoryClock::GetInstance()->Moved(line);
            // Only lines of the requested chat can be dropped. A line of another chat stays, even
            // with the same text and time.
            if (!chatId.isEmpty() && FieldValue(record, "chatId") == chatId
                && keptLines.contains(qMakePair(FieldValue(record, "msg"), FieldValue(record, "time"))))
                continue;
            // Scenario lines go out with all their fields, while the kept lines below are rebuilt
            // with five.
            list.append(Object(record));
        }
    }
    const QString visitorName = VisitorName(scenario, staticId, vid);
    for (const QJsonValue& entry : kept) {
        const QJsonObject record = entry.toObject();
        const QString sender = record.value(QStringLiteral("sendId")).toString();
        // Whoever is not the visitor counts as "customer", which here means the agent's side.
        // Without a vid no sender can be matched, so every kept line is put on that side.
        const bool fromVisitor = !vid.isEmpty() && sender == vid;
        QJsonObject line;
        line.insert(QStringLiteral("chatId"), chatId);
        line.insert(QStringLiteral("from"), fromVisitor ? QStringLiteral("visitor") : QStringLiteral("customer"));
        line.insert(QStringLiteral("name"), fromVisitor ? visitorName : AgentNameOf(scenario, sender));
        line.insert(QStringLiteral("time"), record.value(QStringLiteral("time")).toString());
        line.insert(QStringLiteral("msg"), record.value(QStringLiteral("body")).toString());
        list.append(line);
    }
    return ListAnswer(list, visitorName);
}

// The pages the visitor viewed as the service tracks them, the page the
// visitor is on now last; for a visitor not seen on the sites, the
// scenario's earlier pages.
QByteArray ServiceApi::VisitorTrack(const Scenario& scenario, const QUrlQuery& query)
{
    const QString staticId = query.queryItemValue(QStringLiteral("staticid"), QUrl::FullyDecoded);
    const QString vid = query.queryItemValue(QStringLiteral("vid"), QUrl::FullyDecoded);
    // The two sources are never mixed: one tracked page is enough to leave the scenario's pages
    // out.
    QList<CommInfo> pages = vid.isEmpty() ? QList<CommInfo>() : ServiceTracks::GetInstance()->PagesOf(vid);
    if (pages.isEmpty() && !staticId.isEmpty()) {
        for (const CommInfo& page : scenario.service.tracks.value(staticId))
            pages.append(StoryClock::GetInstance()->Moved(page));
    }
    QJsonArray list;
    for (const CommInfo& page : qAsConst(pages)) {
        QJsonObject entry;
        entry.insert(QStringLiteral("time"), FieldValue(page, "time"));
        entry.insert(QStringLiteral("title"), FieldValue(page, "title"));
        entry.insert(QStringLiteral("url"), FieldValue(page, "url"));
        list.append(entry);
    }
    return ListAnswer(list, VisitorName(scenario, staticId, vid));
}

// The company's agents: the one logged in and the colleagues, each with the
// presence and the number of chats the service holds for them now.
QByteArray ServiceApi::CustomerMonitor(const Scenario& scenario)
{
    // Open chats counted by owner: owners a, a and b give 2 for a and 1 for b. An agent without
    // chats is absent here and reads as 0 later.
    QHash<QString, int> chats;
    for (const CommInfo& chat : DataSink::GetInstance()->OpenChats())
        ++chats[FieldValue(chat, "customerId")];
    QHash<QString, QString> departments;
    for (const CommInfo& department : scenario.departments)
        departments.insert(FieldValue(department, "departmentId"), FieldValue(department, "departmentName"));

    QJsonArray list;
    // Both maps are captured by reference and must be filled before the first call. A department
    // name given in the record wins; otherwise it is looked up by department id, and an unknown id
    // leaves it empty.
    auto add = [&](const QString& userId, const QString& name, const QString& department,
                   const QString& departmentName, const QString& state) {
        QJsonObject agent;
        agent.insert(QStringLiteral("userid"), userId);
        agent.insert(QStringLiteral("name"), name);
        agent.insert(QStringLiteral("department"), department);
        agent.insert(QStringLiteral("departmentName"),
                     departmentName.isEmpty() ? departments.value(department) : departmentName);
        agent.insert(QStringLiteral("state"), state);
        agent.insert(QStringLiteral("chats"), QString::number(chats.value(userId)));
        list.append(agent);
    };
    // Stays empty when nobody is logged in; the list then holds colleagues only.
    QString ownId;
    if (UIUserInfo* user = SessionService::GetInstance()->UserInfo()) {
        ownId = user->UserId();
        const ScenarioAccount* account = scenario.FindAccount(ownId);
        // A user without a scenario account is still listed, with an empty record in place of the
        // department data.
        const CommInfo agent = account ? account->agent : CommInfo();
        add(ownId, user->RealName(), FieldValue(agent, "departmentId"), FieldValue(agent, "departmentName"),
            QString::number(ServiceState::GetInstance()->AgentPresence()));
    }
    for (const CommInfo& colleague : scenario.colleagues) {
        const QString userId = FieldValue(colleague, "userId");
        // The scenario may list the logged-in agent among the colleagues too; skipping that id
        // keeps the agent from appearing twice.
        if (userId.isEmpty() || userId == ownId)
            continue;
        const QString name = FieldValue(colleague, "realName");
        add(userId, name.isEmpty() ? FieldValue(colleague, "name") : name, FieldValue(colleague, "departmentId"),
            FieldValue(colleague, "departmentName"), PresenceOf(userId, FieldValue(colleague, "status")));
    }
    return ListAnswer(list);
}
