#include "SpareChatRecords.h"

#include "UIChatInfo.h"

#include <QMutexLocker>

#include <algorithm>

SpareChatRecords::~SpareChatRecords()
{
    for (size_t i = m_next; i < m_spares.size(); ++i)
        delete m_spares[i];
}

UIChatInfo* SpareChatRecords::Copy(const UIChatInfo* source)
{
    UIChatInfo* spare = nullptr;
    if (source) {
        QMutexLocker locker(&m_mutex);
        // In the order they were kept: a batch handed over in the same order
        // as the one before refills its records one after the other.
        if (m_next < m_spares.size())
            spare = m_spares[m_next++];
    }
    if (!spare)
        return new UIChatInfo(source);
    spare->CopyFrom(*source);
    return spare;
}

UIChatInfo* SpareChatRecords::Take(const UIChatInfo* chat)
{
    if (!chat)
        return nullptr;
    QMutexLocker locker(&m_mutex);
    // Asked for in the order they were kept, so it is most often the next
    // one; one skipped (a chat gone) moves along behind the search.
    for (size_t i = m_next; i < m_spares.size(); ++i) {
        if (m_spares[i] == chat) {
            std::swap(m_spares[i], m_spares[m_next]);
            return m_spares[m_next++];
        }
    }
    return nullptr;
}

void SpareChatRecords::Keep(std::vector<UIChatInfo*>& chats, int limit)
{
    std::vector<UIChatInfo*> excess;
    {
        QMutexLocker locker(&m_mutex);
        m_spares.erase(m_spares.begin(), m_spares.begin() + std::ptrdiff_t(m_next));
        m_next = 0;
        m_spares.insert(m_spares.end(), chats.begin(), chats.end());
        const size_t keep = size_t(std::max(limit, 0));
        if (m_spares.size() > keep) {
            // The oldest spares are the front ones.
            const auto cut = m_spares.begin() + std::ptrdiff_t(m_spares.size() - keep);
            excess.assign(m_spares.begin(), cut);
            m_spares.erase(m_spares.begin(), cut);
        }
    }
    chats.clear();
    for (UIChatInfo* chat : excess)
        delete chat;
}

int SpareChatRecords::Count() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_spares.size() - m_next);
}
