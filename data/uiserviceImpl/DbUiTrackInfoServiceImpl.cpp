#include "DbUiTrackInfoServiceImpl.h"

DbUiTrackInfoServiceImpl::DbUiTrackInfoServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
