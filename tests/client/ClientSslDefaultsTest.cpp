#include "UINetworkAccessManager.h"
#include "UISslDefaults.h"
#include "UIWebEngineLoader.h"

#include "TvTestTime.h"

#include <QDir>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A certificate for 127.0.0.1 that no system trusts, and its key.
const char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBkTCCATagAwIBAgIUMzo3ehDd6dqm7nj/OYXkSRtBgXwwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNTEzNTkxNVoYDzIxMjYxMTIx
MTM1OTE1WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATIsyOuypL4hf7PP0D5E/aRSsd5P5+aJeiy1PDBfGj91meX1RtgV5Tl
o29DVCdIo+/rsqo2GQEO+MyfpJaYs7LTo2QwYjAdBgNVHQ4EFgQUhT9fW93qIJNH
n2ijCeNQjUO0CUcwHwYDVR0jBBgwFoAUhT9fW93qIJNHn2ijCeNQjUO0CUcwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0kAMEYC
IQDcQinrS/Y33qUJ/y3rT/FG4V1liv2qrrRInfdUCs+XSgIhAMCcNxfdeUO9OJQD
lqmPFDOIjMTuG3t2orgJeU9dMAi5
-----END CERTIFICATE-----
)";
const char kKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgrV4K+hCV0UtKtVwy
eO7oDNORhVmB0YN6tMuC0A1MhoihRANCAATIsyOuypL4hf7PP0D5E/aRSsd5P5+a
Jeiy1PDBfGj91meX1RtgV5Tlo29DVCdIo+/rsqo2GQEO+MyfpJaYs7LT
-----END PRIVATE KEY-----
)";

QSslCertificate Certificate()
{
    return QSslCertificate(QByteArray(kCertificate), QSsl::Pem);
}

// Answers every request over TLS with "ok"; counts the requests it read.
class TlsServer : public QTcpServer
{
public:
    int m_served = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(Certificate());
        socket->setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec));
        // The server asks nothing of the client.
        socket->setPeerVerifyMode(QSslSocket::QueryPeer);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            ++m_served;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            socket->disconnectFromHost();
        });
        socket->startServerEncryption();
    }
};

struct TrustCase
{
    const char* name;
    bool trustServer;
};

// A request asked for while the defaults are still being prepared waits for
// them and is answered; it reaches a server only when the server's
// certificate is trusted.
TEST(ClientSslDefaults, AnEarlyRequestWaitsForTheDefaultsAndVerifiesThePeer)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    const TrustCase cases[] = {{"unknown certificate", false}, {"trusted certificate", true}};
    UISslDefaults* defaults = UISslDefaults::GetInstance();
    QSignalSpy ready(defaults, &UISslDefaults::S_Ready);
    defaults->PrepareInBackground();
    for (const TrustCase& c : cases) {
        SCOPED_TRACE(c.name);
        TlsServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        UINetworkAccessManager manager;
        QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort())));
        if (c.trustServer) {
            QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
            trusting.addCaCertificate(Certificate());
            request.setSslConfiguration(trusting);
        }
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        EXPECT_TRUE(defaults->IsReady());
        EXPECT_EQ(QSslConfiguration::defaultConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
        EXPECT_EQ(QSslConfiguration::defaultConfiguration().protocol(), QSsl::SecureProtocols);
        QList<QSslError> errors;
        QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(),
                         [&errors](const QList<QSslError>& found) { errors += found; });
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        ASSERT_TRUE(finished.wait(TvTestTime::Scaled(10000)));
        if (c.trustServer) {
            EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
            EXPECT_EQ(reply->readAll(), QByteArray("ok"));
            EXPECT_EQ(server.m_served, 1);
            EXPECT_TRUE(errors.isEmpty());
        } else {
            EXPECT_EQ(reply->error(), QNetworkReply::SslHandshakeFailedError);
            EXPECT_EQ(server.m_served, 0);
            bool selfSigned = false;
            for (const QSslError& error : errors)
                selfSigned = selfSigned || error.error() == QSslError::SelfSignedCertificate;
            EXPECT_TRUE(selfSigned);
        }
    }
    // Set once, on this thread.
    EXPECT_EQ(ready.size(), 1);
}

// Alone, the worker's end sets the defaults on the thread that started it.
TEST(ClientSslDefaults, TheWorkersConfigurationIsSetOnTheStartingThread)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    UISslDefaults* defaults = UISslDefaults::GetInstance();
    QSignalSpy ready(defaults, &UISslDefaults::S_Ready);
    defaults->PrepareInBackground();
    EXPECT_FALSE(defaults->IsReady());
    ASSERT_TRUE(ready.wait(TvTestTime::Scaled(10000)));
    EXPECT_TRUE(defaults->IsReady());
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
    defaults->PrepareInBackground();
    defaults->WaitReady();
    EXPECT_EQ(ready.size(), 1);
}

// The web engine, whose pages make requests of their own, is installed only
// once the defaults hold, even when nothing started them.
TEST(ClientSslDefaults, TheWebEngineIsInstalledWithTheDefaultsSet)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    UIWebEngineLoader loader(qEnvironmentVariable("TV_BIN_DIR") + QStringLiteral("/libTvClientWeb.so"));
    ASSERT_FALSE(UISslDefaults::GetInstance()->IsReady());
    ASSERT_NE(loader.Engine(), nullptr);
    EXPECT_TRUE(UISslDefaults::GetInstance()->IsReady());
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
}

int ThreadsOfThisProcess()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Once the defaults are ready the worker's thread is gone, its thread-local
// TLS state freed with it: the process may end at once (a quit from the
// login window), and the TLS library's cleanup at exit must not race a
// thread still taking its own state down.
TEST(ClientSslDefaults, TheWorkersThreadHasEndedOnceTheDefaultsAreReady)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    {
        UISslDefaults warmUp;
        warmUp.WaitReady();
    }
    const int threads = ThreadsOfThisProcess();
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        UISslDefaults defaults;
        QSignalSpy ready(&defaults, &UISslDefaults::S_Ready);
        defaults.PrepareInBackground();
        if (round % 2 == 0)
            defaults.WaitReady();
        else
            ASSERT_TRUE(ready.wait(TvTestTime::Scaled(10000)));
        ASSERT_TRUE(defaults.IsReady());
        // The join has returned; the kernel takes the joined thread out of
        // the process's task list a moment later, which a loaded machine
        // can stretch. A thread still running its own end stays there.
        EXPECT_TRUE(TvTestTime::WaitFor([&] { return ThreadsOfThisProcess() == threads; }, TvTestTime::Scaled(2000)))
            << ThreadsOfThisProcess() << " threads, " << threads << " before";
    }
}

} // namespace
