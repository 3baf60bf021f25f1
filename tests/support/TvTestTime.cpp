/*
 * Stretches test periods by a factor read from the environment once per process, so later changes
 * to the variable have no effect.
 */
#include "TvTestTime.h"

#include <QTest>

#include <cmath>

double TvTestTime::Factor()
{
    static const double factor = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("TV_TEST_TIME_FACTOR").toDouble(&ok);
        return ok && value > 1.0 ? value : 1.0;
    }();
    return factor;
}

int TvTestTime::Scaled(int ms)
{
    // Rounds to the nearest millisecond: 25 at factor 1.5 is 37.5 and becomes 38.
    return static_cast<int>(std::lround(ms * Factor()));
}

QString TvTestTime::ScaledText(int ms)
{
    return QString::number(Scaled(ms));
}

bool TvTestTime::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, Scaled(timeoutMs));
}
