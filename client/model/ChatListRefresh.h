#pragma once

// The agent's request for the list of current chats again (the refresh
// buttons of the standard window and the chat-monitor page). While an answer
// is outstanding the request is held back, except on every tenth try, so an
// answer that never comes cannot block the button for good.
class ChatListRefresh
{
public:
    static void Request();
};
