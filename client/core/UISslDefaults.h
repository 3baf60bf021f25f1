#pragma once

#include <QObject>
#include <memory>
#include <thread>

class QSslConfiguration;

// The process's TLS defaults: peers verified, secure protocols only. Loading
// the TLS library and its cipher lists for them takes 15–50 ms, so a worker
// thread prepares the configuration, started with the web engine's load once
// the login window has painted, and the GUI thread only sets it. Every
// request of the client goes out through a web page (made once the web engine
// is installed) or the page manager; both call WaitReady() first, which waits
// for the worker, or prepares the defaults there and then, so no request goes
// out before they hold.
class UISslDefaults : public QObject
{
    Q_OBJECT

public:
    static UISslDefaults* GetInstance();
    UISslDefaults();
    ~UISslDefaults() override;

    // Starts the worker once; S_Ready follows on this thread.
    void PrepareInBackground();
    // Returns once the defaults are set.
    void WaitReady();
    bool IsReady() const { return m_ready; }

    // The defaults to set: Qt's own with peer verification and secure
    // protocols. Loads the TLS library; null when there is none. Any thread.
    static std::unique_ptr<QSslConfiguration> Prepare();

signals:
    void S_Ready();

private:
    void R_WorkerFinished();
    void JoinWorker();
    void Apply();

    std::thread m_worker;
    bool m_started = false;
    bool m_ready = false;
    // Written by the worker before it ends; read once it has been joined.
    // Held by pointer: even an empty configuration loads the TLS library.
    std::unique_ptr<QSslConfiguration> m_config;
};
