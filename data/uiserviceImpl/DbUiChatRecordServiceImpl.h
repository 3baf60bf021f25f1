#pragma once

#include "DbUiStoreBase.h"

#include <QMap>
#include <QString>

class UIChatInfo;

// Chats stored as chat records, keyed by chat id; owns them.
class TVDATA_EXPORT DbUiChatRecordServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiChatRecordServiceImpl(DbUiService* owner);
    ~DbUiChatRecordServiceImpl();

    // The store takes the chat; null is ignored. Always 0.
    int AddChatRecordInfo(UIChatInfo* chat);
    UIChatInfo* findChatRecordById(const QString& chatId) const;
    const QMap<QString, UIChatInfo*>& GetChatRecord() const { return m_records; }
    void ClearChatRecordInfo();

private:
    QMap<QString, UIChatInfo*> m_records;
};
