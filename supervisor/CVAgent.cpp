#include "CVAgent.h"

#include "ChildPrograms.h"
#include "DisplayWatch.h"
#include "HandleData.h"
#include "IAgent.h"
#include "KillProcessHelper.h"
#include "LogHelper.h"
#include "LogMask.h"
#include "LoginHandover.h"
#include "ProcessEndpoints.h"
#include "ProcessLine.h"
#include "ProcessXmlReader.h"
#include "RequestKeepLive.h"
#include "ThreadHandle.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

#include <unistd.h>

using Corvane::LogHelper;

namespace {
// How long the end of Corvane may wait for the log worker to write what is queued.
constexpr int kLogFlushAtExitMs = 2000;

// Appends the text's UTF-8 form; ASCII text (names, Base64) without a copy of its own.
void AppendUtf8(QByteArray& line, const QString& text)
{
    const ushort* chars = text.utf16();
    const int size = text.size();
    const int at = line.size();
    line.resize(at + size);
    char* out = line.data() + at;
    ushort high = 0;
    for (int i = 0; i < size; ++i) {
        high |= chars[i];
        out[i] = static_cast<char>(chars[i]);
    }
    if (high >= 0x80) {
        line.resize(at);
        line.append(text.toUtf8());
    }
}

// The relayed line in bytes, built once at its full size.
QByteArray LineBytes(const QString& sender, const QString& receiver, const QString& body)
{
    const QLatin1String senderMark("TV: Sender:");
    const QLatin1String receiverMark(";Receiver:");
    const QLatin1String bodyMark(";Body:");
    QByteArray line;
    line.reserve(senderMark.size() + sender.size() + receiverMark.size() + receiver.size() + bodyMark.size()
                 + body.size() + 1);
    line.append(senderMark.data(), senderMark.size());
    AppendUtf8(line, sender);
    line.append(receiverMark.data(), receiverMark.size());
    AppendUtf8(line, receiver);
    line.append(bodyMark.data(), bodyMark.size());
    AppendUtf8(line, body);
    line.append(';');
    return line;
}

bool SameName(const QString& a, QLatin1String b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A name read from a line passed on as it stands: ASCII, where letter case is
// ASCII letter case.
bool SameName(QLatin1String a, QLatin1String b)
{
    if (a.size() != b.size())
        return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    const char* x = a.data();
    const char* y = b.data();
    for (int i = 0; i < a.size(); ++i) {
        if (x[i] != y[i] && lower(x[i]) != lower(y[i]))
            return false;
    }
    return true;
}

template <typename Name>
bool SameName(const Name& a, const char* b)
{
    return SameName(a, QLatin1String(b));
}

LogHelper* Log()
{
    return LogHelper::GetInstance();
}
} // namespace

CVAgent::CVAgent(QObject* parent)
    : QObject(parent)
    , m_servers(QStringLiteral("login.tovira.com"))
    , m_port(QStringLiteral("1890"))
    , m_timings(CorvaneTimings::FromEnvironment())
{
    const char* const keys[EndpointCount] = {ProcessEndpoints::kClient,     ProcessEndpoints::kPhoneHelper,
                                             ProcessEndpoints::kWeb,        ProcessEndpoints::kCrmWeb,
                                             ProcessEndpoints::kConsoleWeb, ProcessEndpoints::kReportWeb,
                                             ProcessEndpoints::kRecordWeb};
    for (int endpoint = 0; endpoint < EndpointCount; ++endpoint) {
        Holder& holder = m_holders[endpoint];
        holder.key = QLatin1String(keys[endpoint]);
        holder.name = holder.key;
        holder.web = ChildPrograms::IsWebProcess(holder.name);
        holder.backoff = RestartBackoff(m_timings);
        holder.restartTimer = new QTimer(this);
        holder.restartTimer->setSingleShot(true);
        holder.restartTimer->setTimerType(Qt::PreciseTimer);
        const auto due = static_cast<Endpoint>(endpoint);
        connect(holder.restartTimer, &QTimer::timeout, this, [this, due] {
            m_holders[due].startPending = false;
            m_holders[due].waitsForDisplay = false;
            StartEndpointNow(due);
        });
    }
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty()) {
        m_displayWatch = new DisplayWatch(display, m_timings.displayWatchMs, this);
        connect(m_displayWatch, &DisplayWatch::S_Back, this, &CVAgent::R_DisplayBack);
    }
}

