/*
 * Remembers, as sets of chat and visitor ids, what became of chats and visitors during a session,
 * and decides from them whether a scenario event may still be played. The small setters fill the
 * sets, RefusalOf reads them, and Reset empties them for the next session. ChatOpened takes a
 * single chat out again, so a reopened chat is not refused for its earlier end.
 */
#include "ServiceState.h"
#include "FieldValue.h"

#include "ProtoCommand.h"
#include "Scenario.h"

#include "ProtoEnums.h"

namespace {

bool IsCloseCommand(const ProtoCommand& command)
{
    // Arguments are text, so the action's enum value is compared in its decimal form.
    return command.name == QLatin1String("DoExecCommChatMessageCmd")
        && command.Arg(QStringLiteral("action")) == QString::number(E_CHATACTION_CLOSE);
}

} // namespace

ServiceState* ServiceState::GetInstance()
{
    static ServiceState* instance = new ServiceState();
    return instance;
}

void ServiceState::Reset()
{
    m_closing.clear();
    m_ended.clear();
    m_givenAway.clear();
    m_watched.clear();
    m_blockedVids.clear();
    m_blockedStaticIds.clear();
    m_blockedIps.clear();
    m_robotStopped.clear();
    m_agentPresence = E_PRESENCE_ONLINE;
}

void ServiceState::ChatOpened(const QString& chatId)
{
    // A close request left from the chat's earlier run would otherwise still make
    // AgentAskedToClose true for the new one.
    m_closing.remove(chatId);
    m_ended.remove(chatId);
    m_givenAway.remove(chatId);
    m_robotStopped.remove(chatId);
}

void ServiceState::NoteSubmitted(const ProtoCommand& command)
{
    if (IsCloseCommand(command))
        m_closing.insert(command.Arg(QStringLiteral("chatId")));
}

bool ServiceState::AgentAskedToClose(const QString& chatId) const
{
    return m_closing.contains(chatId);
}

void ServiceState::Block(const QString& vid, const QString& staticId, const QString& ip)
{
    if (!vid.isEmpty())
        m_blockedVids.insert(vid);
    if (!staticId.isEmpty())
        m_blockedStaticIds.insert(staticId);
    if (!ip.isEmpty())
        m_blockedIps.insert(ip);
}

bool ServiceState::IsBlockedVisitor(const ScenarioEvent& event) const
{
    const QString vid = FieldValue(event, "vid");
    const QString staticId = FieldValue(event, "staticId");
    const QString ip = FieldValue(event, "visitor_ip");
    // One match is enough: a visitor blocked by address stays refused under a new vid. Empty
    // fields never match, so an event without an address is not caught by that check.
    return IsBlocked(vid) || IsBlocked(FieldValue(event, "fromUserId"))
        || (!staticId.isEmpty() && m_blockedStaticIds.contains(staticId))
        || (!ip.isEmpty() && m_blockedIps.contains(ip));
}

QString ServiceState::RefusalOf(const ScenarioEvent& event) const
{
    static const QSet<QString> visitorEvents = {
        QStringLiteral("visitorArrive"), QStringLiteral("visitorStatus"), QStringLiteral("chatOpen"),
        QStringLiteral("chatTransfer"),  QStringLiteral("message"),       QStringLiteral("chatClose"),
        QStringLiteral("visitorLeave"),  QStringLiteral("queueAdd"),      QStringLiteral("queueRemove"),
        QStringLiteral("aiMessage"),
    };
    // Blocking is tested first and only for the event types listed above; other types pass this
    // check even when they name a blocked visitor.
    if (visitorEvents.contains(event.type) && IsBlockedVisitor(event))
        return QStringLiteral("the visitor is blocked");
    const QString chatId = FieldValue(event, "chatId");
    if (event.type == QLatin1String("message") || event.type == QLatin1String("aiMessage")) {
        // A chat that both ended and was handed on is reported as ended.
        if (m_ended.contains(chatId))
            return QStringLiteral("chat %1 has ended").arg(chatId);
        if (HiddenFromAgent(chatId))
            return QStringLiteral("chat %1 was handed to a colleague").arg(chatId);
    }
    // Only a second close is refused here; the first close of a chat handed to a colleague still
    // passes.
    if (event.type == QLatin1String("chatClose") && m_ended.contains(chatId))
        return QStringLiteral("chat %1 has ended already").arg(chatId);
    return QString();
}
