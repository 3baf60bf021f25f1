#pragma once

#include "CommInfo.h"

#include <QHash>
#include <QList>
#include <QString>

struct ServiceData;

// The pages each visitor viewed, as the service tracks them: the scenario's
// earlier pages of the visitor, then every page the visitor is seen on. They
// go into the data library's track store, where the client finds the visitor's
// current track, and they are what the service's track page lists. Runs on the
// engine's thread only.
class ServiceTracks
{
public:
    static ServiceTracks* GetInstance();

    // The visitor (a visitor's or a chat's attributes) is on the page of its
    // "chatUrl": the earlier pages first, the first time the visitor is seen,
    // then that page unless the visitor is on it already.
    void VisitorOnPage(const CommInfo& data, const ServiceData& service);
    // The visitor left the sites: the visit's end follows the last page.
    void VisitEnded(const QString& vid);
    // The visitor's pages, oldest first: "time", "title", "url", "keyword", "searching".
    QList<CommInfo> PagesOf(const QString& vid) const;
    void Reset();

private:
    ServiceTracks() = default;

    void Add(const QString& vid, const QString& staticId, const CommInfo& page, const QString& epochMs = QString());

    QHash<QString, QList<CommInfo>> m_pages; // by vid
};