CVAgent* CVAgent::GetInstance()
{
    static CVAgent* instance = new CVAgent;
    return instance;
}

void CVAgent::Start()
{
    qRegisterMetaType<HandleData>("HandleData");
    qRegisterMetaType<HandleData>("HandleData&");
    Log();
    m_logWorker = new ThreadHandle(this);
    m_logWorker->start(QThread::InheritPriority);

    StartCrmAgent();
    StartReportAgent();
    StartRecordAgent();
    StartConsoleAgent();
    StartWebAgent();
    StartViVivuzOraAgent();
    if (StartDataCenterAgent())
        StartKeepAliveTimer();
}

bool CVAgent::StartDataCenterAgent()
{
    return StartEndpoint(Client);
}

bool CVAgent::StartViVivuzOraAgent()
{
    return StartEndpoint(PhoneHelper);
}

bool CVAgent::StartReportAgent()
{
    return StartEndpoint(Report);
}

bool CVAgent::StartCrmAgent()
{
    return StartEndpoint(Crm);
}

bool CVAgent::StartRecordAgent()
{
    return StartEndpoint(Record);
}

bool CVAgent::StartConsoleAgent()
{
    return StartEndpoint(Console);
}

bool CVAgent::StartWebAgent()
{
    return StartEndpoint(Web);
}

bool CVAgent::StartEndpoint(Endpoint endpoint, int pauseMs)
{
    Holder& holder = m_holders[endpoint];
    if (holder.startPending)
        return true;
    // A child that dies at once must not be started in a tight loop.
    qint64 wait = pauseMs;
    if (holder.lastStart.isValid())
        wait = std::max<qint64>(wait, m_timings.restartGapMs - holder.lastStart.elapsed());
    if (wait > 0) {
        holder.startPending = true;
        holder.restartTimer->start(static_cast<int>(wait));
        return true;
    }
    return StartEndpointNow(endpoint);
}

bool CVAgent::StartEndpointNow(Endpoint endpoint)
{
    Holder& holder = m_holders[endpoint];
    // The client logs in again with the login values, handed over through a
    // pipe: on its command line the password would be in the process list.
    QByteArray handed;
    if (endpoint == Client && !m_username.isEmpty() && !m_password.isEmpty())
        handed = LoginHandover::Encode({m_username, m_password, m_servers, m_port});

    ReleaseAgent(endpoint);
    IAgent* agent = CreateAgent(holder.name, QStringList(), m_timings.startWaitMs, handed);
    // Counted from when the child was forked, whatever its start cost here.
    holder.lastStart.start();
    holder.agent = agent;
    if (!agent) {
        if (endpoint == Client)
            RunExit(kClientCannotStart, false);
        return false;
    }
    agent->SetLimits(m_timings.maxPendingBytes, m_timings.stallMs);
    connect(agent, &IAgent::DoExit, this, &CVAgent::DoExit);
    connect(agent, &IAgent::DoReceive, this, &CVAgent::DoReceive);
    connect(agent, &IAgent::DoStartFailed, this, &CVAgent::DoStartFailed);
    agent->SetLineRelay(this);
    // A client is watched from its own start, with the grace of Corvane's
    // own start (the first check passes), however its predecessor went: a
    // check due for a client stopped by "bizlogoff" or by the watchdog would
    // otherwise judge the new one on the old one's silence, as it starts.
    if (endpoint == Client && m_watchdogTimer) {
        m_keepAliveCount = 1;
        m_watchdogTimer->start(m_timings.checkMs);
    }
    return true;
}

void CVAgent::DoStartFailed()
{
    // As a start that failed at once: the endpoint is left without an agent,
    // and without a client the system ends.
    const int endpoint = HolderOf(qobject_cast<const IAgent*>(QObject::sender()));
    if (endpoint < 0)
        return;
    ReleaseAgent(static_cast<Endpoint>(endpoint));
    if (endpoint == Client)
        RunExit(kClientCannotStart, false);
}

