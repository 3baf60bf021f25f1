#pragma once

#include <QObject>

// Tells the agent, in a corner tip, of each settings file found damaged and
// replaced by defaults, those found before the client listened included.
class SettingsDamageNotice : public QObject
{
    Q_OBJECT

public:
    static void Install();

private slots:
    void R_ShowDamaged();

private:
    SettingsDamageNotice() = default;
};
