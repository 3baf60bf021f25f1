/*
 * Builds group records, blank or copied from another one.
 */
#include "UIGroupInfo.h"

UIGroupInfo::UIGroupInfo() = default;

UIGroupInfo::UIGroupInfo(const UIGroupInfo* other)
    : QObject()
{
    if (!other)
        return;
    m_groupId = other->m_groupId;
    m_groupName = other->m_groupName;
    // The two lists share their data until one of them is changed.
    m_memberIdList = other->m_memberIdList;
}

UIGroupInfo::~UIGroupInfo() = default;
