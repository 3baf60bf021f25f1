#include "UISslDefaults.h"

#include "LogHelper.h"

#include <QCoreApplication>
#include <QSslConfiguration>
#include <QSslSocket>

UISslDefaults* UISslDefaults::GetInstance()
{
    static UISslDefaults* instance = new UISslDefaults();
    return instance;
}

UISslDefaults::UISslDefaults()
    : QObject(nullptr)
{
}

UISslDefaults::~UISslDefaults()
{
    JoinWorker();
}

std::unique_ptr<QSslConfiguration> UISslDefaults::Prepare()
{
    if (!QSslSocket::supportsSsl())
        return nullptr;
    auto config = std::make_unique<QSslConfiguration>(QSslConfiguration::defaultConfiguration());
    config->setPeerVerifyMode(QSslSocket::VerifyPeer);
    config->setProtocol(QSsl::SecureProtocols);
    return config;
}

void UISslDefaults::PrepareInBackground()
{
    if (m_started)
        return;
    m_started = true;
    m_worker = std::thread([this] {
        m_config = Prepare();
        QMetaObject::invokeMethod(this, &UISslDefaults::R_WorkerFinished, Qt::QueuedConnection);
    });
    // Qt's and the TLS library's state is taken down at exit: the worker's
    // thread must be over by then, its thread-local state with it.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &UISslDefaults::JoinWorker);
}

void UISslDefaults::WaitReady()
{
    if (m_ready)
        return;
    if (m_worker.joinable()) {
        JoinWorker();
    } else if (!m_started) {
        m_started = true;
        m_config = Prepare();
    }
    Apply();
}

void UISslDefaults::R_WorkerFinished()
{
    JoinWorker();
    Apply();
}

// A join, unlike a Qt thread's wait, returns only once the thread has run
// its thread-local destructors (the TLS library frees its per-thread state
// there) and is gone.
void UISslDefaults::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void UISslDefaults::Apply()
{
    if (m_ready)
        return;
    m_ready = true;
    if (m_config)
        QSslConfiguration::setDefaultConfiguration(*m_config);
    else
        LogHelper::GetInstance()->WriteErrorLog(QStringLiteral(__FILE__), __LINE__,
                                                QStringLiteral("no TLS library: https addresses cannot be reached"));
    emit S_Ready();
}
