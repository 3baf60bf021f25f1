#pragma once

#include "DbUiFacade.h"
#include "DbUiUserInfoServiceImpl.h"

class TVDATA_EXPORT DbUiUserInfoService : public DbUiFacade<DbUiUserInfoServiceImpl>
{
public:
    explicit DbUiUserInfoService(DbUiService* owner);
};