void CVAgent::ReleaseAgent(Endpoint endpoint)
{
    IAgent* agent = m_holders[endpoint].agent;
    if (!agent)
        return;
    disconnect(agent, nullptr, this, nullptr);
    // Another agent may come to live at the same address.
    m_lastRoute = Route();
    agent->Stop();
    agent->deleteLater();
    m_holders[endpoint].agent = nullptr;
}

void CVAgent::RestartClient()
{
    ReleaseAgent(Client);
    StartDataCenterAgent();
}

void CVAgent::StartKeepAliveTimer()
{
    if (!m_keepAliveTimer) {
        m_keepAliveTimer = new QTimer(this);
        connect(m_keepAliveTimer, &QTimer::timeout, this, &CVAgent::KeepAlive);
    }
    m_keepAliveTimer->start(m_timings.keepAliveMs);
    if (!m_watchdogTimer) {
        m_watchdogTimer = new QTimer(this);
        connect(m_watchdogTimer, &QTimer::timeout, this, &CVAgent::SubKeepAlive);
    }
    m_watchdogTimer->start(m_timings.checkMs);
}

void CVAgent::KeepAlive()
{
    RequestKeepLive request;
    const QString body = ProcessLine::EncodeBody(request.MakeXml());
    const QByteArray line = LineBytes(QLatin1String(ProcessEndpoints::kCorvane), QLatin1String(ProcessEndpoints::kClient), body);
    if (IAgent* client = m_holders[Client].agent)
        client->Relay(line);
}

void CVAgent::SubKeepAlive()
{
    if (m_keepAliveCount != 0) {
        m_keepAliveCount = 0;
        return;
    }
    Log()->WriteLog(__FILE__, __LINE__, QStringLiteral("CVAgent::SubKeepAlive\r\n"));
    RestartClient();
}

template <typename Name>
int CVAgent::EndpointByName(Name name) const
{
    for (int endpoint = 0; endpoint < EndpointCount; ++endpoint) {
        if (SameName(name, m_holders[endpoint].key))
            return endpoint;
    }
    return -1;
}

template <typename Name>
bool CVAgent::SenderBelongsTo(const IAgent* agent, Name sender) const
{
    const int own = EndpointOf(agent);
    if (own < 0)
        return false;
    // Every web-page window writes under the one name "webprocess".
    return SameName(sender, m_holders[own].key) || (m_holders[own].web && SameName(sender, ProcessEndpoints::kWeb));
}

void CVAgent::DoReceive(QString sender, QString receiver, QString body)
{
    auto* from = qobject_cast<IAgent*>(QObject::sender());
    if (!SenderBelongsTo(from, sender)) {
        Log()->WriteErrorLog(__FILE__, __LINE__,
            QStringLiteral("CVAgent::DoReceive dropped: child %1 claims sender:%2 receiver:%3 body:\r\n%4")
                .arg(from ? from->Name() : QStringLiteral("?"), LogMask::Head(sender), LogMask::Head(receiver),
                     LogMask::BodyHead(body)));
        return;
    }
    // Relayed lines are passed on as they came; only Corvane's own messages
    // and the log need the decoded text.
    const bool toCorvane = SameName(receiver, ProcessEndpoints::kCorvane);
    if (toCorvane && DropOverlong(from, sender, body.size()))
        return;
    if (toCorvane) {
        const QString text = ProcessLine::DecodeBody(body);
        Log()->WriteLog(__FILE__, __LINE__,
            QStringLiteral("CVAgent::DoReceive\r\n sender:%1 receiver:%2 body:\r\n%3").arg(sender, receiver, text));
        PraseProtocol(sender, text);
        return;
    }
    if (Log()->IsOn()) {
        // The head of a relayed body is all the log gets, however long it is.
        Log()->WriteLog(__FILE__, __LINE__,
            QStringLiteral("CVAgent::DoReceive\r\n sender:%1 receiver:%2 body:\r\n%3")
                .arg(LogMask::Head(sender), LogMask::Head(receiver), LogMask::BodyHead(body)));
    }
    const QByteArray line = LineBytes(sender, receiver, body);
    PassTo(from, EndpointByName(receiver), line.constData(), line.size());
}

