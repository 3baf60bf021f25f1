/*
 * Holds one page view of a visitor's track as seventeen texts and one flag. Even the times and ids
 * are kept as text, so a reader has to convert them before calculating or sorting by value. Getter
 * and setter share a name and are told apart by the argument. Setters store without checks and
 * emit no signal, so a view has to be refreshed by the code that changes an entry.
 */
#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// One entry of a visitor's page track: a page viewed and how the visitor got
// there. An entry with IsEndBrowser set marks the end of the visit.
class TVDATA_EXPORT UITrackInfo : public QObject
{
    Q_OBJECT

public:
    UITrackInfo();
    // QObject cannot be copied, so this starts a new QObject and copies the fields alone.
    UITrackInfo(const UITrackInfo& other);
    explicit UITrackInfo(const UITrackInfo* other); // null gives a default record
    ~UITrackInfo() override;

    // Returns the text as it was stored; its format is not checked here.
    QString ActiveTime() const { return m_activeTime; }
    // Taken by value and moved in: a temporary is taken over without copying its characters.
    void ActiveTime(QString value) { m_activeTime = std::move(value); }
    QString CompanyId() const { return m_companyId; }
    void CompanyId(QString value) { m_companyId = std::move(value); }
    QString CreateTime() const { return m_createTime; }
    void CreateTime(QString value) { m_createTime = std::move(value); }
    QString HtmlName() const { return m_htmlName; }
    void HtmlName(QString value) { m_htmlName = std::move(value); }
    QString Id() const { return m_id; }
    void Id(QString value) { m_id = std::move(value); }
    QString KeyWord() const { return m_keyWord; }
    void KeyWord(QString value) { m_keyWord = std::move(value); }
    QString PromotionId() const { return m_promotionId; }
    void PromotionId(QString value) { m_promotionId = std::move(value); }
    QString PromotionName() const { return m_promotionName; }
    void PromotionName(QString value) { m_promotionName = std::move(value); }
    QString Refer() const { return m_refer; }
    void Refer(QString value) { m_refer = std::move(value); }
    QString SearchEngineId() const { return m_searchEngineId; }
    void SearchEngineId(QString value) { m_searchEngineId = std::move(value); }
    QString Searching() const { return m_searching; }
    void Searching(QString value) { m_searching = std::move(value); }
    QString SiteId() const { return m_siteId; }
    void SiteId(QString value) { m_siteId = std::move(value); }
    // A text and not a bool; an unset one is empty.
    QString SpreadFlag() const { return m_spreadFlag; }
    void SpreadFlag(QString value) { m_spreadFlag = std::move(value); }
    QString Url() const { return m_url; }
    void Url(QString value) { m_url = std::move(value); }
    QString StaticId() const { return m_staticId; }
    void StaticId(QString value) { m_staticId = std::move(value); }
    QString ViewerId() const { return m_viewerId; }
    void ViewerId(QString value) { m_viewerId = std::move(value); }
    // Stored apart from HtmlName; neither getter falls back to the other.
    QString HtmlAlias() const { return m_htmlAlias; }
    void HtmlAlias(QString value) { m_htmlAlias = std::move(value); }
    // Has to be set explicitly; the texts have no influence on it.
    bool IsEndBrowser() const { return m_isEndBrowser; }
    void IsEndBrowser(bool value) { m_isEndBrowser = value; }

private:
    void CopyFields(const UITrackInfo& other);

    QString m_activeTime;
    QString m_companyId;
    QString m_createTime;
    QString m_htmlName;
    QString m_id;
    QString m_keyWord;
    QString m_promotionId;
    QString m_promotionName;
    QString m_refer;
    QString m_searchEngineId;
    QString m_searching;
    QString m_siteId;
    QString m_spreadFlag;
    QString m_url;
    QString m_staticId;
    QString m_viewerId;
    QString m_htmlAlias;
    // An entry is an ordinary page view unless this is set.
    bool m_isEndBrowser = false;
};
