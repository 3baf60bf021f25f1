/*
 * Fills two independent maps; ConversationInfo reads chat type and location from the attribute
 * one.
 */
#include "ConversationExtendInfos.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

void ConversationExtendInfos::SetConversationViewInfo(const CommInfo& info)
{
    m_conversationViewInfo.Assign(info);
}

void ConversationExtendInfos::SetAttrExtendInfos(const CommInfo& info)
{
    m_attrExtendInfos.Assign(info);
}
