/*
 * Gives the tests their surroundings: paths, a temporary home, an X display, child processes,
 * timers and whole-file access. Most settings come from environment variables, with a fallback
 * where the variable is missing. A case that needs a clean process goes through RunChildTest(),
 * which starts this same program again with a filter and judges it by its exit code and its
 * printed summary.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <random>

namespace TestSupport {

QString BinDir()
{
    const QString fromEnv = qEnvironmentVariable("TV_BIN_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // applicationDirPath() needs the application object, so without TV_BIN_DIR this may be called
    // only after main() has made it.
    return QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath();
}

QString SourceDir()
{
    // Run by hand, without the environment the test command gives: the tree
    // this program was built from.
    return qEnvironmentVariable("TV_SOURCE_DIR", QStringLiteral(TV_TEST_SOURCE_DIR));
}

ScopedHome::ScopedHome()
{
    // Being set is kept apart from the value, since qgetenv() gives an empty array both for an
    // unset variable and for an empty one.
    m_hadAppData = qEnvironmentVariableIsSet("APPDATA");
    m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_oldAppData = qgetenv("APPDATA");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    QDir(m_dir.path()).mkpath("appdata");
    QDir(m_dir.path()).mkpath("config");
    qputenv("APPDATA", QFile::encodeName(m_dir.path() + "/appdata"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/config"));
}

// Puts back what the constructor found, so nested homes must end in reverse order of their making.
ScopedHome::~ScopedHome()
{
    if (m_hadAppData)
        qputenv("APPDATA", m_oldAppData);
    else
        qunsetenv("APPDATA");
    if (m_hadConfig)
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

unsigned RandomSeed()
{
    bool given = false;
    // Text that is no unsigned number counts as not given, while "0" is a valid seed.
    const unsigned seed = qEnvironmentVariable("TV_TEST_SEED").toUInt(&given);
    return given ? seed : std::random_device()();
}

QString XvfbDisplay()
{
    return qEnvironmentVariable("TV_XVFB_DISPLAY");
}

void UseX11Display(QProcessEnvironment* env, const QString& display)
{
    env->insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env->insert(QStringLiteral("DISPLAY"), display);
    // Options already there are kept: "a=1" becomes "a=1:detect_leaks=0".
    const QString asan = env->value(QStringLiteral("ASAN_OPTIONS"));
    env->insert(QStringLiteral("ASAN_OPTIONS"),
                asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + QStringLiteral(":detect_leaks=0"));
}

bool RunChildTestOnDisplay(const QString& display, const QString& filter, const QString& variable,
                           const QString& value, QString* log)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    UseX11Display(&env, display);
    return RunChildTest(filter, variable, value, log, env);
}

bool RunChildTest(const QString& filter, const QString& variable, const QString& value, QString* log,
                  QProcessEnvironment env)
{
    QProcess child;
    // Inserted last, so it wins over a value of the same name in the env passed in.
    env.insert(variable, value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The cases run in a child only are disabled, so that a run of their suite
    // neither skips nor passes them.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_also_run_disabled_tests")});
    // After a time-out the log still gets the output so far, and the QProcess destructor kills the
    // child.
    const bool finished = child.waitForFinished(TvTestTime::Scaled(60000));
    *log = QString::fromUtf8(child.readAll());
    // A filter that matches nothing also exits with 0, so the summary must report one passed test.
    return finished && child.exitCode() == 0 && log->contains(QStringLiteral("[  PASSED  ] 1 test"));
}

void RunDeferredDeletes()
{
    // A null receiver means the pending deletions of all objects in this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int FireTimers(QObject* owner)
{
    int fired = 0;
    for (QTimer* timer : owner->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Emits the signal by name without touching the timer itself: a stopped one fires too, and
        // a running one keeps its period.
        if (QMetaObject::invokeMethod(timer, "timeout"))
            ++fired;
    }
    return fired;
}

std::string CaseName(const char* name)
{
    std::string text = name;
    for (char& ch : text) {
        if (ch == ' ')
            ch = '_';
    }
    return text;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool WriteAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure, as does the -1 of a write error.
    return f.write(data) == data.size();
}

} // namespace TestSupport

QString TestSupport::NestedXml(int depth, const QString& tag)
{
    // Depth 2 with tag "a" gives "<a><a></a></a>"; depth 0 gives an empty string.
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    return open.repeated(depth) + close.repeated(depth);
}
