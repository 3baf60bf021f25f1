/*
 * Turns a menu key or a direct call into a settings dialog on screen. Each dialog's content is
 * built and, where it talks to IUIController, connected before ShowInFrame wraps, titles and shows
 * it. The automatic replies bypass ShowInFrame and use a frame of another type. The one state kept
 * between calls is the pointer to the open personal settings window.
 */
#include "UISettingsOpener.h"

#include "BaseWnd.h"
#include "GlobalConstants.h"
#include "IUIController.h"
#include "UILocalSettingWnd.h"
#include "UIMessageTipSettingWnd.h"
#include "UIModifyPasswordWnd.h"
#include "UIOtherSettingWnd.h"
#include "UIPersonalSettingWnd.h"
#include "UISystemTipData.h"
#include "UIWendelSetting.h"
#include "UiAutoReplySetting.h"
#include "UiCommonApplyWidget.h"

#include <QPointer>

BaseWnd* UISettingsOpener::OpenByKey(const QString& key)
{
    if (key == GlobalConst::SettingLocal)
        return OpenLocalSetting();
    if (key == GlobalConst::SettingModifyPassword)
        return OpenModifyPassword();
    if (key == QLatin1String("wendelSetting") || key == QLatin1String("robot_setting"))
        return OpenWendelSetting();
    if (key == QLatin1String("otherSetting"))
        return OpenOtherSetting();
    if (key == GlobalConst::SettingTip)
        return OpenMessageTipSetting();
    if (key == GlobalConst::SettingPersonal)
        return OpenPersonalSetting();
    // Opens the personal settings window on its password page, while the SettingModifyPassword key
    // above opens the separate password dialog.
    if (key == GlobalConst::SettingPersonalPassword)
        return OpenPersonalSetting(GlobalConst::SettingModifyPassword);
    // There is no return here because this frame is a UiCommonApplyWidget, so the null below does
    // not mean that nothing opened.
    if (key == GlobalConst::SettingAutoResponse)
        OpenAutoReplySetting();
    return nullptr;
}

BaseWnd* UISettingsOpener::OpenLocalSetting()
{
    return ShowInFrame(new UILocalSettingWnd(), QStringLiteral("本地设置"));
}

BaseWnd* UISettingsOpener::OpenModifyPassword()
{
    auto* dialog = new UIModifyPasswordWnd();
    IUIController* controller = UISingleton<IUIController>::GetInstance();
    // The request leaves by one signal and the answer comes back by another. Qt drops both
    // connections when the dialog is destroyed, so a late answer cannot reach a deleted one.
    QObject::connect(dialog, &UIModifyPasswordWnd::S_ModifyPassword, controller, &IUIController::ModifyPassword);
    QObject::connect(controller, &IUIController::S_ModifyPasswordFinished, dialog,
                     &UIModifyPasswordWnd::R_ModifyPasswordFinished);
    return ShowInFrame(dialog, QStringLiteral("修改密码"));
}

BaseWnd* UISettingsOpener::OpenWendelSetting()
{
    return ShowInFrame(new UIWendelSetting(), QStringLiteral("Wendel设置"));
}

BaseWnd* UISettingsOpener::OpenOtherSetting()
{
    return ShowInFrame(new UIOtherSettingWnd(), QStringLiteral("其他设置"));
}

BaseWnd* UISettingsOpener::OpenMessageTipSetting()
{
    auto* dialog = new UIMessageTipSettingWnd();
    // Direct: the controller stores its copies before the dialog goes on.
    QObject::connect(dialog, &UIMessageTipSettingWnd::S_MessageTipSetting, UISingleton<IUIController>::GetInstance(),
                     &IUIController::SetCustomSystemTipList, Qt::DirectConnection);
    return ShowInFrame(dialog, QStringLiteral("消息通知"));
}

BaseWnd* UISettingsOpener::OpenPersonalSetting(const QString& page)
{
    // The QPointer becomes null when the window is destroyed, and the next call then builds a new
    // one. The page argument is read only when a window is built.
    static QPointer<BaseWnd> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new UIPersonalSettingWnd();
    if (page == GlobalConst::SettingModifyPassword)
        window->SwitchPage(UIPersonalSettingWnd::ModifyPasswordPage);
    open = ShowInFrame(window, QStringLiteral("个人设置"));
    return open;
}

UiCommonApplyWidget* UISettingsOpener::OpenAutoReplySetting()
{
    auto* frame = new UiCommonApplyWidget();
    frame->SetContentWidget(new UiAutoReplySetting());
    frame->ShowWnd();
    return frame;
}

BaseWnd* UISettingsOpener::ShowInFrame(QWidget* content, const QString& title)
{
    auto* frame = new BaseWnd();
    frame->SetContentWidget(content);
    frame->SetTitle(title);
    // Modality is set before CenterShow because Qt applies a change to it only when the window is
    // next shown.
    frame->SetApplicationModal();
    frame->CenterShow();
    return frame;
}
