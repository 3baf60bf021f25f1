#include "DbUiEmotionServiceImpl.h"

DbUiEmotionServiceImpl::DbUiEmotionServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
