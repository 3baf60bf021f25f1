/*
 * Stores and returns the owner pointer without taking ownership.
 */
#include "DbImBaseService.h"

DbImService* DbImBaseService::GetOwner() const
{
    return m_owner;
}

void DbImBaseService::SetOwner(DbImService* owner)
{
    m_owner = owner;
}
