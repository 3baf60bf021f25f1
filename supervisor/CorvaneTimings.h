#pragma once

// Corvane's periods and relay limits. The defaults are the product's; the
// environment variables CORVANE_KEEPALIVE_MS, CORVANE_CHECK_MS,
// CORVANE_START_WAIT_MS, CORVANE_STALL_MS and CORVANE_MAX_PENDING_BYTES
// shorten them for tests. A value that is not a positive number is ignored.
struct CorvaneTimings
{
    int keepAliveMs = 50000;
    int checkMs = 150000;
    int startWaitMs = 30000;
    // Least time between two starts of the same child.
    int restartGapMs = 1000;
    // Bytes a child may leave unread on its standard input before the
    // children writing to it are no longer read.
    int maxPendingBytes = 16 * 1024 * 1024;
    // How long a child over that limit may read nothing before it counts as
    // stopped for good and lines to it are dropped.
    int stallMs = 60000;

    static CorvaneTimings FromEnvironment();
};
