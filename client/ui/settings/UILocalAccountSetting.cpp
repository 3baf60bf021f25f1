/*
 * Translates between the local configuration map and the Choice that the settings forms show. Read
 * turns the map's strings into flags, and Write puts the flags back together with the name and
 * password of the current login.
 */
#include "UILocalAccountSetting.h"

#include "CommInfo.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "UILoginData.h"
#include "UtilsHelper.h"

namespace {

QString AccountFlag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool UILocalAccountSetting::Read(Choice* choice)
{
    *choice = Choice();
    const CommInfo* local = DbUiService::GetInstance()->SystemConfigService()->LocalConfig();
    if (!local)
        return false;
    const auto on = [local](const char* key) { return local->GetValueByKey(QLatin1String(key)) == QLatin1String("1"); };
    // Read and Write must share this exact spelling of the key, or a stored choice is not found
    // again.
    choice->autoStart = on("autostrat");
    choice->autoLogin = on("autologin");
    // Automatic login implies remembering: "autologin" at "1" shows both boxes checked even if
    // "rememberpassword" is "0". Write applies the same rule.
    choice->remember = choice->autoLogin || on("rememberpassword");
    choice->leaveMinutes = local->GetValueByKey(QStringLiteral("autoleavestate"));
    // Idle leave has no flag of its own: "10" means on with 10 minutes, an empty string means off.
    choice->autoLeave = !choice->leaveMinutes.isEmpty();
    return true;
}

bool UILocalAccountSetting::Write(const Choice& choice)
{
    DbUiService* data = DbUiService::GetInstance();
    const CommInfo* local = data->SystemConfigService()->LocalConfig();
    CommInfo copy = local ? CommInfo(*local) : CommInfo();

    const UILoginData* login = data->UserInfoService()->LoginData();
    const bool remember = choice.autoLogin || choice.remember;
    QMap<QString, QString> changes;
    changes.insert(QStringLiteral("username"), login ? login->UserName() : copy.GetValueByKey(QStringLiteral("username")));
    changes.insert(QStringLiteral("autologin"), AccountFlag(choice.autoLogin));
    changes.insert(QStringLiteral("rememberpassword"), AccountFlag(remember));
    changes.insert(QStringLiteral("password"), remember && login ? login->Password() : QString());
    changes.insert(QStringLiteral("autostrat"), AccountFlag(choice.autoStart));
    // Runs before the file is written, so it takes effect even when Write returns false.
    UtilsHelper::SetAutoStart(choice.autoStart);
    changes.insert(QStringLiteral("autoleavestate"), choice.autoLeave ? choice.leaveMinutes : QString());
    copy.AddCommInfo(changes);
    return data->SystemConfigService()->SetLocalConfig(copy);
}
