#include "UIChatOnShow.h"

#include "MChatItemData.h"

void UIChatOnShow::Remember(const MChatItemData* item)
{
    m_chatId = item ? item->GetChatId() : QString();
    m_userId = item ? item->GetUserId() : QString();
}

bool UIChatOnShow::IsStill(const MChatItemData* item) const
{
    // No chat was on show: nothing can be the same chat.
    return item && !IsEmpty() && item->GetChatId() == m_chatId && item->GetUserId() == m_userId;
}
