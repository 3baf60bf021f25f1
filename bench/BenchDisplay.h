#pragma once

// The X display a benchmark runs the client on: the test display given in
// TV_XVFB_DISPLAY, else an Xvfb of its own for the benchmark's life.
// TV_BENCH_OFFSCREEN=1 runs the client off screen instead.

#include <QMap>
#include <QProcess>
#include <QString>

class BenchDisplay
{
public:
    BenchDisplay()
    {
        if (qEnvironmentVariableIntValue("TV_BENCH_OFFSCREEN") == 1) {
            m_environment.insert("QT_QPA_PLATFORM", "offscreen");
            m_name = QStringLiteral("off screen");
            return;
        }
        m_name = qEnvironmentVariable("TV_XVFB_DISPLAY");
        if (m_name.isEmpty()) {
            m_xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp",
                                                  "-noreset"});
            if (m_xvfb.waitForReadyRead(10000))
                m_name = ':' + QString::fromLatin1(m_xvfb.readLine().trimmed());
        }
        if (m_name.isEmpty())
            return;
        m_environment.insert("DISPLAY", m_name);
        m_environment.insert("QT_QPA_PLATFORM", "xcb");
    }
    ~BenchDisplay()
    {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }
    bool IsOpen() const { return !m_environment.isEmpty(); }
    QString Name() const { return m_name; }
    // What the client's environment takes to run there.
    QMap<QString, QString> Environment() const { return m_environment; }

private:
    QProcess m_xvfb;
    QString m_name;
    QMap<QString, QString> m_environment;
};
