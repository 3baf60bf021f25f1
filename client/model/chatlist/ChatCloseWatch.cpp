#include "ChatCloseWatch.h"

#include "DbUiConversationService.h"
#include "DbUiService.h"
#include "TvClock.h"

#include <algorithm>
#include <limits>

namespace {

// The chats the service delivered last, the agent's and every other.
bool ServiceListsChat(const QString& chatId)
{
    return DbUiService::GetInstance()->ConversationService()->FindChatInfoByChatId(chatId);
}

} // namespace

ChatCloseWatch::ChatCloseWatch()
    : m_listed(&ServiceListsChat)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ChatCloseWatch::R_CheckDue);
}

void ChatCloseWatch::CloseSent(const QString& chatId)
{
    if (chatId.isEmpty())
        return;
    // A second close of the same chat counts from the first.
    if (!m_sentAt.contains(chatId))
        m_sentAt.insert(chatId, Now());
    Arm();
}

bool ChatCloseWatch::PassesOver(const QString& chatId)
{
    const auto sent = m_sentAt.constFind(chatId);
    if (sent == m_sentAt.constEnd())
        return false;
    // Its time is up and the timer has not come yet: the check decides, and
    // brings the chat back whole when the service still lists it.
    if (IsDue(sent.value()))
        QTimer::singleShot(0, this, &ChatCloseWatch::R_CheckDue);
    return true;
}

void ChatCloseWatch::Forget(const QString& chatId)
{
    if (m_sentAt.remove(chatId) > 0)
        Arm();
}

void ChatCloseWatch::SetTakeCloseMs(qint64 ms)
{
    m_takeCloseMs = ms > 0 ? ms : kTakeCloseMs;
}

void ChatCloseWatch::SetListed(Listed listed)
{
    m_listed = listed ? std::move(listed) : Listed(&ServiceListsChat);
}

void ChatCloseWatch::Reset()
{
    m_sentAt.clear();
    m_timer.stop();
}

void ChatCloseWatch::R_CheckDue()
{
    QStringList due;
    for (auto it = m_sentAt.cbegin(); it != m_sentAt.cend(); ++it) {
        if (IsDue(it.value()))
            due.append(it.key());
    }
    for (const QString& chatId : qAsConst(due))
        m_sentAt.remove(chatId);
    Arm();
    for (const QString& chatId : qAsConst(due)) {
        if (m_listed(chatId))
            emit S_CloseNotTaken(chatId);
    }
}

qint64 ChatCloseWatch::Now()
{
    return TvClock::MonotonicMs();
}

bool ChatCloseWatch::IsDue(qint64 sentAt) const
{
    return Now() - sentAt >= m_takeCloseMs;
}

void ChatCloseWatch::Arm()
{
    if (m_sentAt.isEmpty()) {
        m_timer.stop();
        return;
    }
    qint64 first = std::numeric_limits<qint64>::max();
    for (const qint64 sentAt : qAsConst(m_sentAt))
        first = std::min(first, sentAt);
    const qint64 wait = std::max<qint64>(0, first + m_takeCloseMs - Now());
    m_timer.start(int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
}
