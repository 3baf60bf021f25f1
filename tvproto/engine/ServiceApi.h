#pragma once

#include <QByteArray>
#include <QUrlQuery>

struct ServiceData;
class Scenario;

// The company's client API as the service answers it: the lists that the
// history, track and colleague-monitor pages ask for, from the scenario and
// from what the service has played since the login.
class ServiceApi
{
public:
    enum Outcome
    {
        Answered,
        UnknownCommand,
    };

    // The answer to one request ("cmd" and its parameters) as JSON text
    // {"code":"200","list":[...]}; UnknownCommand for a command it does not know.
    static Outcome Answer(const Scenario& scenario, const QUrlQuery& query, QByteArray* json);

    // The commands whose page the service serves at the API's address.
    static QString PageOfCommand(const QString& command);

private:
    static QByteArray VisitorRecords(const Scenario& scenario, const QUrlQuery& query);
    static QByteArray VisitorTrack(const Scenario& scenario, const QUrlQuery& query);
    static QByteArray CustomerMonitor(const Scenario& scenario);
};
