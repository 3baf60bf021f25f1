/*
 * Keeps the given server addresses in the order they came and makes each host known to
 * ServiceHosts as well.
 */
#include "ServiceAddressManager.h"

#include "engine/ServiceHosts.h"

ServiceAddressManager* ServiceAddressManager::GetInstance()
{
    static ServiceAddressManager* instance = new ServiceAddressManager();
    return instance;
}

ServiceAddressManager::~ServiceAddressManager()
{
    qDeleteAll(m_addresses);
}

void ServiceAddressManager::AddAddressInfo(const QString& server, const QString& port, bool flag)
{
    auto* address = new S_ADDRESSINFO();
    address->host = server;
    address->port = port;
    address->flag = flag;
    // Duplicates are not filtered, and the first entry stays the one in use: after a:1 and then
    // b:2, GetAddressInfo still returns a:1.
    m_addresses.append(address);
    ServiceHosts::GetInstance()->AddHost(server);
}

S_ADDRESSINFO* ServiceAddressManager::GetAddressInfo()
{
    return m_addresses.isEmpty() ? nullptr : m_addresses.first();
}

