#include "DbUiChatRecordService.h"

DbUiChatRecordService::DbUiChatRecordService(DbUiService* owner)
    : DbUiFacade<DbUiChatRecordServiceImpl>(owner)
{
}
