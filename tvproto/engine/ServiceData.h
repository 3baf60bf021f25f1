#pragma once

#include "CommInfo.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

// Where the service answers the company's web addresses in the demo: the
// scenario's "webService" block.
struct ServiceWebSettings
{
    // "host:port" of the addresses the stand-in answers; empty: it answers none.
    QString listen;
    // Path of the client API ("clientApiURL").
    QString clientApiPath;
    // Folder of the service's history, track and colleague-monitor pages.
    QString clientPagePath;
    // Path of each page of the service -> the name of its kind.
    QMap<QString, QString> pages;
    // Value of a page address's "url" -> the name of that part of the page.
    QMap<QString, QString> pageParts;
};

// What the service knows about visitors beyond the live events: their
// cards, the messages of their earlier chats and the pages they viewed
// before, each keyed by the visitor's static id; and what the search engine
// tells of the visitors who came from it, by the engine's visitor id.
struct ServiceData
{
    // Reads "webService", "cards", "visitorHistory", "visitorTracks" and
    // "bcpInfo" of the scenario's root; what is missing stays empty.
    static ServiceData Parse(const QJsonObject& root);

    ServiceWebSettings web;
    QMap<QString, CommInfo> cards;
    QMap<QString, QList<CommInfo>> history;
    QMap<QString, QList<CommInfo>> tracks;
    // The engine's information on a visitor (the members of the answer's
    // "client"), by the engine's visitor id ("xst" of his chat).
    QMap<QString, QJsonObject> bcp;
};
