/*
 * Keeps and returns the owner pointer, without checking or deleting it.
 */
#include "DbUiBaseService.h"

DbUiService* DbUiBaseService::Owner() const
{
    return m_owner;
}

void DbUiBaseService::SetOwner(DbUiService* owner)
{
    m_owner = owner;
}
