#pragma once

#include "DbUiFacade.h"
#include "DbUiEmotionServiceImpl.h"

class TVDATA_EXPORT DbUiEmotionService : public DbUiFacade<DbUiEmotionServiceImpl>
{
public:
    explicit DbUiEmotionService(DbUiService* owner);
};
