/*
 * Holds one visitor row: status, hide flag, a block of texts and a pointer to the card shown with
 * it. Rows are copied through CopyFrom, by the copying constructors and by Refill, which reuses an
 * existing row. SameRowAs tells whether two rows agree, and Prefetch can be called ahead of it so
 * that the texts are on their way from memory. The card pointer may come from outside through
 * CardInfo or point to the copy kept in m_createdCard. DisplayName and GetToolTip build what is
 * shown from the same texts.
 */
#include "UIVisitorInfo.h"

#include "UICardInfo.h"
#include "RecordText.h"
#include "UtilsHelper.h"

#include <utility>

// Starts without a QObject parent, so whoever creates the row has to see to its freeing.
UIVisitorInfo::UIVisitorInfo()
    : QObject(nullptr)
{
}

// The new row gets a card copy of its own and does not go on showing the card of other.
UIVisitorInfo::UIVisitorInfo(const UIVisitorInfo& other)
    : QObject(nullptr)
{
    CopyFrom(other);
}

// A null other leaves the row as the default constructor would.
UIVisitorInfo::UIVisitorInfo(const UIVisitorInfo* other)
    : QObject(nullptr)
{
    if (other)
        CopyFrom(*other);
}

UIVisitorInfo::~UIVisitorInfo() = default;

// Serves new rows and rows in use alike: each field is overwritten, so a refilled row keeps
// nothing of its former content.
void UIVisitorInfo::CopyFrom(const UIVisitorInfo& other)
{
    m_visitorStatus = other.m_visitorStatus;
    // One assignment covers the whole block. QString shares its characters on copy, so no
    // characters are duplicated here, and this sharing is what lets Same() answer by pointer
    // later.
    m_texts = other.m_texts;
    m_isHide = other.m_isHide;
    // Copied before the card this row made goes: other may show it.
    m_createdCard.Replace(other.m_cardInfo);
    // The row now shows its own copy. A card set from outside through CardInfo(card) is no longer
    // shown, but it is not freed here.
    m_cardInfo = m_createdCard.get();
}

// Overwrites the row in place, so pointers to the row stay valid, while a card pointer fetched
// before may not.
void UIVisitorInfo::Refill(const UIVisitorInfo& other)
{
    // Refilling a row from itself would swap its card for a copy and leave pointers from earlier
    // CardInfo() calls behind.
    if (&other != this)
        CopyFrom(other);
}

namespace {
// Rows copied from one another share their texts: no need to compare those.
inline bool Same(const QString& a, const QString& b)
{
    // The pointer test comes first because it does not touch the characters. The full comparison
    // decides for texts in separate buffers, so two "abc" built independently are still equal.
    return a.isSharedWith(b) || a == b;
}

// The text's header, and with it the start of its characters; reading the
// header here would wait for it.
inline void PrefetchText(const QString& text)
{
#if defined(__GNUC__)
    // A hint to the processor: it changes no result and does not fault on a bad address.
    // data_ptr() is a non-const member, hence the const_cast; nothing is written through it.
    __builtin_prefetch(const_cast<QString&>(text).data_ptr());
#else
    // With other compilers the function does nothing; rows compare with the same result, just
    // without the head start.
    Q_UNUSED(text);
#endif
}
} // namespace

// && stops at the first text that differs. A text added to Texts has to be added here by hand, or
// SameRowAs would call rows equal that differ in it; leaving it out of Prefetch costs time only.
bool UIVisitorInfo::Texts::operator==(const Texts& other) const
{
    // Two rows alike except for page counts "3" and "4" go through 35 matches before
    // m_viewPageCount settles it.
    return Same(m_vid, other.m_vid)
        && Same(m_staticId, other.m_staticId)
        && Same(m_visitorStartTime, other.m_visitorStartTime)
        && Same(m_localOption, other.m_localOption)
        && Same(m_chatUrl, other.m_chatUrl)
        && Same(m_urlAlias, other.m_urlAlias)
        && Same(m_urlTitle, other.m_urlTitle)
        && Same(m_urlRefer, other.m_urlRefer)
        && Same(m_searchEngineId, other.m_searchEngineId)
        && Same(m_searchEngineName, other.m_searchEngineName)
        && Same(m_keyWord, other.m_keyWord)
        && Same(m_customerId, other.m_customerId)
        && Same(m_customerName, other.m_customerName)
        && Same(m_visitorCount, other.m_visitorCount)
        && Same(m_inviteCount, other.m_inviteCount)
        && Same(m_acceptCount, other.m_acceptCount)
        && Same(m_denyCount, other.m_denyCount)
        && Same(m_siteId, other.m_siteId)
        && Same(m_visitorType, other.m_visitorType)
        && Same(m_visitorName, other.m_visitorName)
        && Same(m_visitor_location_province, other.m_visitor_location_province)
        && Same(m_visitor_location_city, other.m_visitor_location_city)
        && Same(m_visitor_location_country, other.m_visitor_location_country)
        && Same(m_lastActiveUrl, other.m_lastActiveUrl)
        && Same(m_firstActiveUrl, other.m_firstActiveUrl)
        && Same(m_ip, other.m_ip)
        && Same(m_ie, other.m_ie)
        && Same(m_createTime, other.m_createTime)
        && Same(m_lastActiveUrlTitle, other.m_lastActiveUrlTitle)
        && Same(m_resolution, other.m_resolution)
        && Same(m_os, other.m_os)
        && Same(m_device, other.m_device)
        && Same(m_spreadFlag, other.m_spreadFlag)
        && Same(m_promotionId, other.m_promotionId)
        && Same(m_promotionName, other.m_promotionName)
        && Same(m_viewPageCount, other.m_viewPageCount)
        && Same(m_hasCard, other.m_hasCard);
}

