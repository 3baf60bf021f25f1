/*
 * Stores chat messages under two keys, so that they can be looked up by chat or by visitor. Adding
 * a message makes one heap copy for each map, so the maps share no pointers and the destructor can
 * release them separately. Removing a chat uses its own copies to find the visitors whose lists
 * hold the others. The getters return lists of the stored pointers, which become invalid once the
 * chat is removed.
 */
#include "ImHistoryService.h"

#include "RecordOwnership.h"

#include <QSet>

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

void ImHistoryService::RemoveHistoryByChatId(const QString& chatId)
{
    // Taking the list out of the map drops the key as well, so a lookup of the chat finds nothing
    // afterwards.
    QList<HisotryMessage*> messages = m_historyByChatId.take(chatId);
    QSet<QString> visitors;
    for (const HisotryMessage* message : qAsConst(messages)) {
        if (message)
            visitors.insert(message->vid);
    }
    RecordOwnership::DeleteAll(messages);
    // The second copies are under the visitors the first ones name.
    for (const QString& vid : qAsConst(visitors)) {
        const auto found = m_historyByVid.find(vid);
        if (found == m_historyByVid.end())
            continue;
        QList<HisotryMessage*>& ofVisitor = found.value();
        // Goes backwards so that takeAt does not shift entries still to be checked. If the visitor
        // also wrote in another chat, those messages stay.
        for (int i = ofVisitor.size() - 1; i >= 0; --i) {
            if (ofVisitor.at(i) && ofVisitor.at(i)->chatId == chatId)
                delete ofVisitor.takeAt(i);
        }
        // HasRecordHistoryByVid tests the key alone, so an empty list left here would still count
        // as history.
        if (ofVisitor.isEmpty())
            m_historyByVid.erase(found);
    }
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
