/*
 * Plays a scenario event by finding its type in a table of handlers and calling the one found. Run
 * moves the event's times with StoryClock, looks up the handler, asks ServiceState whether the
 * event is refused, writes a log line and then calls the handler. Handlers that keep data write it
 * to DataSink, ServiceState, ChatRecordBook or ServiceTracks before they emit the matching signal,
 * so a slot called directly from the signal finds the stores up to date. The chat handlers depend
 * most on that order, because the chat they announce is read back from DataSink.
 */
#include "EventDispatcher.h"
#include "FieldValue.h"

#include "ChatRecordBook.h"
#include "DataSink.h"
#include "RecordBuilder.h"
#include "Scenario.h"
#include "ScenarioEngine.h"
#include "ServiceCommands.h"
#include "ServiceState.h"
#include "ServiceTracks.h"
#include "StoryClock.h"

#include "IProtocolAgent.h"
#include "LoginService.h"
#include "SessionService.h"

#include "DbUiExtendConfigService.h"
#include "DbUiService.h"

#include <QHash>
#include <QLoggingCategory>

#include <functional>

namespace {

Q_LOGGING_CATEGORY(lcEvents, "tvproto.events")

// A number from the scenario in [low, high], or the fallback.
int NumberInRange(const QString& text, int low, int high, int fallback)
{
    // toInt sets ok to false for empty or non-numeric text, so an absent field ends in the
    // fallback and not in 0.
    bool ok = false;
    const int value = text.toInt(&ok);
    // Both ends belong to the range.
    return ok && value >= low && value <= high ? value : fallback;
}

// The cast is made on a number already checked against the two end members, so a number outside
// them becomes E_PRESENCE_NONE. The check relies on the order of the enum: a new member has to lie
// between those ends to be accepted here.
EPRESENCESTATUS PresenceOfNumber(const QString& text)
{
    return static_cast<EPRESENCESTATUS>(NumberInRange(text, E_PRESENCE_ONLINE, E_PRESENCE_OFFLINE, E_PRESENCE_NONE));
}

// Works as PresenceOfNumber does, with BROWSE and OTHER5 as the ends; an absent or unreadable
// status becomes E_VISITOR_STATUS_NONE.
EVISITORSTATUS VisitorStatus(const QString& text)
{
    return static_cast<EVISITORSTATUS>(
        NumberInRange(text, E_VISITOR_STATUS_BROWSE, E_VISITOR_STATUS_OTHER5, E_VISITOR_STATUS_NONE));
}

// The chat as the service keeps it once opened: with the creation time it
// fixed then, which every later batch carries too.
UIChatInfo KeptChat(const ScenarioEvent& event)
{
    // The lookup fills kept before the conditional operator chooses, and without an open chat the
    // event's own map is used. Callers add the chat to DataSink first, otherwise there is nothing
    // for the lookup to find.
    CommInfo kept;
    return RecordBuilder::Chat(DataSink::GetInstance()->FindOpenChat(FieldValue(event, "chatId"), &kept) ? kept : event.data);
}

// Shared by chatClose and visitorLeave. The chat is ended in the state and in the record and taken
// out of the sink first; the signal comes last, so its slots no longer meet an open chat.
void CloseChatOfEvent(const ScenarioEvent& event)
{
    const QString chatId = FieldValue(event, "chatId");
    ServiceState* state = ServiceState::GetInstance();
    state->ChatEnded(chatId);
    ChatRecordBook::GetInstance()->ChatEnded(chatId);
    const QString closeType = FieldValue(event, "closeType");
    DataSink::GetInstance()->RemoveChat(chatId);
    // Tested after the clean-up, so a hidden chat is ended in the stores too and just its signal
    // is left out.
    if (state->HiddenFromAgent(chatId))
        return;
    emit IProtocolAgent::GetInstance()->S_ReceiveChatCloseMsg(
        chatId, FieldValue(event, "vid"), closeType.isEmpty() ? QStringLiteral("close") : closeType);
}

// A chat that names an agent other than the one logged in.
bool IsColleaguesChat(const ScenarioEvent& event)
{
    // Both ids must be known before a chat counts as a colleague's. With user "9", customerId "7"
    // gives true, while customerId "9" or an empty one gives false and the chat is announced to
    // the agent.
    const QString owner = FieldValue(event, "customerId");
    const QString own = DataSink::GetInstance()->UserId();
    return !owner.isEmpty() && !own.isEmpty() && owner != own;
}

// The service posts a chat handed to the agent to the company's chat address
// (the "chat" extension, when one is enabled); its answer is a line of the chat.
void PostChatExtension(const ScenarioEvent& event)
{
    DbUiService::GetInstance()->ExtendConfigService()->ChatExtendInfoPost(FieldValue(event, "vid"),
                                                                         FieldValue(event, "chatId"));
}

bool IsAgentsOwnLine(const ScenarioEvent& event)
{
    // Without the test for an empty id, a line with no fromUserId would equal an unset user id and
    // pass for the agent's own.
    const QString own = DataSink::GetInstance()->UserId();
    return !own.isEmpty() && FieldValue(event, "fromUserId") == own;
}

// The visitor is on the page the event names, before anything shows it.
void TrackPage(const ScenarioEvent& event)
{
    ServiceTracks::GetInstance()->VisitorOnPage(event.data, ScenarioEngine::GetInstance()->Current().service);
}

// "vid": one visitor id, or several separated by commas.
QStringList VisitorIds(const ScenarioEvent& event)
{
    // For "12, ,15" the parts are "12", " " and "15"; the blank one is skipped and the list is 12
    // and 15. An empty field splits into one empty part and so gives an empty list.
    QStringList vids;
    for (const QString& vid : FieldValue(event, "vid").split(QLatin1Char(','))) {
        if (!vid.trimmed().isEmpty())
            vids << vid.trimmed();
    }
    return vids;
}

void TempRemoveVisitors(const ScenarioEvent& event)
{
    const QStringList vids = VisitorIds(event);
    // With no id left the event is reported and dropped, so no signal goes out with an empty list.
    if (vids.isEmpty()) {
        DataSink::ReportLeftOut(QStringLiteral("event %1 names no visitor").arg(event.name));
        return;
    }
    DataSink::GetInstance()->TempRemoveVisitors(vids);
    emit IProtocolAgent::GetInstance()->S_VMVisitorTempRemove(vids);
}

using EventHandler = std::function<void(const ScenarioEvent&)>;

// The table is built on the first call and lives until the process ends. Run compares an iterator
// from one call with the end from another, which works because each call returns the same hash. A
// new event type needs an entry here, or Run returns false for it.
const QHash<QString, EventHandler>& EventHandlers()
{
    static const QHash<QString, EventHandler> handlers = {
        { QStringLiteral("visitorArrive"),
          [](const ScenarioEvent& e) {
              TrackPage(e);
              DataSink::GetInstance()->AddVisitor(e.data);
              // The signal carries no visitor, so whoever receives it has to read the list; the
              // visitor must therefore be stored first.
              emit IProtocolAgent::GetInstance()->S_AddMonitorVisitorList();
          } },
        { QStringLiteral("visitorStatus"),
          [](const ScenarioEvent& e) {
              // An unreadable newStatus reaches both the store and the signal as
              // E_VISITOR_STATUS_NONE. The old status comes from the scenario and is not looked up
              // in the store.
              DataSink::GetInstance()->SetVisitorStatus(FieldValue(e, "vid"), VisitorStatus(FieldValue(e, "newStatus")));
              emit IProtocolAgent::GetInstance()->S_SetVisitorStatus(
                  FieldValue(e, "vid"), VisitorStatus(FieldValue(e, "newStatus")), VisitorStatus(FieldValue(e, "oldStatus")));
          } },
        { QStringLiteral("chatOpen"),
          [](const ScenarioEvent& e) {
              ServiceState::GetInstance()->ChatOpened(FieldValue(e, "chatId"));
              ChatRecordBook::GetInstance()->ChatOpened(FieldValue(e, "chatId"));
              TrackPage(e);
              // Has to come before KeptChat below, which reads this chat back from the sink.
              DataSink::GetInstance()->AddChat(e.data);
              // A colleague's new chat reaches the agent in the chat batch only:
              // the service hands him no chat that is not his.
              if (!IsColleaguesChat(e)) {
                  emit IProtocolAgent::GetInstance()->S_CreateTempChat(KeptChat(e));
                  PostChatExtension(e);
              }
              // Stands outside the condition: the card is pushed for a colleague's chat as well.
              ScenarioEngine::GetInstance()->PushVisitorCard(FieldValue(e, "staticId"));
          } },
        { QStringLiteral("chatTransfer"),
          [](const ScenarioEvent& e) {
              ServiceState::GetInstance()->ChatOpened(FieldValue(e, "chatId"));
              ChatRecordBook::GetInstance()->ChatOpened(FieldValue(e, "chatId"));
              // A colleague hands it over: people answer it, not the robot.
              ServiceState::GetInstance()->RobotStopped(FieldValue(e, "chatId"));
              TrackPage(e);
              // As in chatOpen, the chat is stored before KeptChat reads it. The robot has been
              // stopped by then, so the chat is announced with people already answering it.
              DataSink::GetInstance()->AddChat(e.data);
              // What was said before is the chat's record; the agent who hands
              // it over sends it along, unless the scenario gives his text.
              ChatRecordBook* records = ChatRecordBook::GetInstance();
              // The earlier lines enter the record before HandedOverHistory is asked for it;
              // swapped, the history would be put together without them.
              records->AddEarlierLines(e.data);
              const QString given = FieldValue(e, "msgData");
              const QString history = given.isEmpty() ? records->HandedOverHistory(FieldValue(e, "chatId")) : given;
              // Handed to a colleague: the agent sees it in the chat batch only.
              if (!IsColleaguesChat(e)) {
                  emit IProtocolAgent::GetInstance()->S_CreateTransferChat(KeptChat(e), history);
                  PostChatExtension(e);
              }
              ScenarioEngine::GetInstance()->PushVisitorCard(FieldValue(e, "staticId"));
          } },
        { QStringLiteral("message"),
          [](const ScenarioEvent& e) {
              // The result is kept until the end of the handler, so the client gets the message
              // first and the changed counts after it. A message that was not counted causes no
              // count update.
              const bool counted = DataSink::GetInstance()->AddMessage(e.data);
              ChatRecordBook::GetInstance()->AddPlayedMessage(e.data);
              // A line the agent himself wrote at another of his places is
              // kept and counted as his, and reaches this client as well, his
              // id its sender.
              if (IsAgentsOwnLine(e))
                  DataSink::GetInstance()->WriteProtocolLog(
                      QStringLiteral("line of the agent himself in %1 handed to his client").arg(FieldValue(e, "chatId")));
              emit IProtocolAgent::GetInstance()->S_ReceiveMessage(RecordBuilder::Message(e.data));
              // The chat list carries the chat's new counts, as the service's does.
              if (counted)
                  DataSink::GetInstance()->CountsChanged(FieldValue(e, "chatId"));
          } },
        { QStringLiteral("chatClose"),
          [](const ScenarioEvent& e) {
              // The chat is copied before CloseChatOfEvent removes it from the sink, because the
              // visitor id needed afterwards is taken from the stored chat and not from the event.
              // If no such chat was open, the close still runs but VisitorChatEnded is not called.
              CommInfo chat;
              const bool open = DataSink::GetInstance()->FindOpenChat(FieldValue(e, "chatId"), &chat);
              CloseChatOfEvent(e);
              if (open)
                  ServiceCommands::VisitorChatEnded(FieldValue(chat, "vid"));
          } },
        { QStringLiteral("visitorLeave"),
          [](const ScenarioEvent& e) {
              // A chat that ended before ends no second time.
              if (!FieldValue(e, "chatId").isEmpty() && !ServiceState::GetInstance()->IsEnded(FieldValue(e, "chatId")))
                  CloseChatOfEvent(e);
              // Follows the closing of the chat, so the client hears that the chat closed before
              // it hears that the visitor is gone.
              DataSink::GetInstance()->RemoveVisitor(FieldValue(e, "vid"));
              ServiceTracks::GetInstance()->VisitEnded(FieldValue(e, "vid"));
              // Here vid is taken whole as one id; commas are not split as they are for
              // visitorTempRemove.
              emit IProtocolAgent::GetInstance()->S_VMVisitorRemove(QStringList { FieldValue(e, "vid") });
          } },
        { QStringLiteral("visitorTempRemove"), [](const ScenarioEvent& e) { TempRemoveVisitors(e); } },
        { QStringLiteral("queueAdd"),
          [](const ScenarioEvent& e) {
              // The entry is stored first, then announced; queueRemove keeps the same order.
              DataSink::GetInstance()->AddWaitQueueEntry(e.data);
              emit IProtocolAgent::GetInstance()->S_AddWaitQueueInfo(RecordBuilder::WaitVisitor(e.data));
          } },
        { QStringLiteral("queueRemove"),
          [](const ScenarioEvent& e) {
              DataSink::GetInstance()->RemoveWaitQueueEntry(FieldValue(e, "vid"));
              emit IProtocolAgent::GetInstance()->S_RemoveWaitQueueInfoByVid(FieldValue(e, "vid"));
          } },
        { QStringLiteral("presence"),
          [](const ScenarioEvent& e) {
              // Works like visitorStatus: the new presence is stored, and the old one in the
              // signal is what the scenario says it was.
              DataSink::GetInstance()->PresenceChanged(FieldValue(e, "userId"), PresenceOfNumber(FieldValue(e, "newStatus")));
              emit IProtocolAgent::GetInstance()->S_CustomerPresenceChanged(
                  FieldValue(e, "userId"), PresenceOfNumber(FieldValue(e, "newStatus")), PresenceOfNumber(FieldValue(e, "oldStatus")));
          } },
        { QStringLiteral("connectionLost"),
          [](const ScenarioEvent& e) {
              // State "8" gives the broken status; another value, or no state field, gives the
              // lost one.
              EventDispatcher::ChangeSessionStatus(
                  FieldValue(e, "state") == QLatin1String("8") ? E_LOGIN_CONNECTION_BROKEN : E_LOGIN_CONNECTION_LOST);
          } },
        { QStringLiteral("connectionBack"),
          [](const ScenarioEvent&) { EventDispatcher::ChangeSessionStatus(E_LOGIN_RECONNECTED); } },
        { QStringLiteral("heartbeatLost"),
          [](const ScenarioEvent&) { emit IProtocolAgent::GetInstance()->S_HeartPaceTimeOut(); } },
        { QStringLiteral("forceLogout"),
          [](const ScenarioEvent&) { emit SessionService::GetInstance()->LoginSignal()->S_ForceLogout(); } },
        { QStringLiteral("popMessage"),
          [](const ScenarioEvent& e) { emit IProtocolAgent::GetInstance()->S_NotifyPopMessage(e.data, e.data); } },
        { QStringLiteral("leaveMessage"),
          [](const ScenarioEvent& e) { emit IProtocolAgent::GetInstance()->S_NotifyLeaveMessage(e.data, e.data); } },
        { QStringLiteral("freePhone"),
          [](const ScenarioEvent& e) {
              // The event's whole map is passed for both arguments, as for popMessage and
              // leaveMessage.
              emit IProtocolAgent::GetInstance()->S_NotifyFreePhoneMessage(e.data, e.data);
          } },
        { QStringLiteral("leaveWordCount"),
          [](const ScenarioEvent& e) { emit IProtocolAgent::GetInstance()->S_GetLeaveWordEnd(FieldValue(e, "count")); } },
        { QStringLiteral("moreCount"),
          [](const ScenarioEvent& e) { emit IProtocolAgent::GetInstance()->S_GetMoreCountEnd(e.data); } },
        { QStringLiteral("aiMessage"),
          [](const ScenarioEvent& e) {
              // Passes the text on without writing to a store, so nothing in this handler keeps it
              // for a later lookup.
              emit IProtocolAgent::GetInstance()->S_ReceiveAIMessage(FieldValue(e, "vid"), FieldValue(e, "chatId"),
                                                                     FieldValue(e, "body"));
          } },
        { QStringLiteral("robotHandOver"),
          [](const ScenarioEvent& e) {
              emit IProtocolAgent::GetInstance()->S_Received_Im_AI_Robot_Message(FieldValue(e, "chatId"));
          } },
        { QStringLiteral("aiSizeTimer"),
          [](const ScenarioEvent&) { emit IProtocolAgent::GetInstance()->S_OnGetAISizeTimer(); } },
    };
    return handlers;
}

} // namespace