bool CVAgent::PassOn(IAgent* from, const char* line, const ProcessLineFields& fields)
{
    // Before anything makes text of its body.
    const int bodyAt = fields.receiverAt + fields.receiverSize + int(sizeof(";Body:")) - 1;
    if (SameName(QLatin1String(line + fields.receiverAt, fields.receiverSize), ProcessEndpoints::kCorvane)
        && DropOverlong(from, QLatin1String(line + fields.senderAt, std::min(fields.senderSize, 64)), fields.size - 1 - bodyAt))
        return true;
    // Corvane's own messages and forged senders want their handling: those
    // take the long way through DoReceive.
    // A child writes many lines to one receiver: its names are looked up once.
    const int namesEnd = fields.receiverAt + fields.receiverSize;
    if (m_lastRoute.from != from || m_lastRoute.names.size() != namesEnd
        || std::memcmp(m_lastRoute.names.constData(), line, size_t(namesEnd)) != 0) {
        const QLatin1String sender(line + fields.senderAt, fields.senderSize);
        const QLatin1String receiver(line + fields.receiverAt, fields.receiverSize);
        if (!SenderBelongsTo(from, sender) || SameName(receiver, ProcessEndpoints::kCorvane))
            return false;
        m_lastRoute = Route{from, QByteArray(line, namesEnd), EndpointByName(receiver)};
    }
    if (Log()->IsOn()) {
        // As DoReceive logs it, from the line as it stands: however long the
        // body, only its head is read.
        Log()->WriteLog(__FILE__, __LINE__,
            QStringLiteral("CVAgent::DoReceive\r\n sender:%1 receiver:%2 body:\r\n%3")
                .arg(LogMask::Head(line + fields.senderAt, fields.senderSize),
                     LogMask::Head(line + fields.receiverAt, fields.receiverSize),
                     LogMask::BodyHead(line + bodyAt, fields.size - 1 - bodyAt)));
    }
    // The line is already what LineBytes would make of its fields.
    PassTo(from, m_lastRoute.endpoint, line, fields.size);
    return true;
}

bool CVAgent::DropOverlong(const IAgent* from, const QString& sender, qint64 bodySize)
{
    // Base64: four characters for three bytes.
    if (bodySize <= (qint64(kMaxOwnMessageBytes) + 2) / 3 * 4)
        return false;
    Log()->WriteErrorLog(__FILE__, __LINE__,
        QStringLiteral("CVAgent::DoReceive dropped: child %1 (sender:%2) wrote a message to Corvane of %3 body bytes, "
                       "more than its messages hold (%4 bytes of text)")
            .arg(from ? from->Name() : QStringLiteral("?"), sender.left(64)).arg(bodySize).arg(kMaxOwnMessageBytes));
    return true;
}

void CVAgent::PassTo(IAgent* from, int endpoint, const char* line, int size)
{
    if (endpoint < 0)
        endpoint = Client;
    IAgent* to = m_holders[endpoint].agent;
    if (!to)
        return;
    to->Relay(line, size);
    if (to->IsBackedUp())
        from->HoldFor(to);
}

void CVAgent::PraseProtocol(const QString& sender, const QString& text)
{
    Log()->WriteLog(__FILE__, __LINE__, QStringLiteral("CVAgent::PraseProtocol \r\n%1").arg(text));
    QString why;
    ProcessXmlMessage message;
    if (!ProcessXmlReader::Read(text, &message, &why)) {
        Log()->WriteErrorLog(__FILE__, __LINE__,
                             QStringLiteral("CVAgent::PraseProtocol from %1 refused: %2").arg(sender, why));
        return;
    }
    const QString& kind = message.kind;
    auto is = [&kind](const char* name) { return SameName(kind, name); };

    const bool command = is("bizexitlogin") || is("bizlogoff") || is("bizlogininfo") || is("bizlogoutinfo");
    if (command && !IsClientName(sender)) {
        Log()->WriteErrorLog(__FILE__, __LINE__,
            QStringLiteral("CVAgent::PraseProtocol %1 from %2 ignored: only the client may send it").arg(kind, sender));
        return;
    }

    if (is("bizexitlogin")) {
        RunExit(kExitLogin, false);
    } else if (is("bizlogoff")) {
        if (m_holders[Client].agent)
            RestartClient();
    } else if (is("bizsettingdir")) {
        Do_SettingDir(message);
    } else if (is("bizresponse")) {
        Do_Response(message);
    } else if (is("bizlogininfo")) {
        Do_LoginInfo(message);
    } else if (is("bizlogoutinfo")) {
        Do_LogoutInfo(message);
    } else if (is("bizkeepalive")) {
        if (IsClientName(sender))
            ++m_keepAliveCount;
    }
    // "bizcancellogin", "bizflushfinish", "bizuploadfinish" and unknown kinds: nothing to do.
}

