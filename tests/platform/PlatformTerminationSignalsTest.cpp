// The termination signals arrive on the event loop of the process that took
// them; a child it forks (a program being started, before its exec) still
// ends on them as by default and tells the parent nothing.
#include "TerminationSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

TEST(PlatformTerminationSignals, AForkedChildEndsOnThemAndTheParentHearsOnlyItsOwn)
{
    TerminationSignals* watcher = TerminationSignals::Install();
    QSignalSpy terminate(watcher, &TerminationSignals::S_Terminate);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::raise(signalNumber);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << signalNumber << ": " << status;
    }
    // A byte a child had written would be read in this pass, as the parent's own is.
    QCoreApplication::processEvents();
    EXPECT_EQ(terminate.count(), 0);
    ::raise(SIGTERM);
    QCoreApplication::processEvents();
    ASSERT_EQ(terminate.count(), 1);
    EXPECT_EQ(terminate.at(0).at(0).toInt(), SIGTERM);
}
