#include "DbUiSummarizeInfoServiceImpl.h"

DbUiSummarizeInfoServiceImpl::DbUiSummarizeInfoServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
