#pragma once

#include "CorvaneTimings.h"
#include "ILineRelay.h"
#include "RestartBackoff.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QString>

class DisplayWatch;
class IAgent;
class QTimer;
struct ProcessXmlMessage;
class ThreadHandle;

// Corvane's core: starts the children, relays their lines, answers the
// messages addressed to "Corvane", watches the client with keep-alives and
// applies the end and restart rules.
class CVAgent : public QObject, public ILineRelay
{
    Q_OBJECT
public:
    static CVAgent* GetInstance();

    void Start();
    // Stops every child and ends Corvane's process with exit code 0.
    [[noreturn]] void RunExit(int code, bool isForce);
    void PraseProtocol(const QString& sender, const QString& text);

    static QString GetMessageKind(const QString& text);
    static QMap<QString, QString> ReadChildTexts(const QString& text);

    // The client's normal ends.
    static constexpr int kClientNormalEnd = 0;
    static constexpr int kClientNormalEndWindows = 0x40010004;
    static constexpr int kClientCannotStart = 122;
    static constexpr int kExitLogin = 125;
    // The largest text a message to Corvane itself may have: its messages
    // hold a few names and values, so anything near this is no such message.
    static constexpr int kMaxOwnMessageBytes = 64 * 1024;

public slots:
    void KeepAlive();
    void SubKeepAlive();
    void DoReceive(QString sender, QString receiver, QString body);
    void DoExit(int ncode, bool isCrash);
    void DoStartFailed();

public:
    bool PassOn(IAgent* from, const char* line, const ProcessLineFields& fields) override;

private:
    enum Endpoint { Client, PhoneHelper, Web, Crm, Console, Report, Record, EndpointCount };

    struct Holder
    {
        QString name;
        // The same name, for comparing with names read from lines.
        QLatin1String key;
        // A web-page window, which writes under the one name "webprocess".
        bool web = false;
        IAgent* agent = nullptr;
        QElapsedTimer lastStart;
        // The next start, once the gap or the pause has passed.
        QTimer* restartTimer = nullptr;
        bool startPending = false;
        // Its pause is cut short when the display answers again.
        bool waitsForDisplay = false;
        RestartBackoff backoff;
    };

    explicit CVAgent(QObject* parent = nullptr);

    bool StartDataCenterAgent();
    bool StartViVivuzOraAgent();
    bool StartReportAgent();
    bool StartCrmAgent();
    bool StartRecordAgent();
    bool StartConsoleAgent();
    bool StartWebAgent();
    void StartKeepAliveTimer();

    // Starts the endpoint's child now, or once the least gap since its last
    // start and the pause from now have passed; true when it started or is
    // due to start.
    bool StartEndpoint(Endpoint endpoint, int pauseMs = 0);
    // The pause before the ended child of the endpoint is started again, with
    // a log line when it is one.
    int PauseAfterEnd(Endpoint endpoint, int code, bool isCrash);
    bool StartEndpointNow(Endpoint endpoint);
    // A child that failed while the display does not answer starts as soon as it does.
    void AwaitDisplay(Endpoint endpoint);
    void R_DisplayBack();
    void ReleaseAgent(Endpoint endpoint);
    void RestartClient();
    int HolderOf(const IAgent* agent) const;
    // The endpoint the agent was started for, held or replaced; -1 for none.
    int EndpointOf(const IAgent* agent) const;
    // Names as QString or, for lines passed on as they stand, QLatin1String.
    template <typename Name>
    int EndpointByName(Name name) const;
    template <typename Name>
    bool SenderBelongsTo(const IAgent* agent, Name sender) const;
    // Writes the line to the receiver's child (an unknown receiver is the
    // client's); a receiver that reads slower than the sender writes holds the sender.
    void PassTo(IAgent* from, int endpoint, const char* line, int size);
    static bool IsClientName(const QString& name);
    // An end of the endpoint's child that is no fault.
    static bool IsNormalEnd(int endpoint, int code, bool isCrash);

    // A message to Corvane whose body could hold more than its messages do is
    // dropped with a log line before it is decoded; true when it was.
    bool DropOverlong(const IAgent* from, const QString& sender, qint64 bodySize);

    // The handlers get the message as read once.
    void Do_LoginInfo(const ProcessXmlMessage& message);
    void Do_LogoutInfo(const ProcessXmlMessage& message);
    void Do_Response(const ProcessXmlMessage& message);
    void Do_SettingDir(const ProcessXmlMessage& message);

    // Where the last line passed on as it stands went, by its sender agent and
    // its start up to the end of the receiver's name; forgotten whenever an agent goes.
    struct Route
    {
        const IAgent* from = nullptr;
        QByteArray names;
        int endpoint = -1;
    };

    Holder m_holders[EndpointCount];
    Route m_lastRoute;
    QTimer* m_keepAliveTimer = nullptr;
    QTimer* m_watchdogTimer = nullptr;
    DisplayWatch* m_displayWatch = nullptr;
    QString m_password;
    QString m_username;
    QString m_servers;
    QString m_port;
    int m_keepAliveCount = 1;
    ThreadHandle* m_logWorker = nullptr;
    CorvaneTimings m_timings;
};
