/*
 * Builds the timings from the struct's defaults, replacing those whose environment variable holds
 * a positive whole number.
 */
#include "CorvaneTimings.h"

#include <QString>
#include <QtGlobal>

namespace {
int PositiveFromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).trimmed().toInt(&ok);
    // Unset, "abc", "0" and "-5" all give the fallback, as does a number too large for int, where
    // toInt clears ok.
    return ok && value > 0 ? value : fallback;
}
} // namespace

CorvaneTimings CorvaneTimings::FromEnvironment()
{
    // Each default serves as its own fallback below; restartGapMs and displayWatchMs have no
    // variable and keep theirs.
    CorvaneTimings timings;
    timings.keepAliveMs = PositiveFromEnvironment("CORVANE_KEEPALIVE_MS", timings.keepAliveMs);
    timings.checkMs = PositiveFromEnvironment("CORVANE_CHECK_MS", timings.checkMs);
    timings.startWaitMs = PositiveFromEnvironment("CORVANE_START_WAIT_MS", timings.startWaitMs);
    timings.stallMs = PositiveFromEnvironment("CORVANE_STALL_MS", timings.stallMs);
    timings.maxPendingBytes = PositiveFromEnvironment("CORVANE_MAX_PENDING_BYTES", timings.maxPendingBytes);
    timings.longestPauseMs = PositiveFromEnvironment("CORVANE_LONGEST_PAUSE_MS", timings.longestPauseMs);
    timings.lastingRunMs = PositiveFromEnvironment("CORVANE_LASTING_RUN_MS", timings.lastingRunMs);
    return timings;
}
