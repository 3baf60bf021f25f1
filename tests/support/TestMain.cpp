#include "QtCheckGuard.h"
#include "TestDisplayPool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#ifdef TV_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {
// The exit code of a run in which cases were skipped and none failed.
constexpr int kSkippedExitCode = 77;
} // namespace

int main(int argc, char** argv)
{
    // Before anything reads it: the display ctest handed this suite.
    TestDisplayPool::TakeHanded();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test does may land in the user's real data or config folders:
    // both point into a folder of this run unless a test sets its own. So does
    // the runtime folder: without one, Qt makes a shared one in the temporary
    // folder and the sound library one of its own for every program it plays in.
    // A test program that a test starts (and may kill) takes its parent's,
    // and leaves no folder of its own behind.
    std::unique_ptr<QTemporaryDir> home;
    const auto folder = [&home](const char* name) {
        if (!home)
            home = std::make_unique<QTemporaryDir>();
        return home->path() + QLatin1Char('/') + QLatin1String(name);
    };
    if (qEnvironmentVariableIsEmpty("APPDATA"))
        qputenv("APPDATA", QFile::encodeName(folder("appdata")));
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder("config")));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = folder("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    // The protocol stand-in keeps the commands the client sent for the tests
    // to read, here and in the programs the tests start.
    qputenv("TVPROTO_KEEP_COMMANDS", "1");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    auto* guard = new QtCheckGuard; // owned by GoogleTest
    ::testing::UnitTest::GetInstance()->listeners().Append(guard);
    const int result = RUN_ALL_TESTS();
    if (guard->Failed())
        return 1;
    // A run that passed only because cases were skipped is no pass: ctest
    // reports it skipped (SKIP_RETURN_CODE in cmake/TvListSuites.cmake).
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return kSkippedExitCode;
    return result;
}
