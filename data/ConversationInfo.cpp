#include "ConversationInfo.h"

#include "RecordOwnership.h"
#include "RecordText.h"
#include "UtilsHelper.h"

using namespace RecordOwnership;

ConversationInfo::ConversationInfo(const ConversationInfo& other)
    : m_extendInfos(CloneOrNull(other.m_extendInfos))
    , m_attrInfo(CloneOrNull(other.m_attrInfo))
    , m_flag(other.m_flag)
{
}

ConversationInfo& ConversationInfo::operator=(const ConversationInfo& other)
{
    if (this != &other) {
        AssignCopyOrClear(m_extendInfos, other.m_extendInfos);
        AssignCopyOrClear(m_attrInfo, other.m_attrInfo);
        m_flag = other.m_flag;
    }
    return *this;
}

ConversationInfo::~ConversationInfo()
{
    delete m_extendInfos;
    delete m_attrInfo;
}

void ConversationInfo::SetExtendInfos(const ConversationExtendInfos& infos)
{
    AssignCopy(m_extendInfos, infos);
}

void ConversationInfo::SetAttrInfo(const CommInfo& info)
{
    AssignCopy(m_attrInfo, info);
}

QString ConversationInfo::AttrValue(const QString& key) const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(key) : QString();
}

QString ConversationInfo::ExtendValue(const QString& key) const
{
    const CommInfo* attrs = m_extendInfos ? m_extendInfos->GetAttrExtendInfos() : nullptr;
    return attrs ? attrs->GetValueByKey(key) : QString();
}

QString ConversationInfo::GetChatId() const
{
    return AttrValue(QStringLiteral("chatId"));
}

QString ConversationInfo::GetViewId() const
{
    return AttrValue(QStringLiteral("viewId"));
}

QString ConversationInfo::GetViewUserId() const
{
    return AttrValue(QStringLiteral("viewUserId"));
}

QString ConversationInfo::GetChatType() const
{
    return ExtendValue(QStringLiteral("chat_type"));
}

QString ConversationInfo::GetDisplayName() const
{
    QString word = RecordText::LocationWord(ExtendValue(QStringLiteral("visitor_location_city")),
                                            ExtendValue(QStringLiteral("visitor_location_province")),
                                            ExtendValue(QStringLiteral("visitor_location_country")));
    if (word.isEmpty())
        word = RecordText::VisitorWord();
    return UtilsHelper::GetShortNameById(word, GetViewId());
}
