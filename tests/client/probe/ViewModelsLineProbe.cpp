// Writes one of the client's process-message lines to standard output, the
// way the client does, so the tests can read the exact bytes from a child.
//   login <user> <password> [<host> <port>]   login information for Corvane
//   gotourl <process> <url>                   a page for a web-page window

#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "IUIController.h"
#include "ServiceAddressManager.h"
#include "UILoginData.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    IUIController* controller = UISingleton<IUIController>::GetInstance();
    if (args.size() >= 3 && args.at(0) == QLatin1String("login")) {
        auto* login = new UILoginData;
        login->UserName(args.at(1));
        login->Password(args.at(2));
        DbUiService::GetInstance()->UserInfoService()->LoginData(login);
        if (args.size() >= 5)
            ServiceAddressManager::GetInstance()->AddAddressInfo(args.at(3), args.at(4), true);
        controller->SendLoginInfo();
        return 0;
    }
    if (args.size() >= 3 && args.at(0) == QLatin1String("gotourl")) {
        controller->SendGotoUrl(args.at(1), args.at(2));
        return 0;
    }
    return 2;
}
