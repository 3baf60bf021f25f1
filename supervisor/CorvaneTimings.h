#pragma once

// Corvane's periods. The defaults are the product's; the environment
// variables CORVANE_KEEPALIVE_MS, CORVANE_CHECK_MS and CORVANE_START_WAIT_MS
// shorten them for tests. A value that is not a positive number is ignored.
struct CorvaneTimings
{
    int keepAliveMs = 50000;
    int checkMs = 150000;
    int startWaitMs = 30000;
    // Least time between two starts of the same child.
    int restartGapMs = 1000;

    static CorvaneTimings FromEnvironment();
};
