/*
 * Matches answers to list requests by counting alone, as the end signal brings no number. While
 * m_answered equals m_asked nothing is outstanding; the first request returns 1 and its answer
 * emits 1.
 */
#include "ChatListRefresh.h"

#include "CommonSignalController.h"
#include "IProtocolAgent.h"

ChatListRefresh::ChatListRefresh()
{
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_GetCurrentChatEnd, this,
            &ChatListRefresh::R_GetCurrentChatEnd);
}

void ChatListRefresh::Request()
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    if (!agent->CanGetChatList() && agent->CurrentChatListIndex() % 10 != 0)
        return;
    Ask();
}

quint64 ChatListRefresh::Ask()
{
    ChatListRefresh* self = GetInstance();
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    agent->CurrentChatListIndex(agent->CurrentChatListIndex() + 1);
    agent->CanGetChatList(false);
    agent->GetCurrentChat();
    return ++self->m_asked;
}

void ChatListRefresh::ForgetAsked()
{
    ChatListRefresh* self = GetInstance();
    // Emits nothing, so whoever still waits for a number has to ask again.
    self->m_answered = self->m_asked;
}

void ChatListRefresh::R_GetCurrentChatEnd()
{
    // The service also lists unasked (at login): that answers no request.
    if (m_answered == m_asked)
        return;
    emit S_Answered(++m_answered);
}
