/*
 * Builds department records, blank or as a copy of another one's fields.
 */
#include "UIDeptInfo.h"

UIDeptInfo::UIDeptInfo() = default;

UIDeptInfo::UIDeptInfo(const UIDeptInfo* other)
    : QObject()
{
    if (!other)
        return;
    m_deptId = other->m_deptId;
    m_name = other->m_name;
}

UIDeptInfo::~UIDeptInfo() = default;
