/*
 * Copies a channel record's two strings; a null source leaves both strings empty.
 */
#include "UIChannelInfo.h"

UIChannelInfo::UIChannelInfo() = default;

UIChannelInfo::UIChannelInfo(const UIChannelInfo* other)
    : QObject()
{
    if (!other)
        return;
    m_channelId = other->m_channelId;
    m_name = other->m_name;
}

UIChannelInfo::~UIChannelInfo() = default;
