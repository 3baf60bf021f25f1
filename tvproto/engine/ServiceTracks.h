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
    // visitors do not pile up; one who comes back first keeps his. A visitor
    // who was in a chat keeps his a while longer, for the chat's row and its
    // track page: for the latest kKeptChatDepartures such visitors.
    void VisitEnded(const QString& vid);
    // The visitor's pages, oldest first: "time", "title", "url", "keyword", "searching".
    QList<CommInfo> PagesOf(const QString& vid) const;
    void Reset();

    static constexpr int kKeptDepartures = 1000;
    static constexpr int kKeptChatDepartures = 200;

private:
    // Departed visitors of one kind in the order they left, each with the
    // number of its departure; `at` holds those still gone, by vid.
    struct Departures
    {
        QQueue<QPair<QString, quint64>> queue;
        QHash<QString, quint64> at;
    };

    ServiceTracks() = default;

    void Forget(const QString& vid);
    static bool IsCurrent(const Departures& kind, const QPair<QString, quint64>& departure);
    void Departed(Departures* kind, int kept, const QString& vid);

    void Add(const QString& vid, const QString& staticId, const CommInfo& page, const QString& epochMs = QString());

    QHash<QString, QList<CommInfo>> m_pages; // by vid
    QSet<QString> m_chatted;                  // vids seen in a chat
    Departures m_departed;                    // never in a chat
    Departures m_chatDeparted;                // were in a chat
    quint64 m_departures = 0;
};
