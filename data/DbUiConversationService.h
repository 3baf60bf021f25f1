#pragma once

#include "DbUiFacade.h"
#include "DbUiConversationServiceImpl.h"

class TVDATA_EXPORT DbUiConversationService : public DbUiFacade<DbUiConversationServiceImpl>
{
public:
    explicit DbUiConversationService(DbUiService* owner);
};
