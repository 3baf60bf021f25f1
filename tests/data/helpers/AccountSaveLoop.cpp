// One client's side of the shared account list: reads "locSetting.conf" as a
// client does at start, logs the account named by the first argument in and
// saves the local settings as many times as the second argument says, each
// time with another idle setting, then prints "done".
#include "CommInfo.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "UILoginData.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    DbUiSystemConfigService* system = DbUiService::GetInstance()->SystemConfigService();
    system->LoadLocalConfig();
    UILoginData login;
    login.UserName(arguments.at(1));
    login.Password(QStringLiteral("pw-") + arguments.at(1));
    login.IsRemember(true);
    system->ModifyLocalSetting(&login);
    const int saves = arguments.at(2).toInt();
    for (int i = 0; i < saves; ++i) {
        CommInfo local(*system->LocalConfig());
        local.SetValueByKey(QStringLiteral("autoleavestate"), QString::number(i % 30 + 1));
        if (!system->SetLocalConfig(local))
            return 1;
    }
    std::printf("done\n");
    return 0;
}