void CVAgent::Do_LoginInfo(const ProcessXmlMessage& message)
{
    if (m_watchdogTimer)
        m_watchdogTimer->start(m_timings.checkMs);
    // A child the message leaves out keeps the value already held.
    const QMap<QString, QString>& values = message.children;
    auto take = [&values](const char* key, QString* value) {
        const auto it = values.constFind(QLatin1String(key));
        if (it != values.constEnd())
            *value = it.value();
    };
    take("username", &m_username);
    take("password", &m_password);
    take("servers", &m_servers);
    take("port", &m_port);
}

void CVAgent::Do_LogoutInfo(const ProcessXmlMessage& message)
{
    Q_UNUSED(message)
    Log()->WriteProtocolLog(__FILE__, __LINE__, QStringLiteral("CVAgent::Do_LogoutInfo\r\n"),
                            QStringLiteral("Do_LogoutInfo"));
    RunExit(kClientNormalEnd, false);
}

void CVAgent::Do_Response(const ProcessXmlMessage& message)
{
    // Corvane sends no requests that wait for an answer: the "req" attribute is read and left.
    Q_UNUSED(message)
}

void CVAgent::Do_SettingDir(const ProcessXmlMessage& message)
{
    // Its children ("dir" among them) were read with the message; nothing follows.
    Q_UNUSED(message)
}

void CVAgent::DoExit(int ncode, bool isCrash)
{
    const auto* agent = qobject_cast<const IAgent*>(QObject::sender());
    const int endpoint = HolderOf(agent);
    // A normal end (the agent quits, a page window closes, the phone helper
    // leaves) is information; only a child's fault is an error.
    const bool normalEnd = IsNormalEnd(EndpointOf(agent), ncode, isCrash);
    auto logEnd = [normalEnd](int line, const QString& text) {
        if (normalEnd)
            Log()->WriteLog(__FILE__, line, text);
        else
            Log()->WriteErrorLog(__FILE__, line, text);
    };
    logEnd(__LINE__, QStringLiteral("CVAgent::DoExit code:  %1").arg(ncode));
    const QString exitRecord = QStringLiteral("CVAgent::Exit ncode:%1 isCrash:%2").arg(ncode).arg(isCrash ? 1 : 0);

    if (endpoint < 0) {
        logEnd(__LINE__, exitRecord);
        return;
    }

    switch (endpoint) {
    case Client:
        if (m_watchdogTimer)
            m_watchdogTimer->stop();
        if (!isCrash && (ncode == kClientNormalEnd || ncode == kClientNormalEndWindows))
            RunExit(ncode, true);
        break;
    case PhoneHelper:
        if (!isCrash && (ncode == 0 || ncode == 2))
            return;
        break;
    default:
        break;
    }
    const auto ended = static_cast<Endpoint>(endpoint);
    const int pauseMs = PauseAfterEnd(ended, ncode, isCrash);
    if (StartEndpoint(ended, pauseMs)) {
        logEnd(__LINE__, exitRecord);
        if (pauseMs > 0)
            AwaitDisplay(ended);
    }
}

void CVAgent::AwaitDisplay(Endpoint endpoint)
{
    Holder& holder = m_holders[endpoint];
    // Without a display of this machine there is nothing to watch: the pause runs out.
    if (!m_displayWatch || !m_displayWatch->IsLocal() || !holder.startPending)
        return;
    if (!m_displayWatch->IsWatching() && m_displayWatch->Answers())
        return;
    holder.waitsForDisplay = true;
    m_displayWatch->Watch();
    Log()->WriteLog(__FILE__, __LINE__,
        QStringLiteral("CVAgent::AwaitDisplay the display %1 does not answer: %2 starts as soon as it does "
                       "(looked at every %3 ms)")
            .arg(QString::fromLocal8Bit(m_displayWatch->Display()), holder.name)
            .arg(m_displayWatch->PeriodMs()));
}

