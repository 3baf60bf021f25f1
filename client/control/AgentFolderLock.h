#pragma once

#include <QString>

#include <memory>

class QLockFile;

// An agent's data folder is used by one client at a time: two clients on it
// would each save their own copy of the agent's files over the other's. The
// lock lives as long as the client (or until another agent logs in); a lock
// left by a client that died is taken over.
class AgentFolderLock
{
public:
    AgentFolderLock();
    ~AgentFolderLock();

    enum Result
    {
        Taken,         // this client holds the agent's folder
        HeldElsewhere, // another running client holds it
        Unavailable,   // no lock can be made there (a read-only folder): logged, not refused
    };
    Result Take(const QString& userId);

    static QString LockFileName() { return QStringLiteral("client.lock"); }

private:
    QString m_userId;
    std::unique_ptr<QLockFile> m_lock;
};
