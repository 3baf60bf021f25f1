// Writes process message lines through UtilsHelper and exits, so a test can
// read the exact bytes from this program's standard output.
#include "UtilsHelper.h"

#include <cstring>

int main(int argc, char** argv)
{
    const char* what = argc > 1 ? argv[1] : "";
    if (std::strcmp(what, "chinese") == 0) {
        UtilsHelper::SendToCorvane(QStringLiteral("<bizlogininfo><username>客服一号</username></bizlogininfo>"));
    } else if (std::strcmp(what, "empty") == 0) {
        UtilsHelper::SendToCorvane(QString());
    } else if (std::strcmp(what, "relay") == 0) {
        UtilsHelper::SendToRelay(QStringLiteral("crm_webprocess"), QStringLiteral("<bizrequestgotourl/>"));
        UtilsHelper::SendToRelay(QStringLiteral("bad;name"), QStringLiteral("<x/>"));
        UtilsHelper::SendToRelay(QStringLiteral("ViVivuzOra"), QStringLiteral("电话"));
    } else {
        return 2;
    }
    return 0;
}
