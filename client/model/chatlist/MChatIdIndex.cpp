/*
 * Keeps a lookup from chat id to item in step with additions and removals. m_holders counts the
 * items per chat id, and m_byChatId names the one that answers. Where a change leaves the answer
 * in doubt, m_stale is set, and Added and Removed skip the bookkeeping from then on.
 */
#include "MChatIdIndex.h"

#include "MChatItemData.h"

MChatIdIndex::MChatIdIndex(QObject* parent)
    : QObject(parent)
{
}

void MChatIdIndex::Added(MChatItemData* item)
{
    if (!item)
        return;
    // Connected even while stale, so that the item's later changes are still noticed after a
    // rebuild.
    connect(item, &MChatItemData::S_OnChatIdChanged, this, &MChatIdIndex::R_Invalidate, Qt::UniqueConnection);
    connect(item, &QObject::destroyed, this, &MChatIdIndex::R_Invalidate, Qt::UniqueConnection);
    if (m_stale)
        return;
    // Counting the same item again would show two holders where there is one.
    if (m_members.contains(item)) {
        m_stale = true;
        return;
    }
    m_members.insert(item);
    // Wherever it went, an item whose chat id no other item holds answers
    // for it; otherwise which one comes first is left to a rebuild.
    const QString chatId = item->GetChatId();
    if (++m_holders[chatId] == 1)
        m_byChatId.insert(chatId, item);
    else
        m_stale = true;
}

void MChatIdIndex::Removed(MChatItemData* item)
{
    if (!item)
        return;
    // Comes before the stale check, so an item that has left can no longer mark the index stale.
    disconnect(item, nullptr, this, nullptr);
    if (m_stale)
        return;
    const QString chatId = item->GetChatId();
    if (!m_members.remove(item)) {
        // An item not counted as a member yet still answering means the maps no longer agree.
        if (m_byChatId.value(chatId, nullptr) == item)
            m_stale = true;
        return;
    }
    const auto holders = m_holders.find(chatId);
    // With two items on one id the count is 2: removing one leaves 1, and the index goes stale
    // only if the removed one was answering.
    const bool alone = holders == m_holders.end() || holders.value() <= 1;
    if (alone) {
        m_holders.remove(chatId);
        if (m_byChatId.value(chatId, nullptr) == item)
            m_byChatId.remove(chatId);
        return;
    }
    --holders.value();
    // Another item holding the same chat id may answer now.
    if (m_byChatId.value(chatId, nullptr) == item)
        m_stale = true;
}

void MChatIdIndex::Clear()
{
    m_byChatId.clear();
    m_holders.clear();
    m_members.clear();
    // An empty index is exact, so the bookkeeping can resume.
    m_stale = false;
}

void MChatIdIndex::R_Invalidate()
{
    m_stale = true;
}

// The first item noted for an id answers for it; later ones only raise the count, so the order of
// calls decides.
void MChatIdIndex::Note(MChatItemData* item) const
{
    if (!item)
        return;
    m_members.insert(item);
    const QString chatId = item->GetChatId();
    if (++m_holders[chatId] == 1)
        m_byChatId.insert(chatId, item);
}
