#pragma once

#include "DataEnums.h"

#include <QSet>
#include <QString>

struct ProtoCommand;
struct ScenarioEvent;

// What the service remembers of the agent's commands in a session: chats
// that ended or that the agent handed to a colleague, chats he watches,
// visitors he blocked, and chats whose robot was stopped. The scenario's
// events of a chat or a visitor the service is done with are not played.
class ServiceState
{
public:
    static ServiceState* GetInstance();

    // A new session, or tests.
    void Reset();

    // Called when a command is sent, before any answer: a close the agent
    // asks for is known at once, so an earlier command's answer can tell.
    void NoteSubmitted(const ProtoCommand& command);
    bool AgentAskedToClose(const QString& chatId) const;

    // A chat (re)opened by the service starts with a clean slate.
    void ChatOpened(const QString& chatId);
    void ChatEnded(const QString& chatId) { m_ended.insert(chatId); }
    bool IsEnded(const QString& chatId) const { return m_ended.contains(chatId); }
    void ChatGivenAway(const QString& chatId) { m_givenAway.insert(chatId); }
    void ChatWatched(const QString& chatId) { m_watched.insert(chatId); }
    // A chat the agent handed on is no longer his: he hears of it only while he watches it.
    bool HiddenFromAgent(const QString& chatId) const
    {
        return m_givenAway.contains(chatId) && !m_watched.contains(chatId);
    }

    // A blocked visitor: by visitor id (vid and static id) or by address.
    void Block(const QString& vid, const QString& staticId, const QString& ip);
    bool IsBlocked(const QString& vid) const { return !vid.isEmpty() && m_blockedVids.contains(vid); }

    void RobotStopped(const QString& chatId) { m_robotStopped.insert(chatId); }
    bool IsRobotStopped(const QString& chatId) const { return m_robotStopped.contains(chatId); }

    // The agent's own presence as he last set it (online after a login).
    void AgentPresence(EPRESENCESTATUS state) { m_agentPresence = state; }
    EPRESENCESTATUS AgentPresence() const { return m_agentPresence; }

    // Why the service does not play this event to the agent; empty when it does.
    QString RefusalOf(const ScenarioEvent& event) const;

private:
    ServiceState() = default;

    bool IsBlockedVisitor(const ScenarioEvent& event) const;

    QSet<QString> m_closing;
    QSet<QString> m_ended;
    QSet<QString> m_givenAway;
    QSet<QString> m_watched;
    QSet<QString> m_blockedVids;
    QSet<QString> m_blockedStaticIds;
    QSet<QString> m_blockedIps;
    QSet<QString> m_robotStopped;
    EPRESENCESTATUS m_agentPresence = E_PRESENCE_ONLINE;
};
