#pragma once

#include <QString>

class Scenario;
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
// The robot's answer to "GetAutoReplyMessage" when the scenario has a robot.
QString RobotAnswer(const ProtoCommand& command, const Scenario& scenario);

} // namespace ServiceCommands
