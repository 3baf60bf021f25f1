#include "ConversationTransData.h"

#include "RecordOwnership.h"
#include "RecordText.h"
#include "UtilsHelper.h"

using namespace RecordOwnership;

ConversationTransData::ConversationTransData(const ConversationTransData& other)
    : m_attrInfo(CloneOrNull(other.m_attrInfo))
    , m_otherInfos(CloneOrNull(other.m_otherInfos))
{
}

ConversationTransData& ConversationTransData::operator=(const ConversationTransData& other)
{
    if (this != &other) {
        AssignCopyOrClear(m_attrInfo, other.m_attrInfo);
        AssignCopyOrClear(m_otherInfos, other.m_otherInfos);
    }
    return *this;
}

ConversationTransData::~ConversationTransData()
{
    delete m_attrInfo;
    delete m_otherInfos;
}

void ConversationTransData::SetAttrInfo(const CommInfo& info)
{
    AssignCopy(m_attrInfo, info);
}

void ConversationTransData::SetOtherInfos(const CommInfo& info)
{
    AssignCopy(m_otherInfos, info);
}

QString ConversationTransData::AttrValue(const QString& key) const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(key) : QString();
}

QString ConversationTransData::OtherValue(const QString& key) const
{
    return m_otherInfos ? m_otherInfos->GetValueByKey(key) : QString();
}

QString ConversationTransData::GetUserId() const
{
    return AttrValue(QStringLiteral("userId"));
}

QString ConversationTransData::GetChatId() const
{
    return AttrValue(QStringLiteral("chatId"));
}

QString ConversationTransData::GetViewUserId() const
{
    return AttrValue(QStringLiteral("viewUserId"));
}

QString ConversationTransData::GetChatType() const
{
    return OtherValue(QStringLiteral("chat_type"));
}

QString ConversationTransData::GetDisplayName() const
{
    const QString name = OtherValue(QStringLiteral("visitor_name"));
    if (!name.isEmpty())
        return name;
    return UtilsHelper::GetShortNameById(RecordText::VisitorWord(), GetUserId());
}
