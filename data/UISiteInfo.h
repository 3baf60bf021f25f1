/*
 * Holds the id and name of a site; a record is duplicated through a pointer.
 */
#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// One site of the agent's company.
class TVDATA_EXPORT UISiteInfo : public QObject
{
    Q_OBJECT

public:
    UISiteInfo();
    // Copies the fields; other stays the caller's.
    explicit UISiteInfo(const UISiteInfo* other); // null gives a default record
    // Rules out copies by value, such as a by-value function argument.
    UISiteInfo(const UISiteInfo& other) = delete;
    ~UISiteInfo() override;

    QString SiteId() const { return m_siteId; }
    void SiteId(QString value) { m_siteId = std::move(value); }
    QString Name() const { return m_name; }
    void Name(QString value) { m_name = std::move(value); }

private:
    QString m_siteId;
    QString m_name;
};
