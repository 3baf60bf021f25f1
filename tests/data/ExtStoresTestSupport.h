/*
 * Gives the extension-store tests real files to read and an agent that stands in for the network.
 * A test writes its fixture files through ExtendFolder, lets the code under test talk to
 * RecordingAgent, and then compares the recorded calls with the AgentCall values it expects.
 * Nothing is sent: every override just appends its own name and arguments to one list, so the list
 * also shows the order of the calls.
 */
#pragma once

// Shared by the extension-store tests: a fixture "extend" folder and a
// protocol agent that records every call.

#include "IBaseProtocolAgent.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <ostream>

namespace ExtStoresTest {

struct AgentCall
{
    QString op;
    QStringList args;
    bool operator==(const AgentCall& other) const { return op == other.op && args == other.args; }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AgentCall. A GetInitData call with k and u prints as GetInitData(k | u).
inline void PrintTo(const AgentCall& call, std::ostream* os)
{
    *os << call.op.toStdString() << "(" << call.args.join(QStringLiteral(" | ")).toStdString() << ")";
}

class RecordingAgent : public IBaseProtocolAgent
{
public:
    void GetInitData(const QString& key, const QString& url) override { Record("GetInitData", {key, url}); }
    void PostHttpOrderExtendData(const QString& url, const QString& body, const QString& visitorId,
                                 const QString& chatId) override
    {
        Record("PostHttpOrderExtendData", {url, body, visitorId, chatId});
    }
    void PostHttpCardOrderExtendData(const QString& url, const QString& body, const QString& visitorId,
                                     const QString& staticId, const QString& chatId) override
    {
        Record("PostHttpCardOrderExtendData", {url, body, visitorId, staticId, chatId});
    }
    void PostHttpExtendData(const QString& url, const QString& body, const QString& visitorId,
                            const QString& chatId) override
    {
        Record("PostHttpExtendData", {url, body, visitorId, chatId});
    }
    // The third argument is recorded like the rest, so an expected call lists seven strings in
    // parameter order.
    void PostHttpsData(const QString& url, const QString& body, const QString& unused, const QString& visitorId,
                       const QString& chatId, const QString& userName, const QString& password) override
    {
        Record("PostHttpsData", {url, body, unused, visitorId, chatId, userName, password});
    }
    void PostHttpChatExtendData(const QString& url, const QString& body, const QString& first,
                                const QString& chatId) override
    {
        Record("PostHttpChatExtendData", {url, body, first, chatId});
    }
    void PostHttpCardInfoExtendData(const QString& url, const QString& body, const QString& visitorId,
                                    const QString& chatId) override
    {
        Record("PostHttpCardInfoExtendData", {url, body, visitorId, chatId});
    }

    QVector<AgentCall> calls;

private:
    // The name is read as Latin-1, which suits the ASCII literals passed above.
    void Record(const char* op, const QStringList& args) { calls.append({QLatin1String(op), args}); }
};

// A temporary "extend" folder the test fills file by file.
class ExtendFolder
{
public:
    ExtendFolder() { QDir(m_dir.path()).mkpath(QStringLiteral("extend")); }
    QString Path() const { return m_dir.path() + QStringLiteral("/extend"); }
    QString Root() const { return m_dir.path(); }
    void Write(const QString& name, const QByteArray& content) const
    {
        TestSupport::WriteAll(Path() + QLatin1Char('/') + name, content);
    }

private:
    // Deletes the folder and its files when the fixture goes, so the paths from Path and Root are
    // good only during its lifetime.
    QTemporaryDir m_dir;
};

} // namespace ExtStoresTest
