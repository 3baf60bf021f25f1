#pragma once

#include "DataEnums.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

#include <QMetaType>
#include <QObject>
#include <QString>

class UICardInfo;

// One row of the list of visitors who are on the company's sites now.
//
// The row points to a card without owning it: the card setter stores the
// pointer it is given and never frees one. A copy gets a card of its own,
// copied from the source row's card, and frees that one card when it dies.
// Copied only by construction.
class TVDATA_EXPORT UIVisitorInfo : public QObject
{
    Q_OBJECT

public:
    UIVisitorInfo();
    UIVisitorInfo(const UIVisitorInfo& other);
    // A null pointer gives a default row.
    explicit UIVisitorInfo(const UIVisitorInfo* other);
    UIVisitorInfo& operator=(const UIVisitorInfo&) = delete;
    ~UIVisitorInfo() override;

    EVISITORSTATUS VisitorStatus() const;
    void VisitorStatus(EVISITORSTATUS value);
    QString Vid() const;
    void Vid(QString value);
    QString StaticId() const;
    void StaticId(QString value);
    QString VisitorStartTime() const;
    void VisitorStartTime(QString value);
    QString LocalOption() const;
    void LocalOption(QString value);
    QString ChatUrl() const;
    void ChatUrl(QString value);
    QString UrlAlias() const;
    void UrlAlias(QString value);
    QString UrlTitle() const;
    void UrlTitle(QString value);
    QString UrlRefer() const;
    void UrlRefer(QString value);
    QString SearchEngineId() const;
    void SearchEngineId(QString value);
    QString SearchEngineName() const;
    void SearchEngineName(QString value);
    QString KeyWord() const;
    void KeyWord(QString value);
    QString CustomerId() const;
    void CustomerId(QString value);
    QString CustomerName() const;
    void CustomerName(QString value);
    QString VisitorCount() const;
    void VisitorCount(QString value);
    QString InviteCount() const;
    void InviteCount(QString value);
    QString AcceptCount() const;
    void AcceptCount(QString value);
    QString DenyCount() const;
    void DenyCount(QString value);
    QString SiteId() const;
    void SiteId(QString value);
    QString VisitorType() const;
    void VisitorType(QString value);
    QString VisitorName() const;
    void VisitorName(QString value);
    QString Visitor_location_province() const;
    void Visitor_location_province(QString value);
    QString Visitor_location_city() const;
    void Visitor_location_city(QString value);
    QString Visitor_location_country() const;
    void Visitor_location_country(QString value);
    QString LastActiveUrl() const;
    void LastActiveUrl(QString value);
    QString FirstActiveUrl() const;
    void FirstActiveUrl(QString value);
    QString Ip() const;
    void Ip(QString value);
    QString Ie() const;
    void Ie(QString value);
    QString CreateTime() const;
    void CreateTime(QString value);
    QString LastActiveUrlTitle() const;
    void LastActiveUrlTitle(QString value);
    QString Resolution() const;
    void Resolution(QString value);
    QString Os() const;
    void Os(QString value);
    QString Device() const;
    void Device(QString value);
    QString SpreadFlag() const;
    void SpreadFlag(QString value);
    QString PromotionId() const;
    void PromotionId(QString value);
    QString PromotionName() const;
    void PromotionName(QString value);
    QString ViewPageCount() const;
    void ViewPageCount(QString value);
    QString HasCard() const;
    void HasCard(QString value);
    bool IsHide() const;
    void IsHide(bool value);
    UICardInfo* CardInfo() const;
    // Stores the pointer as given; the card held before is left alone.
    void CardInfo(UICardInfo* card);

    // Every field equal and neither row came with a card of its own, so one
    // can stand for the other.
    bool SameRowAs(const UIVisitorInfo& other) const;
    // Becomes what a copy of other made by the copy constructor would be; the
    // card it made for itself is freed, a card it was given is left alone.
    void Refill(const UIVisitorInfo& other);
    // Asks the processor to fetch the row's texts ahead of a comparison.
    void Prefetch() const;

    // The visitor's name, else location word plus a short form of Vid.
    QString DisplayName() const;
    QString GetToolTip() const;

private:
    void CopyFrom(const UIVisitorInfo& other);

    struct Texts
    {
        QString m_vid;
        QString m_staticId;
        QString m_visitorStartTime;
        QString m_localOption;
        QString m_chatUrl;
        QString m_urlAlias;
        QString m_urlTitle;
        QString m_urlRefer;
        QString m_searchEngineId;
        QString m_searchEngineName;
        QString m_keyWord;
        QString m_customerId;
        QString m_customerName;
        QString m_visitorCount;
        QString m_inviteCount;
        QString m_acceptCount;
        QString m_denyCount;
        QString m_siteId;
        QString m_visitorType;
        QString m_visitorName;
        QString m_visitor_location_province;
        QString m_visitor_location_city;
        QString m_visitor_location_country;
        QString m_lastActiveUrl;
        QString m_firstActiveUrl;
        QString m_ip;
        QString m_ie;
        QString m_createTime;
        QString m_lastActiveUrlTitle;
        QString m_resolution;
        QString m_os;
        QString m_device;
        QString m_spreadFlag;
        QString m_promotionId;
        QString m_promotionName;
        QString m_viewPageCount;
        QString m_hasCard;

        bool operator==(const Texts& other) const;
    };
    EVISITORSTATUS m_visitorStatus = E_VISITOR_STATUS_NONE;
    Texts m_texts;
    bool m_isHide = false;
    UICardInfo* m_cardInfo = nullptr;
    // The card that a copy made for itself; freed with the row.
    RecordOwnership::Owned<UICardInfo> m_createdCard;
};

Q_DECLARE_METATYPE(UIVisitorInfo)