// Requests the header of each text that operator== compares, in the same order, and does not wait
// for them. It pays when called some steps before the row is compared, for example on the next row
// while the present one is handled. The row object itself is read here, as the text pointers lie
// in it.
void UIVisitorInfo::Prefetch() const
{
    PrefetchText(m_texts.m_vid);
    PrefetchText(m_texts.m_staticId);
    PrefetchText(m_texts.m_visitorStartTime);
    PrefetchText(m_texts.m_localOption);
    PrefetchText(m_texts.m_chatUrl);
    PrefetchText(m_texts.m_urlAlias);
    PrefetchText(m_texts.m_urlTitle);
    PrefetchText(m_texts.m_urlRefer);
    PrefetchText(m_texts.m_searchEngineId);
    PrefetchText(m_texts.m_searchEngineName);
    PrefetchText(m_texts.m_keyWord);
    PrefetchText(m_texts.m_customerId);
    PrefetchText(m_texts.m_customerName);
    PrefetchText(m_texts.m_visitorCount);
    PrefetchText(m_texts.m_inviteCount);
    PrefetchText(m_texts.m_acceptCount);
    PrefetchText(m_texts.m_denyCount);
    PrefetchText(m_texts.m_siteId);
    PrefetchText(m_texts.m_visitorType);
    PrefetchText(m_texts.m_visitorName);
    PrefetchText(m_texts.m_visitor_location_province);
    PrefetchText(m_texts.m_visitor_location_city);
    PrefetchText(m_texts.m_visitor_location_country);
    PrefetchText(m_texts.m_lastActiveUrl);
    PrefetchText(m_texts.m_firstActiveUrl);
    PrefetchText(m_texts.m_ip);
    PrefetchText(m_texts.m_ie);
    PrefetchText(m_texts.m_createTime);
    PrefetchText(m_texts.m_lastActiveUrlTitle);
    PrefetchText(m_texts.m_resolution);
    PrefetchText(m_texts.m_os);
    PrefetchText(m_texts.m_device);
    PrefetchText(m_texts.m_spreadFlag);
    PrefetchText(m_texts.m_promotionId);
    PrefetchText(m_texts.m_promotionName);
    PrefetchText(m_texts.m_viewPageCount);
    PrefetchText(m_texts.m_hasCard);
}

// Not symmetric: this row must have no card copy of its own, and other must show no card, but a
// card that this row shows from outside is not looked at. A row with such a card can therefore
// match a cardless one, while the reverse call gives false.
bool UIVisitorInfo::SameRowAs(const UIVisitorInfo& other) const
{
    // The cheap tests on pointers and plain values come first, the long text comparison last.
    return !m_createdCard && !other.m_cardInfo && m_visitorStatus == other.m_visitorStatus
           && m_isHide == other.m_isHide && m_texts == other.m_texts;
}

