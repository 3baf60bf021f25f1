#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class DispathThread;
class QTimer;
class ToviraWebBrowser;

// The web-page window program's framework: reads the client's requests from
// standard input, shows their pages in the one window, and tells the
// supervisor that the program is alive.
class GFramework : public QObject
{
    Q_OBJECT
public:
    // Default keep-alive period; the environment variable
    // TV_WEB_KEEPALIVE_MS may shorten it (tests do).
    static constexpr int kKeepAliveMs = 15000;

    static GFramework* GetInstance();

    // Tests make their own framework; the program uses GetInstance.
    GFramework();
    ~GFramework() override;

    void Start();
    void StartKeepAliveTimer();
    static int KeepAliveInterval();

    void DispatchCommand(const QString& sender, const QString& xml);
    static QString GetMessageKind(const QString& xml);
    void OpenPage(const QString& xml);

    // The text with the values of credentials in addresses masked, for logs.
    static QString MaskSecrets(const QString& text);

    ToviraWebBrowser* Window() const { return m_window; }

public slots:
    void R_OnReceiveCmdTask(QString cmd);
    void SubKeepAlive();

private:
    static bool IsOwnEndpoint(const QString& receiver);

    DispathThread* m_dispatchThread = nullptr;
    QTimer* m_keepAliveTimer = nullptr;
    ToviraWebBrowser* m_window = nullptr;
};
