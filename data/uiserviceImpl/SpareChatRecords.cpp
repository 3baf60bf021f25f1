#include "SpareChatRecords.h"

#include "UIChatInfo.h"

#include <QMutexLocker>

#include <algorithm>

SpareChatRecords::~SpareChatRecords()
{
    for (UIChatInfo* chat : m_spares)
        delete chat;
}

UIChatInfo* SpareChatRecords::Copy(const UIChatInfo* source)
{
    UIChatInfo* spare = nullptr;
    if (source) {
        QMutexLocker locker(&m_mutex);
        if (!m_spares.empty()) {
            spare = m_spares.back();
            m_spares.pop_back();
        }
    }
    if (!spare)
        return new UIChatInfo(source);
    spare->CopyFrom(*source);
    return spare;
}

void SpareChatRecords::Keep(std::vector<UIChatInfo*>& chats, int limit)
{
    std::vector<UIChatInfo*> excess;
    {
        QMutexLocker locker(&m_mutex);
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
    return int(m_spares.size());
}