// Plain accessors from here on, without checks or change signals. Text setters move their argument
// in, and text getters return a copy that shares its characters with the row; changing that copy
// does not change the row.
EVISITORSTATUS UIVisitorInfo::VisitorStatus() const { return m_visitorStatus; }
void UIVisitorInfo::VisitorStatus(EVISITORSTATUS value) { m_visitorStatus = value; }
QString UIVisitorInfo::Vid() const { return m_texts.m_vid; }
void UIVisitorInfo::Vid(QString value) { m_texts.m_vid = std::move(value); }
QString UIVisitorInfo::StaticId() const { return m_texts.m_staticId; }
void UIVisitorInfo::StaticId(QString value) { m_texts.m_staticId = std::move(value); }
// GetToolTip passes this text to MSecsToDateTimeString, so the raw value belongs here and not a
// formatted date.
QString UIVisitorInfo::VisitorStartTime() const { return m_texts.m_visitorStartTime; }
void UIVisitorInfo::VisitorStartTime(QString value) { m_texts.m_visitorStartTime = std::move(value); }
QString UIVisitorInfo::LocalOption() const { return m_texts.m_localOption; }
void UIVisitorInfo::LocalOption(QString value) { m_texts.m_localOption = std::move(value); }
QString UIVisitorInfo::ChatUrl() const { return m_texts.m_chatUrl; }
void UIVisitorInfo::ChatUrl(QString value) { m_texts.m_chatUrl = std::move(value); }
QString UIVisitorInfo::UrlAlias() const { return m_texts.m_urlAlias; }
void UIVisitorInfo::UrlAlias(QString value) { m_texts.m_urlAlias = std::move(value); }
QString UIVisitorInfo::UrlTitle() const { return m_texts.m_urlTitle; }
void UIVisitorInfo::UrlTitle(QString value) { m_texts.m_urlTitle = std::move(value); }
QString UIVisitorInfo::UrlRefer() const { return m_texts.m_urlRefer; }
void UIVisitorInfo::UrlRefer(QString value) { m_texts.m_urlRefer = std::move(value); }
QString UIVisitorInfo::SearchEngineId() const { return m_texts.m_searchEngineId; }
void UIVisitorInfo::SearchEngineId(QString value) { m_texts.m_searchEngineId = std::move(value); }
QString UIVisitorInfo::SearchEngineName() const { return m_texts.m_searchEngineName; }
void UIVisitorInfo::SearchEngineName(QString value) { m_texts.m_searchEngineName = std::move(value); }
QString UIVisitorInfo::KeyWord() const { return m_texts.m_keyWord; }
void UIVisitorInfo::KeyWord(QString value) { m_texts.m_keyWord = std::move(value); }
QString UIVisitorInfo::CustomerId() const { return m_texts.m_customerId; }
void UIVisitorInfo::CustomerId(QString value) { m_texts.m_customerId = std::move(value); }
QString UIVisitorInfo::CustomerName() const { return m_texts.m_customerName; }
void UIVisitorInfo::CustomerName(QString value) { m_texts.m_customerName = std::move(value); }
// The counts are texts too: convert them before adding or sorting, since as text "10" comes before
// "9".
QString UIVisitorInfo::VisitorCount() const { return m_texts.m_visitorCount; }
void UIVisitorInfo::VisitorCount(QString value) { m_texts.m_visitorCount = std::move(value); }
QString UIVisitorInfo::InviteCount() const { return m_texts.m_inviteCount; }
void UIVisitorInfo::InviteCount(QString value) { m_texts.m_inviteCount = std::move(value); }
QString UIVisitorInfo::AcceptCount() const { return m_texts.m_acceptCount; }
void UIVisitorInfo::AcceptCount(QString value) { m_texts.m_acceptCount = std::move(value); }
QString UIVisitorInfo::DenyCount() const { return m_texts.m_denyCount; }
void UIVisitorInfo::DenyCount(QString value) { m_texts.m_denyCount = std::move(value); }
QString UIVisitorInfo::SiteId() const { return m_texts.m_siteId; }
void UIVisitorInfo::SiteId(QString value) { m_texts.m_siteId = std::move(value); }
QString UIVisitorInfo::VisitorType() const { return m_texts.m_visitorType; }
void UIVisitorInfo::VisitorType(QString value) { m_texts.m_visitorType = std::move(value); }
QString UIVisitorInfo::VisitorName() const { return m_texts.m_visitorName; }
void UIVisitorInfo::VisitorName(QString value) { m_texts.m_visitorName = std::move(value); }
QString UIVisitorInfo::Visitor_location_province() const { return m_texts.m_visitor_location_province; }
void UIVisitorInfo::Visitor_location_province(QString value) { m_texts.m_visitor_location_province = std::move(value); }
QString UIVisitorInfo::Visitor_location_city() const { return m_texts.m_visitor_location_city; }
void UIVisitorInfo::Visitor_location_city(QString value) { m_texts.m_visitor_location_city = std::move(value); }
QString UIVisitorInfo::Visitor_location_country() const { return m_texts.m_visitor_location_country; }
void UIVisitorInfo::Visitor_location_country(QString value) { m_texts.m_visitor_location_country = std::move(value); }
QString UIVisitorInfo::LastActiveUrl() const { return m_texts.m_lastActiveUrl; }
void UIVisitorInfo::LastActiveUrl(QString value) { m_texts.m_lastActiveUrl = std::move(value); }
QString UIVisitorInfo::FirstActiveUrl() const { return m_texts.m_firstActiveUrl; }
void UIVisitorInfo::FirstActiveUrl(QString value) { m_texts.m_firstActiveUrl = std::move(value); }
QString UIVisitorInfo::Ip() const { return m_texts.m_ip; }
void UIVisitorInfo::Ip(QString value) { m_texts.m_ip = std::move(value); }
QString UIVisitorInfo::Ie() const { return m_texts.m_ie; }
void UIVisitorInfo::Ie(QString value) { m_texts.m_ie = std::move(value); }
QString UIVisitorInfo::CreateTime() const { return m_texts.m_createTime; }
void UIVisitorInfo::CreateTime(QString value) { m_texts.m_createTime = std::move(value); }
QString UIVisitorInfo::LastActiveUrlTitle() const { return m_texts.m_lastActiveUrlTitle; }
void UIVisitorInfo::LastActiveUrlTitle(QString value) { m_texts.m_lastActiveUrlTitle = std::move(value); }
QString UIVisitorInfo::Resolution() const { return m_texts.m_resolution; }
void UIVisitorInfo::Resolution(QString value) { m_texts.m_resolution = std::move(value); }
QString UIVisitorInfo::Os() const { return m_texts.m_os; }
void UIVisitorInfo::Os(QString value) { m_texts.m_os = std::move(value); }
QString UIVisitorInfo::Device() const { return m_texts.m_device; }
void UIVisitorInfo::Device(QString value) { m_texts.m_device = std::move(value); }
QString UIVisitorInfo::SpreadFlag() const { return m_texts.m_spreadFlag; }
void UIVisitorInfo::SpreadFlag(QString value) { m_texts.m_spreadFlag = std::move(value); }
QString UIVisitorInfo::PromotionId() const { return m_texts.m_promotionId; }
void UIVisitorInfo::PromotionId(QString value) { m_texts.m_promotionId = std::move(value); }
QString UIVisitorInfo::PromotionName() const { return m_texts.m_promotionName; }
void UIVisitorInfo::PromotionName(QString value) { m_texts.m_promotionName = std::move(value); }
QString UIVisitorInfo::ViewPageCount() const { return m_texts.m_viewPageCount; }
void UIVisitorInfo::ViewPageCount(QString value) { m_texts.m_viewPageCount = std::move(value); }
// A text of its own, not derived from m_cardInfo: setting a card does not change it.
QString UIVisitorInfo::HasCard() const { return m_texts.m_hasCard; }
void UIVisitorInfo::HasCard(QString value) { m_texts.m_hasCard = std::move(value); }
bool UIVisitorInfo::IsHide() const { return m_isHide; }
void UIVisitorInfo::IsHide(bool value) { m_isHide = value; }
// Lent to the caller: it may be the row's own copy, which the next Refill replaces.
UICardInfo* UIVisitorInfo::CardInfo() const { return m_cardInfo; }
// Stores the pointer and nothing else: the card is not copied or taken over, and m_createdCard
// stays as it is. The caller has to keep the card alive while the row shows it.
void UIVisitorInfo::CardInfo(UICardInfo* card) { m_cardInfo = card; }

