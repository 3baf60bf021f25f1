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
    , m_otherInfos(other.m_otherInfos ? new CommInfo(*other.m_otherInfos) : nullptr)
    , m_cardInfo(other.m_cardInfo ? new UICardInfo(*other.m_cardInfo) : nullptr)
{
}

UIChatUserInfo::~UIChatUserInfo()
{
    delete m_otherInfos;
    delete m_cardInfo;
}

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
    if (other.m_otherInfos) {
        OtherInfos(*other.m_otherInfos);
    } else {
        delete m_otherInfos;
        m_otherInfos = nullptr;
    }
    CardInfo(other.m_cardInfo);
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
    return m_otherInfos;
}

void UIChatUserInfo::OtherInfos(const CommInfo& infos)
{
    // Copy before freeing: the argument may be our own map.
    CommInfo* copy = new CommInfo(infos);
    delete m_otherInfos;
    m_otherInfos = copy;
}

UICardInfo* UIChatUserInfo::CardInfo() const
{
    return m_cardInfo;
}

void UIChatUserInfo::CardInfo(UICardInfo* card)
{
    // Copy before freeing: the argument may be our own card.
    UICardInfo* copy = card ? new UICardInfo(*card) : nullptr;
    delete m_cardInfo;
    m_cardInfo = copy;
}

QString UIChatUserInfo::OtherInfoValue(const QString& key) const
{
    return m_otherInfos ? m_otherInfos->GetValueByKey(key) : QString();
}

QString UIChatUserInfo::GetDisplayName() const
{
    if (m_userType != E_USER_VISITOR)
        return m_userId;
    if (m_cardInfo && !m_cardInfo->Name().isEmpty())
        return m_cardInfo->Name();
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
