#pragma once

#include <QString>

// The logged-in agent's rights as the models test them. A refusal's tip is
// the conversation controller's, which hears the same action.
namespace AgentRights {

bool Has(const QString& key);
// Watching and writing into a colleague's chat.
bool MayMonitor();

} // namespace AgentRights