QString UIVisitorInfo::DisplayName() const
{
    // A visitor name wins, whatever the location says; it is returned unchanged.
    if (!m_texts.m_visitorName.isEmpty())
        return m_texts.m_visitorName;
    // Without a name, a word from the location and the visitor id go into the short name, worked
    // out anew on each call.
    const QString word = RecordText::LocationWord(m_texts.m_visitor_location_city,
                                                    m_texts.m_visitor_location_province,
                                                    m_texts.m_visitor_location_country);
    return UtilsHelper::GetShortNameById(word, m_texts.m_vid);
}

// Builds seven labelled lines, the last one ending in a line break too. An empty page address, for
// instance, leaves its label standing with nothing after it.
QString UIVisitorInfo::GetToolTip() const
{
    // The seven values go in with one arg() call, which replaces the markers in a single pass.
    // With chained calls, a page address containing "%3A" would be taken for marker %3 and the
    // next value put into it.
    return QStringLiteral("IP:%1\r\nIP定位：%2\r\n来访次数：%3\r\n当前页面：%4\r\n搜索引擎：%5\r\n"
                          "关键字：%6\r\n本次进入网站时间：%7\r\n")
        .arg(m_texts.m_ip, m_texts.m_localOption, m_texts.m_visitorCount, m_texts.m_lastActiveUrl,
             m_texts.m_searchEngineId, m_texts.m_keyWord,
             UtilsHelper::MSecsToDateTimeString(m_texts.m_visitorStartTime));
}
