/*
 * Builds site records, either blank or with another record's id and name.
 */
#include "UISiteInfo.h"

UISiteInfo::UISiteInfo() = default;

UISiteInfo::UISiteInfo(const UISiteInfo* other)
    : QObject()
{
    if (!other)
        return;
    m_siteId = other->m_siteId;
    m_name = other->m_name;
}

UISiteInfo::~UISiteInfo() = default;
