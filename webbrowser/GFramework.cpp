/*
 * Connects the command input to the browser window and sends the regular sign of life. Commands
 * arrive from the reader thread as signals; R_OnReceiveCmdTask parses and filters them by
 * receiver, DispatchCommand filters by sender and kind, and OpenPage checks the address and loads
 * it. The keep-alive timer runs independently of this path.
 */
#include "GFramework.h"

#include "DispathThread.h"
#include "ProcessEndpoints.h"
#include "ProcessLine.h"
#include "ProcessXmlReader.h"
#include "RequestKeepLive.h"
#include "ToviraWebBrowser.h"
#include "UtilsHelper.h"

#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

using WebBrowser::UtilsHelper;

GFramework* GFramework::GetInstance()
{
    static GFramework* instance = nullptr;
    if (!instance)
        instance = new GFramework;
    return instance;
}

GFramework::GFramework()
    : m_window(new ToviraWebBrowser)
{
}

GFramework::~GFramework()
{
    // A widget cannot be the child of a plain QObject, so no parent deletes the window.
    delete m_window;
}

void GFramework::Start()
{
    // Connected before it runs, so not even the first line can slip past.
    m_dispatchThread = new DispathThread;
    // The signal is emitted on the reader thread while this object lives on another, so Qt queues
    // it and the slot can work with the window on this object's thread.
    connect(m_dispatchThread, &DispathThread::ReceiveCmdData, this, &GFramework::R_OnReceiveCmdTask);
    m_dispatchThread->start();
    StartKeepAliveTimer();
    // Qt's default TLS configuration stays: certificates are verified.
}

int GFramework::KeepAliveInterval()
{
    bool ok = false;
    const int fromEnv = qEnvironmentVariableIntValue("TV_WEB_KEEPALIVE_MS", &ok);
    // An unset, non-numeric, zero or negative setting falls back to the default.
    return ok && fromEnv > 0 ? fromEnv : kKeepAliveMs;
}

void GFramework::StartKeepAliveTimer()
{
    // The timer is created and connected once; a further call just restarts it with the current
    // interval.
    if (!m_keepAliveTimer) {
        m_keepAliveTimer = new QTimer(this);
        connect(m_keepAliveTimer, &QTimer::timeout, this, &GFramework::SubKeepAlive);
    }
    m_keepAliveTimer->start(KeepAliveInterval());
}

void GFramework::SubKeepAlive()
{
    RequestKeepLive keepAlive;
    UtilsHelper::SendToCorvane(keepAlive.MakeXml());
}

bool GFramework::IsOwnEndpoint(const QString& receiver)
{
    static const char* const kNames[] = {ProcessEndpoints::kRecordWeb, ProcessEndpoints::kConsoleWeb,
                                         ProcessEndpoints::kCrmWeb, ProcessEndpoints::kWeb,
                                         ProcessEndpoints::kReportWeb};
    for (const char* name : kNames) {
        if (receiver.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString GFramework::MaskSecrets(const QString& text)
{
    // A value ends at "&", "<", a quote or white space, so the text around it survives:
    // "?token=abc&x=1" becomes "?token=***&x=1".
    static const QRegularExpression secret(
        QStringLiteral("\\b(check|token|password|pwd)=([^&<\"'\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(secret, QStringLiteral("\\1=***"));
    return masked;
}

void GFramework::R_OnReceiveCmdTask(QString cmd)
{
    ProcessMessage message;
    // DispathThread removed the prefix, and it is put back here because the parser is given a
    // whole process line.
    if (!ProcessLine::Parse(QByteArrayLiteral("TV: ") + cmd.toUtf8(), &message))
        return;
    if (message.sender.isEmpty() || !IsOwnEndpoint(message.receiver))
        return;
    const QString xml = ProcessLine::DecodeBody(message.body);
    qDebug().noquote() << QStringLiteral("RevProtocol:%1\n").arg(MaskSecrets(xml));
    // The masking applies to the logged copy; the command itself goes on with its values intact,
    // since the page address needs them.
    DispatchCommand(message.sender, xml);
}

void GFramework::DispatchCommand(const QString& sender, const QString& xml)
{
    // This comparison is case-sensitive, unlike those of the receiver and the message kind.
    if (sender != QLatin1String(ProcessEndpoints::kClient))
        return;
    const QString kind = GetMessageKind(xml);
    if (kind.compare(QLatin1String("bizrequestgotourl"), Qt::CaseInsensitive) == 0)
        OpenPage(xml);
    // "bizkeepalive" and every other kind: nothing to do, and no answer.
}

QString GFramework::GetMessageKind(const QString& xml)
{
    return ProcessXmlReader::MessageKind(xml);
}

void GFramework::OpenPage(const QString& xml)
{
    const QMap<QString, QString> children = ProcessXmlReader::ChildTexts(xml);
    const QString url = children.value(QStringLiteral("url"));
    // Checked before the window is shown, so a refused request does not bring up the window. A
    // missing "url" element gives an empty text and is refused as well.
    if (!ToviraWebBrowser::IsWebAddress(QUrl(url, QUrl::TolerantMode))) {
        qWarning() << "GFramework: page request without an http or https address ignored";
        return;
    }
    m_window->show();
    // A missing width or height arrives as an empty text, which LoadPage takes as no minimum.
    m_window->LoadPage(url, children.value(QStringLiteral("width")), children.value(QStringLiteral("height")));
}
