#include "ConversationExtendInfos.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

ConversationExtendInfos::ConversationExtendInfos(const ConversationExtendInfos& other)
    : m_conversationViewInfo(CloneOrNull(other.m_conversationViewInfo))
    , m_attrExtendInfos(CloneOrNull(other.m_attrExtendInfos))
{
}

ConversationExtendInfos& ConversationExtendInfos::operator=(const ConversationExtendInfos& other)
{
    if (this != &other) {
        AssignCopyOrClear(m_conversationViewInfo, other.m_conversationViewInfo);
        AssignCopyOrClear(m_attrExtendInfos, other.m_attrExtendInfos);
    }
    return *this;
}

ConversationExtendInfos::~ConversationExtendInfos()
{
    delete m_conversationViewInfo;
    delete m_attrExtendInfos;
}

void ConversationExtendInfos::SetConversationViewInfo(const CommInfo& info)
{
    AssignCopy(m_conversationViewInfo, info);
}

void ConversationExtendInfos::SetAttrExtendInfos(const CommInfo& info)
{
    AssignCopy(m_attrExtendInfos, info);
}
