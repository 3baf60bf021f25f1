#pragma once

#include "TvprotoGlobal.h"

#include <QList>
#include <QString>

// A server address: host first, then port.
struct TVPROTO_EXPORT S_ADDRESSINFO
{
    QString host;
    QString port;
    bool flag = false;
};

// The server addresses the client was given on its command line.
class TVPROTO_EXPORT ServiceAddressManager
{
public:
    static ServiceAddressManager* GetInstance();

    void AddAddressInfo(const QString& server, const QString& port, bool flag);
    // The first registered address, or null when none was registered. The
    // record stays the manager's.
    S_ADDRESSINFO* GetAddressInfo();

private:
    friend class TvprotoTesting;

    ServiceAddressManager() = default;
    ~ServiceAddressManager();

    QList<S_ADDRESSINFO*> m_addresses;
};
