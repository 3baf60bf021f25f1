#include "DbUiHistoryServiceImpl.h"

#include "RecordOwnership.h"
#include "UIHistoryInfo.h"

DbUiHistoryServiceImpl::DbUiHistoryServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiHistoryServiceImpl::~DbUiHistoryServiceImpl()
{
    for (auto& messages : m_byChat)
        RecordOwnership::DeleteAll(messages);
}

void DbUiHistoryServiceImpl::AddHistoryMessage(const UIHistoryInfo& message)
{
    // The getters hand out copies to the client, so both indexes can share
    // one record: a line is kept once, not twice.
    auto* kept = new UIHistoryInfo(message);
    m_byChat[message.ChatId()].append(kept);
    m_bySender[message.From()].append(kept);
}

QList<UIHistoryInfo*> DbUiHistoryServiceImpl::GetHistoryListByChatId(const QString& chatId) const
{
    return m_byChat.value(chatId);
}

QList<UIHistoryInfo*> DbUiHistoryServiceImpl::GetHistoryListByVid(const QString& senderId) const
{
    return m_bySender.value(senderId);
}

bool DbUiHistoryServiceImpl::HasRecordHistoryByVid(const QString& senderId) const
{
    return m_bySender.contains(senderId);
}

bool DbUiHistoryServiceImpl::HasRecordHistoryByChatId(const QString& chatId, const QString& senderId) const
{
    const auto found = m_byChat.constFind(chatId);
    if (found == m_byChat.constEnd())
        return false;
    for (const UIHistoryInfo* message : *found) {
        if (message->From() == senderId)
            return true;
    }
    return false;
}