void CVAgent::R_DisplayBack()
{
    for (int endpoint = 0; endpoint < EndpointCount; ++endpoint) {
        Holder& holder = m_holders[endpoint];
        if (!holder.waitsForDisplay)
            continue;
        holder.waitsForDisplay = false;
        if (!holder.startPending)
            continue;
        const int leftMs = holder.restartTimer->remainingTime();
        holder.restartTimer->stop();
        holder.startPending = false;
        Log()->WriteLog(__FILE__, __LINE__,
            QStringLiteral("CVAgent::R_DisplayBack the display %1 answers again: %2 starts %3 ms before its pause ends")
                .arg(QString::fromLocal8Bit(m_displayWatch->Display()), holder.name)
                .arg(std::max(leftMs, 0)));
        // The least gap since its last start still holds.
        StartEndpoint(static_cast<Endpoint>(endpoint));
    }
}

int CVAgent::PauseAfterEnd(Endpoint endpoint, int code, bool isCrash)
{
    Holder& holder = m_holders[endpoint];
    const qint64 ranMs = holder.lastStart.isValid() ? holder.lastStart.elapsed() : 0;
    // A child that cannot run (no display, a broken install) would otherwise
    // be started and fail again every second for as long as Corvane lives.
    const int pauseMs = holder.backoff.Ended(ranMs, !IsNormalEnd(endpoint, code, isCrash));
    // A line for each step, the first (the least gap only) included.
    if (holder.backoff.EarlyFaults() > 0) {
        const QString when = pauseMs > 0
            ? QStringLiteral("in %1 ms").arg(pauseMs)
            : QStringLiteral("at least %1 ms after its last start").arg(m_timings.restartGapMs);
        Log()->WriteErrorLog(__FILE__, __LINE__,
            QStringLiteral("CVAgent::DoExit %1 failed %2 ms after its start, %3 times in a row: started again %4")
                .arg(holder.name).arg(ranMs).arg(holder.backoff.EarlyFaults()).arg(when));
    }
    return pauseMs;
}

bool CVAgent::IsNormalEnd(int endpoint, int code, bool isCrash)
{
    if (isCrash)
        return false;
    switch (endpoint) {
    case Client:
        return code == kClientNormalEnd || code == kClientNormalEndWindows;
    case PhoneHelper:
        return code == 0 || code == 2;
    default:
        return code == 0;
    }
}

void CVAgent::RunExit(int code, bool isForce)
{
    Q_UNUSED(isForce)
    if (!m_holders[Client].agent) {
        const QString record = QStringLiteral("CVAgent::RunExit m_dataCenterAgent is null    code:  %1\r\n").arg(code);
        // A client that cannot be started is a fault; an end asked for between two clients is not.
        if (code == kClientCannotStart)
            Log()->WriteErrorLog(__FILE__, __LINE__, record);
        else
            Log()->WriteLog(__FILE__, __LINE__, record);
    }
    for (int endpoint = 0; endpoint < EndpointCount; ++endpoint)
        ReleaseAgent(static_cast<Endpoint>(endpoint));
    // What is already queued still reaches the log, within a bound.
    Log()->Flush(kLogFlushAtExitMs);
    KillProcessHelper::KillProcess(static_cast<int>(::getpid()), 0);
    ::_exit(0);
}

QString CVAgent::GetMessageKind(const QString& text)
{
    return ProcessXmlReader::MessageKind(text);
}

QMap<QString, QString> CVAgent::ReadChildTexts(const QString& text)
{
    return ProcessXmlReader::ChildTexts(text);
}

int CVAgent::EndpointOf(const IAgent* agent) const
{
    const int held = HolderOf(agent);
    return held >= 0 || !agent ? held : EndpointByName(agent->Name());
}

int CVAgent::HolderOf(const IAgent* agent) const
{
    if (!agent)
        return -1;
    for (int endpoint = 0; endpoint < EndpointCount; ++endpoint) {
        if (m_holders[endpoint].agent == agent)
            return endpoint;
    }
    return -1;
}

bool CVAgent::IsClientName(const QString& name)
{
    return SameName(name, ProcessEndpoints::kClient);
}
