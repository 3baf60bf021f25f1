#pragma once

// Corvane's periods and relay limits. The defaults are the product's; the
// environment variables CORVANE_KEEPALIVE_MS, CORVANE_CHECK_MS,
// CORVANE_START_WAIT_MS, CORVANE_STALL_MS, CORVANE_MAX_PENDING_BYTES,
// CORVANE_LONGEST_PAUSE_MS and CORVANE_LASTING_RUN_MS shorten them for tests.
// A value that is not a positive number is ignored.
struct CorvaneTimings
{
    int keepAliveMs = 50000;
    int checkMs = 150000;
    int startWaitMs = 30000;
    // Least time between two starts of the same child.
    int restartGapMs = 1000;
    // The longest pause before a child that keeps failing soon after its
    // start is started again, and how long a run must last to count as one
    // that did not fail at its start.
    int longestPauseMs = 30000;
    int lastingRunMs = 10000;
    // How often the X display is looked at while a child that failed waits
    // for it: one that comes back is used within this period.
    int displayWatchMs = 250;
    // Bytes a child may leave unread on its standard input before the
    // children writing to it are no longer read.
    int maxPendingBytes = 16 * 1024 * 1024;
    // How long a child over that limit may read nothing before it counts as
    // stopped for good and lines to it are dropped.
    int stallMs = 60000;

    static CorvaneTimings FromEnvironment();
};
