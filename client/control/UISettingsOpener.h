#pragma once

#include <QString>

class BaseWnd;
class QWidget;
class UiCommonApplyWidget;

// Opens the settings dialogs from the personal-settings menus; each opening
// builds a new dialog in a new application-modal frame.
class UISettingsOpener
{
public:
    // The menu action's data key ("localsetting", "modifypassword",
    // "wendelSetting", "robot_setting", "autoresponse", "otherSetting", "tipsetting",
    // "personalsetting" and "personalsetting/modifypassword");
    // returns the frame, or null for a key without a dialog here (and for
    // the automatic replies, which have a frame of their own).
    static BaseWnd* OpenByKey(const QString& key);
    static BaseWnd* OpenLocalSetting();
    static BaseWnd* OpenModifyPassword();
    static BaseWnd* OpenWendelSetting();
    static BaseWnd* OpenOtherSetting();
    static BaseWnd* OpenMessageTipSetting();
    // One personal settings window at a time: a second opening raises it.
    // The page key "modifypassword" shows its password page.
    static BaseWnd* OpenPersonalSetting(const QString& page = QString());
    // The automatic replies have a frame of their own, returned here.
    static UiCommonApplyWidget* OpenAutoReplySetting();

private:
    static BaseWnd* ShowInFrame(QWidget* content, const QString& title);
};
