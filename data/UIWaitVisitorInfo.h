/*
 * Declares a queue entry as a QObject with sixteen texts, each read and written through two
 * overloads that share one name. The values sit together in one private struct, which lets the
 * copying constructors take them over in a single step. Everything is kept as text, so a reader
 * that needs a number or a time must convert it.
 */
#pragma once

#include "TvdataGlobal.h"

#include <QMetaType>
#include <QObject>
#include <QString>

// One entry of the waiting queue: a visitor who asked for a chat and waits
// for an agent. Copied only by construction.
class TVDATA_EXPORT UIWaitVisitorInfo : public QObject
{
    Q_OBJECT

public:
    UIWaitVisitorInfo();
    UIWaitVisitorInfo(const UIWaitVisitorInfo& other);
    // A null pointer gives an empty entry.
    explicit UIWaitVisitorInfo(const UIWaitVisitorInfo* other);
    // QObject has no assignment either, so an existing entry is changed through its setters.
    UIWaitVisitorInfo& operator=(const UIWaitVisitorInfo&) = delete;
    ~UIWaitVisitorInfo() override;

    QString UserId() const;
    void UserId(QString value);
    QString ViewVid() const;
    void ViewVid(QString value);
    QString Visitor_location_province() const;
    void Visitor_location_province(QString value);
    QString Visitor_location_city() const;
    void Visitor_location_city(QString value);
    QString Visitor_location_country() const;
    void Visitor_location_country(QString value);
    QString GroupId() const;
    void GroupId(QString value);
    QString Visitor_ip() const;
    void Visitor_ip(QString value);
    QString Chat_type() const;
    void Chat_type(QString value);
    QString JoinQueueTime() const;
    void JoinQueueTime(QString value);
    QString ChatUrl() const;
    void ChatUrl(QString value);
    QString SiteId() const;
    void SiteId(QString value);
    QString Queue_index() const;
    void Queue_index(QString value);
    QString PromotionId() const;
    void PromotionId(QString value);
    QString KeyWord() const;
    void KeyWord(QString value);
    QString Refer() const;
    void Refer(QString value);
    QString FirstUrl() const;
    void FirstUrl(QString value);

    // Location word plus a short form of ViewVid.
    QString DisplayName() const;
    // "country province city【ip】".
    QString GetVisitorLocation() const;

private:
    // A field added here is copied by both copying constructors without a change to them; it still
    // needs its own getter and setter.
    struct Texts
    {
        QString m_userId;
        QString m_viewVid;
        QString m_visitor_location_province;
        QString m_visitor_location_city;
        QString m_visitor_location_country;
        QString m_groupId;
        QString m_visitor_ip;
        QString m_chat_type;
        QString m_joinQueueTime;
        QString m_chatUrl;
        QString m_siteId;
        QString m_queue_index;
        QString m_promotionId;
        QString m_keyWord;
        QString m_refer;
        QString m_firstUrl;
    };
    Texts m_texts;
};

// Lets a QVariant hold an entry by value, which needs the public default constructor, copy
// constructor and destructor above.
Q_DECLARE_METATYPE(UIWaitVisitorInfo)
