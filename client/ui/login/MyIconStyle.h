#pragma once

#include <QProxyStyle>

// Style of the login window's presence menu: its icons are drawn 50 pixels large.
class MyIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    MyIconStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
