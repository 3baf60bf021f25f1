/*
 * Reads a temporary chat's ids from its own map, and its chat type and visitor location from a map
 * nested in the extend infos. The two are set separately, so one group of values can be present
 * while the other is still empty.
 */
#include "ConversationInfo.h"

#include "RecordOwnership.h"
#include "RecordText.h"
#include "UtilsHelper.h"

using namespace RecordOwnership;

void ConversationInfo::SetExtendInfos(const ConversationExtendInfos& infos)
{
    m_extendInfos.Assign(infos);
}

void ConversationInfo::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}

QString ConversationInfo::AttrValue(const QString& key) const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(key) : QString();
}

// Needs both the extend infos and the map inside them; if either is missing the answer is empty
// text.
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

// No visitor name is looked up here, so the result is built from a location or visitor word and
// the view id.
QString ConversationInfo::GetDisplayName() const
{
    QString word = RecordText::LocationWord(ExtendValue(QStringLiteral("visitor_location_city")),
                                            ExtendValue(QStringLiteral("visitor_location_province")),
                                            ExtendValue(QStringLiteral("visitor_location_country")));
    if (word.isEmpty())
        word = RecordText::VisitorWord();
    return UtilsHelper::GetShortNameById(word, GetViewId());
}
