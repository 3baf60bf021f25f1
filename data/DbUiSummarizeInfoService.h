#pragma once

#include "DbUiFacade.h"
#include "DbUiSummarizeInfoServiceImpl.h"

class TVDATA_EXPORT DbUiSummarizeInfoService : public DbUiFacade<DbUiSummarizeInfoServiceImpl>
{
public:
    explicit DbUiSummarizeInfoService(DbUiService* owner);
};
