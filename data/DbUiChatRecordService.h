#pragma once

#include "DbUiFacade.h"

#include <QString>

class ConstructionData;
class DbUiChatRecordServiceImpl;
class UIChatInfo;

// Chats the protocol library keeps as chat records, keyed by chat id.
class TVDATA_EXPORT DbUiChatRecordService : public DbUiFacade<DbUiChatRecordServiceImpl>
{
public:
    explicit DbUiChatRecordService(DbUiService* owner);
    ~DbUiChatRecordService();

    int GetChatRecord(const QString& typeKey, ConstructionData* factory, void* container);
    void ClearChatRecordInfo();
    int AddChatRecordInfo(UIChatInfo* chat);
    void* findChatRecordById(QString chatId, const QString& typeKey, ConstructionData* factory);
};