// The return value tells whether the type is known, not whether the event took effect: a refused
// event also returns true.
bool EventDispatcher::Run(const ScenarioEvent& written)
{
    // The event's times as the story tells them from this login.
    const ScenarioEvent event = StoryClock::GetInstance()->Moved(written);
    // The type is looked up before the refusal is asked for, so an unknown type is reported as
    // such whatever state the service is in.
    const auto it = EventHandlers().constFind(event.type);
    if (it == EventHandlers().constEnd()) {
        qCWarning(lcEvents) << "scenario event" << event.name << "has an unknown type" << event.type;
        return false;
    }
    // An empty text means the event may be played; otherwise the text is the reason that goes into
    // the log.
    const QString refusal = ServiceState::GetInstance()->RefusalOf(event);
    if (!refusal.isEmpty()) {
        DataSink::GetInstance()->WriteProtocolLog(
            QStringLiteral("event %1 (%2) not played: %3").arg(event.name, event.type, refusal));
        return true;
    }
    // Written before the handler runs, so the lines a handler logs itself come after the event
    // they belong to.
    DataSink::GetInstance()->WriteProtocolLog(QStringLiteral("event %1 (%2)").arg(event.name, event.type));
    it.value()(event);
    return true;
}

// The connection events in the table come through here, and it is public so that other code can
// report a status the same way.
void EventDispatcher::ChangeSessionStatus(ELOGINSTATUS status)
{
    SessionService::GetInstance()->ChangeStatus(status);
}
