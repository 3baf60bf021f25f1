/*
 * Reads a transferred chat's ids from one map and the visitor's name and chat type from another.
 * Both lookups give empty text while their map is unset, so the getters work on a partly filled
 * record.
 */
#include "ConversationTransData.h"

#include "RecordOwnership.h"
#include "RecordText.h"
#include "UtilsHelper.h"

using namespace RecordOwnership;

void ConversationTransData::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}

void ConversationTransData::SetOtherInfos(const CommInfo& info)
{
    m_otherInfos.Assign(info);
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

// A given name is returned unchanged. Without one, or without the other map, the visitor word is
// combined with the user id; no location is tried.
QString ConversationTransData::GetDisplayName() const
{
    const QString name = OtherValue(QStringLiteral("visitor_name"));
    if (!name.isEmpty())
        return name;
    return UtilsHelper::GetShortNameById(RecordText::VisitorWord(), GetUserId());
}
