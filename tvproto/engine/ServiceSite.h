#pragma once

#include "PageServer.h"
#include "Scenario.h"

#include <QObject>
#include <QString>

// The service's web side in the demo, played by the stand-in on the
// scenario's loopback address: the company's client API, the service's
// history, track and colleague-monitor pages, and a small page of its own
// for every page address of the company (console, CRM, records, reports).
// When the scenario's port is taken (another demo, a second client) it
// listens on a free port, and the addresses the agent gets point there.
class ServiceSite : public QObject
{
    Q_OBJECT
public:
    static ServiceSite* GetInstance();

    // Serves what the settings name, in place of what was served before;
    // without a "listen" address nothing is served.
    void Start(const ServiceWebSettings& settings);
    void Stop();
    bool IsServing() const;
    quint16 Port() const;

    // An address as the service hands it to the agent: one on the
    // scenario's listen address points at the port actually served.
    QString Served(const QString& address) const;
    // The account with its company addresses served so.
    ScenarioAccount Served(const ScenarioAccount& account) const;

    // The answer to one request (public for the tests).
    PageServer::Response Handle(const PageServer::Request& request) const;

    // Where the service's page files are read from.
    static QString PageFolder();

private:
    ServiceSite() = default;

    PageServer::Response ClientApi(const PageServer::Request& request) const;
    PageServer::Response ClientPage(const QString& file) const;
    PageServer::Response NamedPage(const QString& kind, const QUrlQuery& query) const;
    static PageServer::Response NotFound();
    // Pages loaded from the client's own files ask the API across origins.
    static void AllowPageOrigin(const PageServer::Request& request, PageServer::Response* response);

    ServiceWebSettings m_settings;
    QString m_listenHost;
    quint16 m_listenPort = 0;
    PageServer* m_server = nullptr;
};
