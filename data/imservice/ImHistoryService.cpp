#include "ImHistoryService.h"

#include "RecordOwnership.h"

ImHistoryService::ImHistoryService(DbImService* owner)
{
    SetOwner(owner);
}

ImHistoryService::~ImHistoryService()
{
    for (QList<HisotryMessage*>& messages : m_historyByChatId)
        RecordOwnership::DeleteAll(messages);
    for (QList<HisotryMessage*>& messages : m_historyByVid)
        RecordOwnership::DeleteAll(messages);
}

void ImHistoryService::AddHistoryMessage(const HisotryMessage& message)
{
    m_historyByChatId[message.chatId].append(new HisotryMessage(message));
    m_historyByVid[message.vid].append(new HisotryMessage(message));
}

QList<HisotryMessage*> ImHistoryService::GetHistoryListByChatId(const QString& chatId) const
{
    return m_historyByChatId.value(chatId);
}

QList<HisotryMessage*> ImHistoryService::GetHistoryListByVid(const QString& vid) const
{
    return m_historyByVid.value(vid);
}

bool ImHistoryService::HasRecordHistoryByVid(const QString& vid) const
{
    return m_historyByVid.contains(vid);
}

bool ImHistoryService::HasRecordHistoryByChatId(const QString& chatId, const QString& vid) const
{
    const auto it = m_historyByChatId.constFind(chatId);
    if (it == m_historyByChatId.constEnd())
        return false;
    for (const HisotryMessage* message : it.value()) {
        if (message && message->vid == vid)
            return true;
    }
    return false;
}
