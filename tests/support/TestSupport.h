#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include "TvTestTime.h"

namespace TestSupport {

// Folder of the built programs (bin/), as the build tells the tests.
QString BinDir();
// Top of the source tree, for fixtures that ship with the sources.
QString SourceDir();

// Points APPDATA and XDG_CONFIG_HOME at a fresh temporary folder for the
// life of the object, and puts the old values back afterwards.
class ScopedHome
{
public:
    ScopedHome();
    ~ScopedHome();
    QString Path() const { return m_dir.path(); }
    bool IsValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldAppData;
    QByteArray m_oldConfig;
    bool m_hadAppData = false;
    bool m_hadConfig = false;
};

// The test X display started by the test command (TV_XVFB_DISPLAY), or empty.
QString XvfbDisplay();

// Adds to env what a child needs to run on that X display. The X11 platform
// plugin's own allocations show up as leaks of an unloaded module in sanitized
// builds, so leak checking is off in such a child; offscreen runs still check.
void UseX11Display(QProcessEnvironment* env, const QString& display);

// Runs the one test named by filter of this test program in a fresh child, with
// variable set to value: for a case that needs process-wide state no earlier
// test of this process touched. True when it passed; *log gets its output.
bool RunChildTest(const QString& filter, const QString& variable, const QString& value, QString* log,
                  QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

// The same in a child on that X display.
bool RunChildTestOnDisplay(const QString& display, const QString& filter, const QString& variable,
                           const QString& value, QString* log);

// Deletes the objects whose deleteLater() is pending, as the event loop would.
void RunDeferredDeletes();

// The timers the object owns (its own QTimer children) time out once each,
// now, as at the end of their periods: for periods too long for a test.
// Answers how many did.
int FireTimers(QObject* owner);

// An XML document of depth nested elements "<a><a>...</a></a>" (hostile-input tests).
QString NestedXml(int depth, const QString& tag = QStringLiteral("a"));

// A case of a table as GoogleTest names it: its blanks become underscores.
std::string CaseName(const char* name);

// The seed of a test's random timings and moments: TV_TEST_SEED when set (to
// run a failure again), else a fresh one. Print it with every failure.
unsigned RandomSeed();

// Whole-file helpers for fixtures.
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& data);

} // namespace TestSupport
