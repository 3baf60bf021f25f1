/*
 * Brings up a virtual X server and a client process on it, and stamps the lines of the client's
 * standard error with the caller's clock. Start goes in a fixed order: server, program folder,
 * scenario and login files, then environment and client. Whatever the client reads at startup has
 * to be in m_home before it runs. The lines are gathered on a Qt signal, so an event loop has to
 * run between calls of TakeLines for new ones to show up.
 */
#include "ClientLaunch.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <X11/Xlib.h>

#include <iostream>

#include <unistd.h>

namespace {

// An older file of that name is cut to nothing first. A short write counts as failure, since
// write() returns the bytes taken, or -1.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

// The clock is kept by pointer: it has to be started by the caller and outlive this object.
ClientLaunch::ClientLaunch(const QString& binDir, const QString& display, bool edition4, const QElapsedTimer* clock)
    : m_binDir(binDir)
    , m_display(display)
    , m_edition4(edition4)
    , m_clock(clock)
{
    QObject::connect(&m_client, &QProcess::readyReadStandardError, [this] {
        // A read may end in mid-line: "ab\ncd" gives the line "ab" and leaves "cd" in m_partial
        // until its line end comes. Decoding whole lines only also keeps a UTF-8 character split
        // between two reads intact.
        m_partial += m_client.readAllStandardError();
        int end = 0;
        while ((end = m_partial.indexOf('\n')) >= 0) {
            m_lines.append({m_clock->elapsed(), QString::fromUtf8(m_partial.left(end))});
            m_partial.remove(0, end + 1);
        }
    });
}

ClientLaunch::~ClientLaunch()
{
    // The client ends first, while its display still answers. m_home is declared before both
    // processes, so its folder is removed only after they are gone.
    if (m_client.state() != QProcess::NotRunning) {
        m_client.terminate();
        if (!m_client.waitForFinished(10000)) {
            m_client.kill();
            m_client.waitForFinished(5000);
        }
    }
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
}

bool ClientLaunch::StartServer()
{
    m_server.setProgram(QStringLiteral("Xvfb"));
    // With -noreset the server does not start over when its last connection closes, as happens
    // right after the trial connection below.
    m_server.setArguments({m_display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x900x24"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start();
    if (!m_server.waitForStarted(10000))
        return false;
    // The server answers once it is up.
    for (int tries = 0; tries < 200; ++tries) {
        if (Display* display = XOpenDisplay(m_display.toLatin1().constData())) {
            XCloseDisplay(display);
            return true;
        }
        if (m_server.state() != QProcess::Running)
            return false;
        // 200 tries with 50 ms between them give the server about ten seconds, during which the
        // calling thread is blocked.
        QThread::msleep(50);
    }
    return false;
}

// Edition 4 runs from a folder of its own whose system settings name it.
QString ClientLaunch::ProgramFolder()
{
    // Other editions run in place, with nothing laid out.
    if (!m_edition4)
        return m_binDir;
    const QString folder = m_home.filePath(QStringLiteral("programs"));
    QDir().mkpath(folder);
    const QDir bin(m_binDir);
    for (const QString& name : bin.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Written anew below instead: writing through a link would change the file in m_binDir.
        if (name == QLatin1String("system.conf"))
            continue;
        const QString from = bin.filePath(name);
        const QString to = folder + QLatin1Char('/') + name;
        // The program itself is linked hard: its own folder is where it looks.
        if (name == QLatin1String("ToviraClient_EP")) {
            // A hard link cannot span file systems; when m_home lies on another one, the copy
            // takes its place and keeps the permissions, so it can still be run.
            if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0
                && !QFile::copy(from, to))
                return QString();
        } else if (!QFile::link(from, to)) {
            return QString();
        }
    }
    QFile system(bin.filePath(QStringLiteral("system.conf")));
    if (!system.open(QIODevice::ReadOnly))
        return QString();
    QByteArray text = system.readAll();
    text.replace("\"ismedical\" : \"0\"", "\"ismedical\" : \"4\"");
    // The text is matched to the byte, spaces included. A file that held neither form gives an
    // empty folder name, and Start fails instead of running another edition.
    if (!text.contains("\"ismedical\" : \"4\"") || !WriteFile(folder + QStringLiteral("/system.conf"), text))
        return QString();
    return folder;
}

bool ClientLaunch::SaveAutoLogin()
{
    // Has to lie under the folder Start hands to the client as APPDATA.
    const QString folder = m_home.filePath(QStringLiteral("appdata/TOVIRAIM"));
    QDir().mkpath(folder);
    return WriteFile(folder + QStringLiteral("/locSetting.conf"),
                     "{\"currentaccount\": {\"username\": \"8001\", \"password\": \"" + QByteArray("demo8001").toBase64()
                         + "\", \"autologin\": \"1\", \"rememberpassword\": \"1\", \"state\": \"0\"}, "
                           "\"accountlist\": []}");
}

// TellPresses has to be called before this, as its flag is read only while the environment is
// built. After a failure, whatever was started runs on until the destructor ends it.
bool ClientLaunch::Start(const QByteArray& scenario)
{
    if (!m_home.isValid() || !StartServer()) {
        std::cerr << "screen probe: no X server on " << m_display.toStdString() << std::endl;
        return false;
    }
    const QString folder = ProgramFolder();
    const QString scenarioFile = m_home.filePath(QStringLiteral("scenario.json"));
    if (folder.isEmpty() || !WriteFile(scenarioFile, scenario) || !SaveAutoLogin()) {
        std::cerr << "screen probe: the client's folder could not be laid out" << std::endl;
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), m_home.filePath(QStringLiteral("appdata")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    // Set over any value inherited from the caller, which could otherwise take the client off this
    // X server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("TVPROTO_SCENARIO"), scenarioFile);
    // The stand-in tells each event it plays and each command it gets.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), m_tellPresses ? QStringLiteral("tvproto.protocol.info=true;client.ui.press.info=true")
                                                                 : QStringLiteral("tvproto.protocol.info=true"));
    m_client.setProcessEnvironment(env);
    m_client.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is dropped, so it does not pile up unread in QProcess.
    m_client.setStandardOutputFile(QProcess::nullDevice());
    m_client.start(folder + QStringLiteral("/ToviraClient_EP"), QStringList());
    // Tells only that the process runs; its window and login come later.
    if (!m_client.waitForStarted(10000)) {
        std::cerr << "screen probe: the client did not start" << std::endl;
        return false;
    }
    return true;
}

// Hands each line out once, by swapping with an empty list. A line not yet ended stays in
// m_partial for a later call.
QList<QPair<qint64, QString>> ClientLaunch::TakeLines()
{
    QList<QPair<qint64, QString>> lines;
    lines.swap(m_lines);
    return lines;
}
