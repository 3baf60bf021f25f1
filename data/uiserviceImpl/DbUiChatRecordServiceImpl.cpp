/*
 * Maps chat ids to chats and deletes a chat when another replaces it, when the store is cleared or
 * when the store goes.
 */
#include "DbUiChatRecordServiceImpl.h"

#include "RecordOwnership.h"
#include "UIChatInfo.h"

DbUiChatRecordServiceImpl::DbUiChatRecordServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiChatRecordServiceImpl::~DbUiChatRecordServiceImpl()
{
    RecordOwnership::DeleteAll(m_records);
}

int DbUiChatRecordServiceImpl::AddChatRecordInfo(UIChatInfo* chat)
{
    if (!chat)
        return 0;
    // Fetched before insert overwrites it; adding the stored chat again must not delete it.
    UIChatInfo* replaced = m_records.value(chat->ChatId(), nullptr);
    m_records.insert(chat->ChatId(), chat);
    if (replaced != chat)
        delete replaced;
    return 0;
}

UIChatInfo* DbUiChatRecordServiceImpl::findChatRecordById(const QString& chatId) const
{
    return m_records.value(chatId, nullptr);
}

void DbUiChatRecordServiceImpl::ClearChatRecordInfo()
{
    RecordOwnership::DeleteAll(m_records);
}
