#pragma once

#include "TvdataGlobal.h"

#include <QMetaType>
#include <QObject>
#include <QString>

// A visitor's card: contact details, tags, ten custom columns, bookkeeping and
// the first-visit facts of the chat in which it is filled.
//
// The first-visit setters keep the first non-empty value they are given, so a
// caller can offer values from several sources in order of preference and the
// first source that has one wins. Copied only by construction.
class TVDATA_EXPORT UICardInfo : public QObject
{
public:
    UICardInfo();
    UICardInfo(const UICardInfo& other);
    UICardInfo& operator=(const UICardInfo&) = delete;
    ~UICardInfo() override;

    QString Id() const;
    void Id(QString value);
    QString VisitorStaticId() const;
    void VisitorStaticId(QString value);
    QString Name() const;
    void Name(QString value);
    QString CompanyName() const;
    void CompanyName(QString value);
    QString Area() const;
    void Area(QString value);
    QString Qq() const;
    void Qq(QString value);
    QString Mobile() const;
    void Mobile(QString value);
    QString Msn() const;
    void Msn(QString value);
    QString Note() const;
    void Note(QString value);
    QString Tel() const;
    void Tel(QString value);
    QString Sex() const;
    void Sex(QString value);
    QString Email() const;
    void Email(QString value);
    QString Tag() const;
    void Tag(QString value);
    QString ExtColumn1() const;
    void ExtColumn1(QString value);
    QString ExtColumn10() const;
    void ExtColumn10(QString value);
    QString ExtColumn2() const;
    void ExtColumn2(QString value);
    QString ExtColumn3() const;
    void ExtColumn3(QString value);
    QString ExtColumn4() const;
    void ExtColumn4(QString value);
    QString ExtColumn5() const;
    void ExtColumn5(QString value);
    QString ExtColumn6() const;
    void ExtColumn6(QString value);
    QString ExtColumn7() const;
    void ExtColumn7(QString value);
    QString ExtColumn8() const;
    void ExtColumn8(QString value);
    QString ExtColumn9() const;
    void ExtColumn9(QString value);
    QString CompanyId() const;
    void CompanyId(QString value);
    QString KeyWord() const;
    void KeyWord(QString value); // first value
    QString ChatURL() const;
    void ChatURL(QString value); // first value
    QString FirstURL() const;
    void FirstURL(QString value); // first value
    QString Refer() const;
    void Refer(QString value); // first value
    QString ChatId() const;
    void ChatId(QString value);
    QString VisitorLocationCountry() const;
    void VisitorLocationCountry(QString value); // first value
    QString VisitorLocationProvince() const;
    void VisitorLocationProvince(QString value); // first value
    QString VisitorLocationCity() const;
    void VisitorLocationCity(QString value); // first value
    QString SiteId() const;
    void SiteId(QString value); // first value
    QString ChatType() const;
    void ChatType(QString value); // first value
    QString PromotionId() const;
    void PromotionId(QString value); // first value
    QString CreateTime() const;
    void CreateTime(QString value);
    QString CreateUserId() const;
    void CreateUserId(QString value);
    QString EditTime() const;
    void EditTime(QString value);
    QString EditUserId() const;
    void EditUserId(QString value);
    QString SpreadFlag() const;
    void SpreadFlag(QString value); // first value
    QString ReseveKey() const;
    void ReseveKey(QString value);
    QString SearchEngine() const;
    void SearchEngine(QString value); // first value
    QString SearchHost() const;
    void SearchHost(QString value); // first value
    QString UserId() const;
    void UserId(QString value);
    QString Url() const;
    void Url(QString value);
    QString RepName() const;
    void RepName(QString value);

    // The card-save form: "key=value&" pairs in a fixed order, every value
    // percent-encoded, the last pair without "&".
    QString ToString() const;
    // UTF-8 percent-encoding; only letters, digits and "-._~" stay as they are.
    QString UrlEncode(QString value) const;

    // Field by key, keys compared without regard to case. Unknown keys read as
    // an empty text and are ignored when set.
    QString GetValueByKey(QString key) const;
    void SetValueByKey(QString key, QString value);

private:
    static void SetFirstValue(QString& field, QString& value);

    struct Fields
    {
        QString m_id;
        QString m_visitorStaticId;
        QString m_name;
        QString m_companyName;
        QString m_area;
        QString m_qq;
        QString m_mobile;
        QString m_msn;
        QString m_note;
        QString m_tel;
        QString m_sex;
        QString m_email;
        QString m_tag;
        QString m_extColumn1;
        QString m_extColumn10;
        QString m_extColumn2;
        QString m_extColumn3;
        QString m_extColumn4;
        QString m_extColumn5;
        QString m_extColumn6;
        QString m_extColumn7;
        QString m_extColumn8;
        QString m_extColumn9;
        QString m_companyId;
        QString m_keyWord;
        QString m_chatURL;
        QString m_firstURL;
        QString m_refer;
        QString m_chatId;
        QString m_visitorLocationCountry;
        QString m_visitorLocationProvince;
        QString m_visitorLocationCity;
        QString m_siteId;
        QString m_chatType;
        QString m_promotionId;
        QString m_createTime;
        QString m_createUserId;
        QString m_editTime;
        QString m_editUserId;
        QString m_spreadFlag;
        QString m_reseveKey;
        QString m_searchEngine;
        QString m_searchHost;
        QString m_userId;
        QString m_url;
        QString m_repName;
    };
    Fields m_fields;
};

Q_DECLARE_METATYPE(UICardInfo)
