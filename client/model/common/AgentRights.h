#pragma once

#include <QString>

#include <functional>

// The logged-in agent's rights as the models and views test them.
namespace AgentRights {

// Shows a refusal: the tip's title and text.
using Teller = std::function<void(const QString& title, const QString& text)>;

bool Has(const QString& key);
// True when the agent holds key; else the refusal is logged and, where a
// teller is given, shown as "您没有该操作的权限！".
bool Permitted(const QString& key, const Teller& tell);
// Watching and writing into a colleague's chat.
bool MayMonitor();
// Acting on a chat held by agentId: the agent's own, or one it may watch.
bool MayActOnChatOf(const QString& agentId);

} // namespace AgentRights
