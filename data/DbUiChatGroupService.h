#pragma once

#include "DbUiFacade.h"
#include "DbUiChatGroupServiceImpl.h"

class TVDATA_EXPORT DbUiChatGroupService : public DbUiFacade<DbUiChatGroupServiceImpl>
{
public:
    explicit DbUiChatGroupService(DbUiService* owner);
};
