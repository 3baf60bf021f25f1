#pragma once

#include "DbUiFacade.h"
#include "DbUiChatRecordServiceImpl.h"

class TVDATA_EXPORT DbUiChatRecordService : public DbUiFacade<DbUiChatRecordServiceImpl>
{
public:
    explicit DbUiChatRecordService(DbUiService* owner);
};
