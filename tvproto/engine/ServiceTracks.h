#pragma once

#include "CommInfo.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QSet>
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
    // The visitor left the sites: the visit's end follows the last page. A
    // visitor who never was in a chat shows nowhere once gone: his pages are
    // kept for the latest kKeptDepartures such visitors only, so a shift's
    // visitors do not pile up; one who comes back first keeps his.
    void VisitEnded(const QString& vid);
    // The visitor's pages, oldest first: "time", "title", "url", "keyword", "searching".
    QList<CommInfo> PagesOf(const QString& vid) const;
    void Reset();

    static constexpr int kKeptDepartures = 1000;

private:
    ServiceTracks() = default;

    void Forget(const QString& vid);
    bool IsCurrent(const QPair<QString, quint64>& departure) const;

    void Add(const QString& vid, const QString& staticId, const CommInfo& page, const QString& epochMs = QString());

    QHash<QString, QList<CommInfo>> m_pages; // by vid
    QSet<QString> m_chatted;                  // vids seen in a chat
    // Departed visitors in the order they left, each with the number of its
    // departure; m_departedAt holds those still gone, by vid.
    QQueue<QPair<QString, quint64>> m_departed;
    QHash<QString, quint64> m_departedAt;
    quint64 m_departures = 0;
};
