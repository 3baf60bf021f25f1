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
    connect(item, &MChatItemData::S_OnChatIdChanged, this, &MChatIdIndex::R_Invalidate, Qt::UniqueConnection);
    connect(item, &QObject::destroyed, this, &MChatIdIndex::R_Invalidate, Qt::UniqueConnection);
    // Wherever it went, an item whose chat id no other item holds answers
    // for it; otherwise which one comes first is left to a rebuild.
    if (!m_stale && !m_byChatId.contains(item->GetChatId()))
        m_byChatId.insert(item->GetChatId(), item);
    else
        m_stale = true;
}

void MChatIdIndex::Removed(MChatItemData* item)
{
    if (!item)
        return;
    disconnect(item, nullptr, this, nullptr);
    // Another item holding the same chat id may answer now.
    if (m_byChatId.value(item->GetChatId(), nullptr) == item)
        m_stale = true;
}

void MChatIdIndex::Clear()
{
    m_byChatId.clear();
    m_stale = false;
}

void MChatIdIndex::R_Invalidate()
{
    m_stale = true;
}

void MChatIdIndex::Note(MChatItemData* item) const
{
    if (item && !m_byChatId.contains(item->GetChatId()))
        m_byChatId.insert(item->GetChatId(), item);
}
