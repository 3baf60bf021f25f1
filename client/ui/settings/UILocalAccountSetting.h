#pragma once

#include <QCheckBox>
#include <QLineEdit>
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

    // The local settings dialog and the personal settings window name the
    // controls alike, so either form can be handed in.
    template <class Form>
    static void Show(const Choice& choice, Form* form)
    {
        form->m_autoStartCBox->setChecked(choice.autoStart);
        form->m_autoLoginCBox->setChecked(choice.autoLogin);
        form->m_saveUserNameCBox->setChecked(choice.remember);
        form->m_autoLeaveCBox->setChecked(choice.autoLeave);
        form->m_timelineEdit->setText(choice.leaveMinutes);
    }

    template <class Form>
    static Choice Chosen(const Form* form)
    {
        Choice choice;
        choice.autoStart = form->m_autoStartCBox->isChecked();
        choice.autoLogin = form->m_autoLoginCBox->isChecked();
        choice.remember = form->m_saveUserNameCBox->isChecked();
        choice.autoLeave = form->m_autoLeaveCBox->isChecked();
        choice.leaveMinutes = form->m_timelineEdit->text();
        return choice;
    }
    // Stores the choice with the current login's name and, when remembered,
    // its password; sets or removes the autostart entry. True when the file
    // was written.
    static bool Write(const Choice& choice);
};
