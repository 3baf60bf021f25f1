#pragma once

// A private X server of 1600 x 900 and the real client on it, logged in
// automatically as the demo agent on a scenario; the client's error output
// (the stand-in's protocol lines among it) is kept line by line with the
// moment each line came, on the probe's clock.
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class ClientLaunch
{
public:
    ClientLaunch(const QString& binDir, const QString& display, bool edition4, const QElapsedTimer* clock);
    ~ClientLaunch();
    ClientLaunch(const ClientLaunch&) = delete;
    ClientLaunch& operator=(const ClientLaunch&) = delete;

    // Starts both; false with a line on standard error when one does not start.
    bool Start(const QByteArray& scenario);
    // Lines the client wrote since the last call, with their moments.
    QList<QPair<qint64, QString>> TakeLines();
    bool Running() const { return m_client.state() == QProcess::Running; }
    // The client tells how it judged each press and when its rows changed.
    void TellPresses() { m_tellPresses = true; }

private:
    bool StartServer();
    QString ProgramFolder();
    bool SaveAutoLogin();

    QString m_binDir;
    QString m_display;
    bool m_edition4 = false;
    bool m_tellPresses = false;
    const QElapsedTimer* m_clock = nullptr;
    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_client;
    QByteArray m_partial;
    QList<QPair<qint64, QString>> m_lines;
};
