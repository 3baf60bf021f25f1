#pragma once

#include "Scenario.h"

#include <QString>

struct ProtoCommand;
struct ScenarioAnswer;

// What the service does on the agent's chat commands once it has taken
// them: the chat ends, moves to a colleague, the visitor is shut out, the
// robot answers or falls silent. Every effect is announced the way the
// service's own events are: stores first, then the agent's signals.
namespace ServiceCommands {

// "DoExecCommChatMessageCmd" with the close action: the agent's own chat ends.
void CloseChat(const ProtoCommand& command);
// "DoTransChat" of the agent's own chat: it leaves him (closed for him as
// transferred) and reaches the colleague, or the first colleague present of
// the department named. Of a colleague's chat to the agent (a take-over):
// it becomes the agent's, arriving as a chat transferred to him.
void TransferChat(const ProtoCommand& command, const Scenario& scenario);
// "DoShieldVisitor", once accepted: the visitor's chats end, the visitor
// leaves the sites and the queue, and nothing of the visitor comes any more.
void BlockVisitor(const ProtoCommand& command);
// An event the service plays because the agent took a visitor from the
// queue: a chat it opens is the accepting agent's.
ScenarioEvent AcceptedEvent(const ScenarioEvent& event, const Scenario& scenario);
// After an accepted chat opened: its visitor is chatting now.
void AcceptedChatOpened(const ScenarioEvent& event);
// After a chat ended with the visitor still on the sites: chatting in no
// other chat, he is browsing again.
void VisitorChatEnded(const QString& vid);
// "DoLogoutSystem" of a colleague: he is offline from now on.
void ForceOffline(const ProtoCommand& command);
// The agent's name as the service gives it: real name, else nickname.
QString AgentName(const Scenario& scenario);
// The robot's answer to "GetAutoReplyMessage" when the scenario has a robot.
QString RobotAnswer(const ProtoCommand& command, const Scenario& scenario);
// The search engine's information on the visitor of the chat ("xst" of the
// chat, in the scenario's "bcpInfo"), as the answer to "GetBaiduBcpInfo"
// gives it; the scenario's answer body for a visitor it has none of.
QString BaiduInformation(const QString& chatId, const QString& answerBody, const Scenario& scenario);

} // namespace ServiceCommands
