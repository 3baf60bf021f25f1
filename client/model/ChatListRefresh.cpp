/*
 * Raises the agent's request index and clears its may-ask flag before asking for the current
 * chats.
 */
#include "ChatListRefresh.h"

#include "IProtocolAgent.h"

void ChatListRefresh::Request()
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    const int index = agent->CurrentChatListIndex();
    if (!agent->CanGetChatList() && index % 10 != 0)
        return;
    agent->CurrentChatListIndex(index + 1);
    agent->CanGetChatList(false);
    agent->GetCurrentChat();
}
