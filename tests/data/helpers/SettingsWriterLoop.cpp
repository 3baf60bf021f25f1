// Saves the machine-local settings over and over, each time with a large
// password of one repeated letter, alternating 'a' and 'b', and prints one
// line per save. The test kills it in the middle of a save.
#include "CommInfo.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "UILoginData.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    DbUiSystemConfigService* system = DbUiService::GetInstance()->SystemConfigService();
    UILoginData login;
    login.UserName("loop");
    login.IsRemember(true);
    system->ModifyLocalSetting(&login);
    for (long i = 0;; ++i) {
        CommInfo local(*system->LocalConfig());
        local.SetValueByKey("password", QString(400000, QLatin1Char(i % 2 ? 'b' : 'a')));
        system->SetLocalConfig(local);
        std::printf("saved %ld\n", i);
        std::fflush(stdout);
    }
}
