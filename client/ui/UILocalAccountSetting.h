#pragma once

#include <QString>

// The machine-local login and start-up options of the current account
// ("locSetting.conf"), as the local settings dialog and the personal
// settings window show and store them.
class UILocalAccountSetting
{
public:
    struct Choice
    {
        bool autoStart = false;
        bool autoLogin = false;
        bool remember = false; // shown checked also under automatic login
        bool autoLeave = false;
        QString leaveMinutes;
    };

    // False, and the default choice, when there is no local map.
    static bool Read(Choice* choice);
    // Stores the choice with the current login's name and, when remembered,
    // its password; sets or removes the autostart entry. True when the file
    // was written.
    static bool Write(const Choice& choice);
};
