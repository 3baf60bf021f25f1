#include "DbUiTrackInfoService.h"

DbUiTrackInfoService::DbUiTrackInfoService(DbUiService* owner)
    : DbUiFacade<DbUiTrackInfoServiceImpl>(owner)
{
}
