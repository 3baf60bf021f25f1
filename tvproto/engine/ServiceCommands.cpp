#include "ServiceCommands.h"
#include "FieldValue.h"

#include "ChatRecordBook.h"
#include "DataSink.h"
#include "ProtoCommand.h"
#include "RecordBuilder.h"
#include "Scenario.h"
#include "ScenarioEngine.h"
#include "ServiceState.h"

#include "IProtocolAgent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrlQuery>

namespace {

// Close types the client knows: "2" the agent closed, "3" transferred.
const QString kClosedByAgent = QStringLiteral("2");
const QString kTransferred = QStringLiteral("3");

void Log(const QString& text)
{
    DataSink::GetInstance()->WriteProtocolLog(text);
}

bool IsOwn(const CommInfo& chat)
{
    const QString own = DataSink::GetInstance()->UserId();
    return !own.isEmpty() && FieldValue(chat, "customerId") == own;
}

// The chat ends for everybody: out of the open chats (a batch announces it
// gone), and the agent hears of it unless he closed it himself.
void EndChat(const CommInfo& chat, const QString& closeType, bool tellAgent)
{
    const QString chatId = FieldValue(chat, "chatId");
    ServiceState::GetInstance()->ChatEnded(chatId);
    ChatRecordBook::GetInstance()->ChatEnded(chatId);
    DataSink::GetInstance()->RemoveChat(chatId);
    if (tellAgent)
        emit IProtocolAgent::GetInstance()->S_ReceiveChatCloseMsg(chatId, FieldValue(chat, "vid"), closeType);
}

bool IsPresent(const CommInfo& colleague)
{
    const int status = FieldValue(colleague, "status").toInt();
    return status >= E_PRESENCE_ONLINE && status <= E_PRESENCE_LEAVE;
}

// The colleague of that id, or the first one present of the department of
// that id; false when there is none.
bool FindTarget(const Scenario& scenario, const QString& id, CommInfo* target)
{
    for (const CommInfo& colleague : scenario.colleagues) {
        if (FieldValue(colleague, "userId") == id) {
            *target = colleague;
            return true;
        }
    }
    for (const CommInfo& colleague : scenario.colleagues) {
        if (FieldValue(colleague, "departmentId") == id && IsPresent(colleague)) {
            *target = colleague;
            return true;
        }
    }
    return false;
}

QString DisplayName(const CommInfo& colleague)
{
    const QString real = FieldValue(colleague, "realName");
    return real.isEmpty() ? FieldValue(colleague, "name") : real;
}

bool SameVisitor(const CommInfo& data, const QString& type, const QString& id, const QString& ip)
{
    // Type "0" blocks the visitor's id, any other the address.
    if (type == QLatin1String("0"))
        return !id.isEmpty() && FieldValue(data, "staticId") == id;
    return !ip.isEmpty() && FieldValue(data, "visitor_ip") == ip;
}

// The agent's own chat to a colleague: closed for him as transferred, then
// shown as the colleague's.
void GiveAway(const CommInfo& chat, const QString& toId, const Scenario& scenario)
{
    const QString chatId = FieldValue(chat, "chatId");
    CommInfo target;
    if (!FindTarget(scenario, toId, &target) || FieldValue(target, "userId") == FieldValue(chat, "customerId")) {
        Log(QStringLiteral("transfer of chat %1 left alone: no colleague %2").arg(chatId, toId));
        return;
    }
    ServiceState::GetInstance()->ChatGivenAway(chatId);
    // A chat handed from one agent to another has a person in it: the robot
    // says nothing more there.
    ServiceState::GetInstance()->RobotStopped(chatId);
    DataSink* sink = DataSink::GetInstance();
    sink->ChangeChatOwner(chatId, FieldValue(target, "userId"), DisplayName(target));
    // Closed for the agent first, so his own counts drop before the
    // colleague's rise with the chat's next batch.
    emit IProtocolAgent::GetInstance()->S_ReceiveChatCloseMsg(chatId, FieldValue(chat, "vid"), kTransferred);
    sink->RefreshCurrentChats();
}

// A colleague's chat the agent takes over: it is his own from now on (the
// batch shows it leaving the colleague), and it comes to him as a chat
// transferred to him, with the history his client sent along.
void TakeOver(const CommInfo& chat, const QString& history, const Scenario& scenario)
{
    const QString chatId = FieldValue(chat, "chatId");
    DataSink* sink = DataSink::GetInstance();
    const QString name = ServiceCommands::AgentName(scenario);
    ServiceState::GetInstance()->ChatOpened(chatId);
    ChatRecordBook::GetInstance()->ChatOpened(chatId);
    ServiceState::GetInstance()->RobotStopped(chatId);
    sink->ChangeChatOwner(chatId, sink->UserId(), name);
    sink->RefreshCurrentChats();
    CommInfo taken;
    sink->FindOpenChat(chatId, &taken);
    emit IProtocolAgent::GetInstance()->S_CreateTransferChat(RecordBuilder::Chat(taken), history);
    ScenarioEngine::GetInstance()->PushVisitorCard(FieldValue(taken, "staticId"));
}

QJsonObject Action(const QString& type, const QString& content, int delaySeconds, const QString& id)
{
    QJsonObject action;
    action.insert(QStringLiteral("actionType"), type);
    action.insert(QStringLiteral("content"), content);
    action.insert(QStringLiteral("delayTime"), delaySeconds);
    action.insert(QStringLiteral("id"), id);
    return action;
}

ScenarioRobotReply RobotReplyTo(const ScenarioRobot& robot, const QString& message)
{
    for (const ScenarioRobotReply& reply : robot.replies) {
        if (message.contains(reply.keyword))
            return reply;
    }
    ScenarioRobotReply fallback;
    fallback.reply = robot.fallback;
    return fallback;
}

// The robot service's answer body; "server" only for a chat it starts.
QString AnswerText(const QJsonArray& actions, const QString& server = QString())
{
    QJsonObject answer;
    answer.insert(QStringLiteral("code"), QStringLiteral("200"));
    if (!server.isEmpty())
        answer.insert(QStringLiteral("server"), server);
    answer.insert(QStringLiteral("Action"), actions);
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// The service's slower answer: pushed to the chat, unless people answer
// it by then.
void PushRobotReply(const QString& vid, const QString& chatId, const ScenarioRobotReply& reply)
{
    const QString body = AnswerText(QJsonArray{Action(QStringLiteral("replyMessage"), reply.reply, 0,
                                                      chatId + QStringLiteral("-") + QString::number(qHash(reply.reply)))});
    ScenarioEngine::GetInstance()->After(reply.pushSeconds * 1000, [vid, chatId, body] {
        if (ServiceState::GetInstance()->IsRobotStopped(chatId) || ServiceState::GetInstance()->IsEnded(chatId))
            return;
        emit IProtocolAgent::GetInstance()->S_ReceiveAIMessage(vid, chatId, body);
    });
}

} // namespace

namespace ServiceCommands {

void CloseChat(const ProtoCommand& command)
{
    const QString chatId = command.Arg(QStringLiteral("chatId"));
    CommInfo chat;
    if (!DataSink::GetInstance()->FindOpenChat(chatId, &chat) || !IsOwn(chat)) {
        // A chat that ended, or that is a colleague's now, is not the agent's to close.
        Log(QStringLiteral("close of chat %1 left alone: not an open chat of the agent").arg(chatId));
        return;
    }
    EndChat(chat, kClosedByAgent, false);
    VisitorChatEnded(FieldValue(chat, "vid"));
}

void TransferChat(const ProtoCommand& command, const Scenario& scenario)
{
    const QUrlQuery form(command.Arg(QStringLiteral("form")));
    const auto field = [&form](const char* key) {
        return form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    };
    const QString chatId = field("chatId");
    const QString from = field("u");
    CommInfo chat;
    if (!DataSink::GetInstance()->FindOpenChat(chatId, &chat) || FieldValue(chat, "customerId") != from) {
        Log(QStringLiteral("transfer of chat %1 left alone: not an open chat of %2").arg(chatId, from));
        return;
    }
    if (IsOwn(chat))
        GiveAway(chat, field("toId"), scenario);
    else if (field("toId") == DataSink::GetInstance()->UserId())
        TakeOver(chat, field("msg"), scenario);
    else
        Log(QStringLiteral("transfer of chat %1 left alone: neither from nor to the agent").arg(chatId));
}

void BlockVisitor(const ProtoCommand& command)
{
    const QString type = command.Arg(QStringLiteral("type"));
    const QString id = command.Arg(QStringLiteral("id"));
    const QString ip = command.Arg(QStringLiteral("ip"));
    DataSink* sink = DataSink::GetInstance();
    ServiceState* state = ServiceState::GetInstance();
    // The visitor's ids as the service knows them, from its chats and its visit.
    QList<CommInfo> known = sink->Visitors();
    known += sink->OpenChats();
    QSet<QString> vids;
    for (const CommInfo& data : qAsConst(known)) {
        if (!SameVisitor(data, type, id, ip))
            continue;
        state->Block(FieldValue(data, "vid"), FieldValue(data, "staticId"), FieldValue(data, "visitor_ip"));
        vids.insert(FieldValue(data, "vid"));
    }
    state->Block(QString(), type == QLatin1String("0") ? id : QString(), type == QLatin1String("0") ? QString() : ip);
    Log(QStringLiteral("visitor blocked: %1 visit(s) known").arg(vids.size()));
    // A copy: ending a chat takes it out of the open chats.
    const QList<CommInfo> open = sink->OpenChats();
    for (const CommInfo& chat : open) {
        const QString chatId = FieldValue(chat, "chatId");
        if (vids.contains(FieldValue(chat, "vid")))
            EndChat(chat, kClosedByAgent, !state->AgentAskedToClose(chatId) && !state->HiddenFromAgent(chatId));
    }
    for (const QString& vid : qAsConst(vids)) {
        sink->RemoveWaitQueueEntry(vid);
        emit IProtocolAgent::GetInstance()->S_RemoveWaitQueueInfoByVid(vid);
        sink->RemoveVisitor(vid);
        emit IProtocolAgent::GetInstance()->S_VMVisitorRemove(QStringList { vid });
    }
}

QString AgentName(const Scenario& scenario)
{
    const ScenarioAccount* account = scenario.FindAccount(DataSink::GetInstance()->UserId());
    if (!account)
        return QString();
    const QString real = FieldValue(account->agent, "realName");
    return real.isEmpty() ? FieldValue(account->agent, "nickName") : real;
}

ScenarioEvent AcceptedEvent(const ScenarioEvent& event, const Scenario& scenario)
{
    ScenarioEvent accepted = event;
    if (event.type == QLatin1String("chatOpen")) {
        accepted.data.SetValueByKey(QStringLiteral("customerId"), DataSink::GetInstance()->UserId());
        accepted.data.SetValueByKey(QStringLiteral("customerName"), AgentName(scenario));
    }
    return accepted;
}

void AcceptedChatOpened(const ScenarioEvent& event)
{
    const QString vid = FieldValue(event.data, "vid");
    if (event.type != QLatin1String("chatOpen") || vid.isEmpty())
        return;
    DataSink* sink = DataSink::GetInstance();
    // A visitor on the sites without a state is browsing.
    EVISITORSTATUS old = E_VISITOR_STATUS_BROWSE;
    for (const CommInfo& visitor : sink->Visitors()) {
        const int status = FieldValue(visitor, "status").toInt();
        if (FieldValue(visitor, "vid") == vid && status > E_VISITOR_STATUS_NONE && status <= E_VISITOR_STATUS_OTHER5)
            old = static_cast<EVISITORSTATUS>(status);
    }
    if (old == E_VISITOR_STATUS_CHAT)
        return;
    sink->SetVisitorStatus(vid, E_VISITOR_STATUS_CHAT);
    emit IProtocolAgent::GetInstance()->S_SetVisitorStatus(vid, E_VISITOR_STATUS_CHAT, old);
}

void VisitorChatEnded(const QString& vid)
{
    DataSink* sink = DataSink::GetInstance();
    // A visitor who left stays left; one in another chat is still chatting.
    if (vid.isEmpty() || sink->VisitorStatusOf(vid) != E_VISITOR_STATUS_CHAT || sink->HasOpenChatOfVisitor(vid))
        return;
    sink->SetVisitorStatus(vid, E_VISITOR_STATUS_BROWSE);
    emit IProtocolAgent::GetInstance()->S_SetVisitorStatus(vid, E_VISITOR_STATUS_BROWSE, E_VISITOR_STATUS_CHAT);
}

void ForceOffline(const ProtoCommand& command)
{
    const QString userId = command.Arg(QStringLiteral("userId"));
    DataSink* sink = DataSink::GetInstance();
    if (userId.isEmpty() || userId == sink->UserId())
        return;
    const EPRESENCESTATUS old = sink->PresenceOf(userId);
    if (old == E_PRESENCE_OFFLINE)
        return;
    sink->PresenceChanged(userId, E_PRESENCE_OFFLINE);
    emit IProtocolAgent::GetInstance()->S_CustomerPresenceChanged(userId, E_PRESENCE_OFFLINE, old);
}

QString RobotAnswer(const ProtoCommand& command, const Scenario& scenario)
{
    const ScenarioRobot& robot = scenario.robot;
    const QString type = command.Arg(QStringLiteral("type"));
    const QString chatId = command.Arg(QStringLiteral("chatId"));
    QJsonArray actions;
    QString server;
    // After a take-over the robot stays silent in that chat.
    if (!ServiceState::GetInstance()->IsRobotStopped(chatId)) {
        if (type == QLatin1String("create")) {
            server = QStringLiteral("robot-%1").arg(chatId);
            if (!robot.greeting.isEmpty())
                actions.append(Action(QStringLiteral("replyMessage"), robot.greeting, 0, chatId + QStringLiteral("-0")));
        } else if (type == QLatin1String("message")) {
            const ScenarioRobotReply reply = RobotReplyTo(robot, command.Arg(QStringLiteral("content")));
            // One question, one answer: a pushed reply leaves the answer empty.
            if (reply.pushSeconds >= 0)
                PushRobotReply(command.Arg(QStringLiteral("vid")), chatId, reply);
            else if (!reply.reply.isEmpty())
                actions.append(Action(QStringLiteral("replyMessage"), reply.reply, robot.delaySeconds,
                                      chatId + QStringLiteral("-") + QString::number(qHash(reply.reply))));
        }
    }
    return AnswerText(actions, server);
}

QString BaiduInformation(const QString& chatId, const QString& answerBody, const Scenario& scenario)
{
    CommInfo chat;
    if (!DataSink::GetInstance()->FindOpenChat(chatId, &chat))
        return answerBody;
    const auto found = scenario.service.bcp.constFind(FieldValue(chat, "xst"));
    if (found == scenario.service.bcp.constEnd())
        return answerBody;
    QJsonObject answer;
    answer.insert(QStringLiteral("status"), QStringLiteral("200"));
    answer.insert(QStringLiteral("client"), found.value());
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

} // namespace ServiceCommands
