#include "UISslDefaults.h"

#include "LogHelper.h"

#include <QCoreApplication>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>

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
    if (m_worker)
        m_worker->wait();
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
    m_worker = QThread::create([this] { m_config = Prepare(); });
    connect(m_worker, &QThread::finished, this, &UISslDefaults::R_WorkerFinished);
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    // Qt's TLS state is taken down at exit: the worker must be over by then.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QThread* worker = m_worker;
        connect(app, &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(); });
    }
    m_worker->start();
}

void UISslDefaults::WaitReady()
{
    if (m_ready)
        return;
    if (m_worker) {
        m_worker->wait();
    } else if (!m_started) {
        m_started = true;
        m_config = Prepare();
    }
    Apply();
}

void UISslDefaults::R_WorkerFinished()
{
    Apply();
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
