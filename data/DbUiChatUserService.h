#pragma once

#include "DbUiFacade.h"
#include "DbUiChatUserServiceImpl.h"

class TVDATA_EXPORT DbUiChatUserService : public DbUiFacade<DbUiChatUserServiceImpl>
{
public:
    explicit DbUiChatUserService(DbUiService* owner);
};
