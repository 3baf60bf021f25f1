/*
 * Holds the texts of one queue entry and builds two display strings from them. Each setter moves
 * its argument into one member of m_texts and each getter returns a copy, with no check,
 * conversion or signal on the way. DisplayName and GetVisitorLocation compute their result afresh
 * on each call, so they follow the setters at once and need no order of calls. Both copying
 * constructors carry over m_texts as a whole.
 */
#include "UIWaitVisitorInfo.h"

#include "RecordText.h"
#include "UtilsHelper.h"

#include <utility>

UIWaitVisitorInfo::UIWaitVisitorInfo()
    : QObject(nullptr)
{
}

// QObject can't be copied, so the base is built new with no parent. Only the texts come across:
// the source's parent, object name and signal connections don't, so whoever makes the copy must
// see to its lifetime.
UIWaitVisitorInfo::UIWaitVisitorInfo(const UIWaitVisitorInfo& other)
    : QObject(nullptr)
    , m_texts(other.m_texts)
{
}

UIWaitVisitorInfo::UIWaitVisitorInfo(const UIWaitVisitorInfo* other)
    : QObject(nullptr)
{
    // With null, m_texts keeps its default state, in which each text is an empty string.
    if (other)
        m_texts = other->m_texts;
}

UIWaitVisitorInfo::~UIWaitVisitorInfo() = default;

QString UIWaitVisitorInfo::UserId() const { return m_texts.m_userId; }
// Taken by value and then moved, so a caller passing a temporary pays for no copy; the other
// setters do the same.
void UIWaitVisitorInfo::UserId(QString value) { m_texts.m_userId = std::move(value); }
QString UIWaitVisitorInfo::ViewVid() const { return m_texts.m_viewVid; }
void UIWaitVisitorInfo::ViewVid(QString value) { m_texts.m_viewVid = std::move(value); }
QString UIWaitVisitorInfo::Visitor_location_province() const { return m_texts.m_visitor_location_province; }
void UIWaitVisitorInfo::Visitor_location_province(QString value) { m_texts.m_visitor_location_province = std::move(value); }
QString UIWaitVisitorInfo::Visitor_location_city() const { return m_texts.m_visitor_location_city; }
void UIWaitVisitorInfo::Visitor_location_city(QString value) { m_texts.m_visitor_location_city = std::move(value); }
QString UIWaitVisitorInfo::Visitor_location_country() const { return m_texts.m_visitor_location_country; }
void UIWaitVisitorInfo::Visitor_location_country(QString value) { m_texts.m_visitor_location_country = std::move(value); }
QString UIWaitVisitorInfo::GroupId() const { return m_texts.m_groupId; }
void UIWaitVisitorInfo::GroupId(QString value) { m_texts.m_groupId = std::move(value); }
QString UIWaitVisitorInfo::Visitor_ip() const { return m_texts.m_visitor_ip; }
void UIWaitVisitorInfo::Visitor_ip(QString value) { m_texts.m_visitor_ip = std::move(value); }
QString UIWaitVisitorInfo::Chat_type() const { return m_texts.m_chat_type; }
void UIWaitVisitorInfo::Chat_type(QString value) { m_texts.m_chat_type = std::move(value); }
QString UIWaitVisitorInfo::JoinQueueTime() const { return m_texts.m_joinQueueTime; }
void UIWaitVisitorInfo::JoinQueueTime(QString value) { m_texts.m_joinQueueTime = std::move(value); }
QString UIWaitVisitorInfo::ChatUrl() const { return m_texts.m_chatUrl; }
void UIWaitVisitorInfo::ChatUrl(QString value) { m_texts.m_chatUrl = std::move(value); }
QString UIWaitVisitorInfo::SiteId() const { return m_texts.m_siteId; }
void UIWaitVisitorInfo::SiteId(QString value) { m_texts.m_siteId = std::move(value); }
QString UIWaitVisitorInfo::Queue_index() const { return m_texts.m_queue_index; }
void UIWaitVisitorInfo::Queue_index(QString value) { m_texts.m_queue_index = std::move(value); }
QString UIWaitVisitorInfo::PromotionId() const { return m_texts.m_promotionId; }
void UIWaitVisitorInfo::PromotionId(QString value) { m_texts.m_promotionId = std::move(value); }
QString UIWaitVisitorInfo::KeyWord() const { return m_texts.m_keyWord; }
void UIWaitVisitorInfo::KeyWord(QString value) { m_texts.m_keyWord = std::move(value); }
QString UIWaitVisitorInfo::Refer() const { return m_texts.m_refer; }
void UIWaitVisitorInfo::Refer(QString value) { m_texts.m_refer = std::move(value); }
QString UIWaitVisitorInfo::FirstUrl() const { return m_texts.m_firstUrl; }
void UIWaitVisitorInfo::FirstUrl(QString value) { m_texts.m_firstUrl = std::move(value); }

QString UIWaitVisitorInfo::DisplayName() const
{
    // The arguments run from the narrowest place to the widest, the reverse of the order in
    // GetVisitorLocation. All are QString, so a swapped pair would still compile.
    const QString word = RecordText::LocationWord(m_texts.m_visitor_location_city,
                                                    m_texts.m_visitor_location_province,
                                                    m_texts.m_visitor_location_country);
    // Built on ViewVid, not on UserId, so setting UserId leaves the shown name unchanged.
    return UtilsHelper::GetShortNameById(word, m_texts.m_viewVid);
}

QString UIWaitVisitorInfo::GetVisitorLocation() const
{
    return RecordText::LocationText(m_texts.m_visitor_location_country,
                                      m_texts.m_visitor_location_province,
                                      m_texts.m_visitor_location_city, m_texts.m_visitor_ip);
}
