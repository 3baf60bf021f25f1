// Hot keys on a real X server. Each probe is a separate program on the Xvfb
// display (the test binary itself runs offscreen); keys are typed with XTest.
// Each test uses a combination of its own, as tests run side by side on one
// display.
#include "TestSupport.h"
#include "IGlobalHotKey.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

constexpr quint32 kCtrlShift = IGlobalHotKey::ModControl | IGlobalHotKey::ModShift;
constexpr quint32 kCtrlAltShift = kCtrlShift | IGlobalHotKey::ModAlt;
constexpr quint32 kF11 = 122;
constexpr quint32 kF12 = 123;

class Probe
{
public:
    ~Probe()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(TvTestTime::Scaled(5000));
        }
    }

    bool Start(const QString& display)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        TestSupport::UseX11Display(&env, display);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tv_hotkey_probe"),
                        QStringList());
        return m_process.waitForStarted() && ReadLine() == QLatin1String("ready");
    }

    // The answer line, as std::string for readable failure messages.
    std::string Ask(const QString& command)
    {
        m_process.write(command.toUtf8() + '\n');
        return ReadLine().toStdString();
    }

    int Quit()
    {
        m_process.write("quit\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(TvTestTime::Scaled(10000)))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QString ReadLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(TvTestTime::Scaled(15000)))
                return QStringLiteral("<no answer: %1>").arg(QString::fromUtf8(m_process.readAllStandardError()));
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
};

QString XvfbDisplay()
{
    return qEnvironmentVariable("TV_XVFB_DISPLAY");
}

QString Register(int id, quint32 modifiers, quint32 key)
{
    return QStringLiteral("register %1 %2 %3").arg(id).arg(modifiers).arg(key);
}

} // namespace

TEST(PlatformX11, RegisteredKeyReachesTheWindow)
{
    if (XvfbDisplay().isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY not set";
    Probe probe;
    ASSERT_TRUE(probe.Start(XvfbDisplay()));
    ASSERT_EQ(probe.Ask(Register(0xC001, kCtrlShift, kF11)), "register ok");

    const std::string expected =
        QStringLiteral("hotkey %1 %2 %3").arg(0xC001).arg(kCtrlShift).arg(kF11).toStdString();
    EXPECT_EQ(probe.Ask(QStringLiteral("press %1 %2").arg(kCtrlShift).arg(kF11)), expected);
    // Caps Lock on: still the same hot key.
    QElapsedTimer sinceTyped;
    sinceTyped.start();
    EXPECT_EQ(probe.Ask(QStringLiteral("press %1 %2 caps").arg(kCtrlShift).arg(kF11)), expected);

    // Input was just typed: the idle time counts from then, not from any
    // earlier input (whole seconds, rounded either way).
    const QRegularExpressionMatch idle =
        QRegularExpression(QStringLiteral("^idle (\\d+)$"))
            .match(QString::fromStdString(probe.Ask(QStringLiteral("idle"))));
    ASSERT_TRUE(idle.hasMatch());
    EXPECT_LE(qint64(idle.captured(1).toUInt()), sinceTyped.elapsed() / 1000 + 1);

    EXPECT_EQ(probe.Ask(QStringLiteral("unregister %1").arg(0xC001)), "unregister ok");
    EXPECT_EQ(probe.Ask(QStringLiteral("unregister %1").arg(0xC001)), "unregister fail");
    EXPECT_EQ(probe.Quit(), 0);
}

TEST(PlatformX11, NativeHandlesAreQtsOwn)
{
    if (XvfbDisplay().isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY not set";
    Probe probe;
    ASSERT_TRUE(probe.Start(XvfbDisplay()));
    EXPECT_EQ(probe.Ask(QStringLiteral("native")), "native same same same");
    EXPECT_EQ(probe.Quit(), 0);
}

TEST(PlatformX11, HeldKeyCannotBeTakenTwice)
{
    if (XvfbDisplay().isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY not set";
    Probe first;
    Probe second;
    ASSERT_TRUE(first.Start(XvfbDisplay()));
    ASSERT_TRUE(second.Start(XvfbDisplay()));

    ASSERT_EQ(first.Ask(Register(1, kCtrlAltShift, kF12)), "register ok");
    // Another id of the same program, and another program (X BadAccess).
    EXPECT_EQ(first.Ask(Register(2, kCtrlAltShift, kF12)), "register fail");
    EXPECT_EQ(second.Ask(Register(1, kCtrlAltShift, kF12)), "register fail");

    // Released by the first, the key is free for the second.
    EXPECT_EQ(first.Ask(QStringLiteral("unregister 1")), "unregister ok");
    EXPECT_EQ(second.Ask(Register(1, kCtrlAltShift, kF12)), "register ok");
    EXPECT_EQ(second.Ask(QStringLiteral("unregister 1")), "unregister ok");

    EXPECT_EQ(first.Quit(), 0);
    EXPECT_EQ(second.Quit(), 0);
}
