#include "DbUiEmotionService.h"

DbUiEmotionService::DbUiEmotionService(DbUiService* owner)
    : DbUiFacade<DbUiEmotionServiceImpl>(owner)
{
}
