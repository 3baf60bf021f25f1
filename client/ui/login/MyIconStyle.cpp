/*
 * Answers 50 for the small-icon metric and leaves every other metric to QProxyStyle.
 */
#include "MyIconStyle.h"

MyIconStyle::MyIconStyle()
    : QProxyStyle()
{
}

int MyIconStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return 50;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
