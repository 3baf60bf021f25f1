/*
 * Judges each close by a list asked for after it was sent. CloseSent keeps the number Ask returns;
 * once S_Answered reports a count that reaches it, the chat leaves the watch, and S_CloseNotTaken
 * goes out if the service still lists it.
 */
#include "ChatCloseWatch.h"

#include "ChatListRefresh.h"
#include "DbUiConversationService.h"
#include "DbUiService.h"

namespace {

// The chats the service delivered last, the agent's and every other.
bool ServiceListsChat(const QString& chatId)
{
    return DbUiService::GetInstance()->ConversationService()->FindChatInfoByChatId(chatId);
}

} // namespace

ChatCloseWatch::ChatCloseWatch()
{
    connect(ChatListRefresh::GetInstance(), &ChatListRefresh::S_Answered, this, &ChatCloseWatch::R_ListAnswered);
}

void ChatCloseWatch::CloseSent(const QString& chatId)
{
    if (chatId.isEmpty())
        return;
    // Asked after the close was sent: the service answers once it has dealt with it.
    m_askedAt.insert(chatId, ChatListRefresh::Ask());
}

void ChatCloseWatch::Forget(const QString& chatId)
{
    m_askedAt.remove(chatId);
}

void ChatCloseWatch::ConnectionBack()
{
    // Must come before Ask, or the new request would count as answered too. With 5 asked and 3
    // answered, the count jumps to 5, Ask returns 6, and the next answer judges every open close.
    ChatListRefresh::ForgetAsked();
    if (m_askedAt.isEmpty())
        return;
    const quint64 asked = ChatListRefresh::Ask();
    for (auto it = m_askedAt.begin(); it != m_askedAt.end(); ++it)
        it.value() = asked;
}

void ChatCloseWatch::Reset()
{
    m_askedAt.clear();
}

void ChatCloseWatch::R_ListAnswered(quint64 answered)
{
    QStringList judged;
    for (auto it = m_askedAt.cbegin(); it != m_askedAt.cend(); ++it) {
        if (it.value() <= answered)
            judged.append(it.key());
    }
    // Dropped before any signal goes out, so a receiver already finds PassesOver false and may
    // change the watch without upsetting a running loop.
    for (const QString& chatId : qAsConst(judged))
        m_askedAt.remove(chatId);
    for (const QString& chatId : qAsConst(judged)) {
        if (ServiceListsChat(chatId))
            emit S_CloseNotTaken(chatId);
    }
}
