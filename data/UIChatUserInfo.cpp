/*
 * Stores one chat participant and works out its display name and location text. The attribute map
 * and the card sit in owning holders, and the setters store copies, so a caller's objects stay
 * independent of the participant. Both texts are computed anew on each call from the user type,
 * the card and the map, so a change to any of these shows at the next call.
 */
#include "UIChatUserInfo.h"

#include "CommInfo.h"
#include "UICardInfo.h"
#include "RecordText.h"
#include "UtilsHelper.h"

#include <utility>

UIChatUserInfo::UIChatUserInfo()
    : QObject(nullptr)
{
}

// The QObject base starts fresh without a parent, as a QObject cannot be copied. A new member has
// to be added here and in CopyFrom, or the two ways of copying will give different results.
UIChatUserInfo::UIChatUserInfo(const UIChatUserInfo& other)
    : QObject(nullptr)
    , m_autoAccept(other.m_autoAccept)
    , m_isWatcher(other.m_isWatcher)
    , m_reseveKey(other.m_reseveKey)
    , m_usePhoneMsg(other.m_usePhoneMsg)
    , m_userId(other.m_userId)
    , m_staticId(other.m_staticId)
    , m_userType(other.m_userType)
    , m_watcher(other.m_watcher)
    , m_otherInfos(other.m_otherInfos)
    , m_cardInfo(other.m_cardInfo)
{
}

// Defined here because the header only forward-declares CommInfo and UICardInfo, and destroying
// the holders needs the complete types.
UIChatUserInfo::~UIChatUserInfo() = default;

void UIChatUserInfo::CopyFrom(const UIChatUserInfo& other)
{
    if (&other == this)
        return;
    m_autoAccept = other.m_autoAccept;
    m_isWatcher = other.m_isWatcher;
    m_reseveKey = other.m_reseveKey;
    m_usePhoneMsg = other.m_usePhoneMsg;
    m_userId = other.m_userId;
    m_staticId = other.m_staticId;
    m_userType = other.m_userType;
    m_watcher = other.m_watcher;
    m_otherInfos = other.m_otherInfos;
    // A source without a card passes null, which removes the card this participant had, so no card
    // of a former visitor is left behind after a refill.
    m_cardInfo.Replace(other.m_cardInfo.get());
}

QString UIChatUserInfo::AutoAccept() const { return m_autoAccept; }
void UIChatUserInfo::AutoAccept(QString value) { m_autoAccept = std::move(value); }
bool UIChatUserInfo::IsWatcher() const { return m_isWatcher; }
void UIChatUserInfo::IsWatcher(bool value) { m_isWatcher = value; }
QString UIChatUserInfo::ReseveKey() const { return m_reseveKey; }
void UIChatUserInfo::ReseveKey(QString value) { m_reseveKey = std::move(value); }
QString UIChatUserInfo::UsePhoneMsg() const { return m_usePhoneMsg; }
void UIChatUserInfo::UsePhoneMsg(QString value) { m_usePhoneMsg = std::move(value); }
QString UIChatUserInfo::UserId() const { return m_userId; }
void UIChatUserInfo::UserId(QString value) { m_userId = std::move(value); }
QString UIChatUserInfo::StaticId() const { return m_staticId; }
void UIChatUserInfo::StaticId(QString value) { m_staticId = std::move(value); }
EUSERTYPE UIChatUserInfo::UserType() const { return m_userType; }
void UIChatUserInfo::UserType(EUSERTYPE value) { m_userType = value; }
QString UIChatUserInfo::Watcher() const { return m_watcher; }
void UIChatUserInfo::Watcher(QString value) { m_watcher = std::move(value); }

CommInfo* UIChatUserInfo::OtherInfos() const
{
    return m_otherInfos.get();
}

void UIChatUserInfo::OtherInfos(const CommInfo& infos)
{
    m_otherInfos.Assign(infos);
}

UICardInfo* UIChatUserInfo::CardInfo() const
{
    return m_cardInfo.get();
}

void UIChatUserInfo::CardInfo(UICardInfo* card)
{
    m_cardInfo.Replace(card);
}

// Covers the time before a map is set, when the holder is empty: the callers then get an empty
// text and need no null test of their own.
QString UIChatUserInfo::OtherInfoValue(const QString& key) const
{
    return m_otherInfos ? m_otherInfos->GetValueByKey(key) : QString();
}

QString UIChatUserInfo::GetDisplayName() const
{
    // The default type, E_USER_UNKNOWN, also ends here, so the type must be set to visitor before
    // a card or location can affect the name.
    if (m_userType != E_USER_VISITOR)
        return m_userId;
    // A card with an empty name is passed over, and the name is then built from the location and
    // the view id.
    if (m_cardInfo && !m_cardInfo->Name().isEmpty())
        return m_cardInfo->Name();
    // The arguments run from city to country here but from country to city in LocationText below.
    // All are strings, so the compiler will not notice a swap.
    const QString word = RecordText::LocationWord(OtherInfoValue(QStringLiteral("visitor_location_city")),
                                                    OtherInfoValue(QStringLiteral("visitor_location_province")),
                                                    OtherInfoValue(QStringLiteral("visitor_location_country")));
    return UtilsHelper::GetShortNameById(word, m_userId);
}

QString UIChatUserInfo::GetVisitorLocation() const
{
    return RecordText::LocationText(OtherInfoValue(QStringLiteral("visitor_location_country")),
                                      OtherInfoValue(QStringLiteral("visitor_location_province")),
                                      OtherInfoValue(QStringLiteral("visitor_location_city")),
                                      OtherInfoValue(QStringLiteral("ip")));
}
