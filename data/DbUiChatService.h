#pragma once

#include "DbUiFacade.h"
#include "DbUiChatServiceImpl.h"

class TVDATA_EXPORT DbUiChatService : public DbUiFacade<DbUiChatServiceImpl>
{
public:
    explicit DbUiChatService(DbUiService* owner);
};
