// Saves the agent's phrases in the background over and over: each round puts
// one large phrase of one repeated letter (alternating 'a' and 'b') and a
// phrase whose id names the round into the store, asks for a save and prints
// "queued <round>"; once the save is back it prints "saved <round>" and
// starts the next round. SIGTERM ends it the way the client ends. The tests
// kill it in the middle of a save, or end it while a save is still queued.
#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "TerminationSignals.h"
#include "UICommonWordInfo.h"
#include "UIUserInfo.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void Round(long round)
{
    DbUiCommonWordService* phrases = DbUiService::GetInstance()->CommonWordService();
    UICommonWordInfo root;
    auto* large = new UICommonWordInfo;
    large->Id(QStringLiteral("large"));
    large->Content(QString(400000, QLatin1Char(round % 2 ? 'b' : 'a')));
    root.AddChild(large);
    auto* marker = new UICommonWordInfo;
    marker->Id(QStringLiteral("round-%1").arg(round));
    root.AddChild(marker);
    phrases->SetCommonWordInfo(root, QStringLiteral("-1"));
    phrases->SaveCommonWordInBackground(qApp, [round](bool written) {
        std::printf("%s %ld\n", written ? "saved" : "failed", round);
        std::fflush(stdout);
        Round(round + 1);
    });
    std::printf("queued %ld\n", round);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QObject::connect(TerminationSignals::Install(), &TerminationSignals::S_Terminate, &app,
                     [] { QCoreApplication::exit(0); });
    auto* user = new UIUserInfo;
    user->UserId(QStringLiteral("loop"));
    DbUiService::GetInstance()->UserInfoService()->UserInfo(user);
    Round(0);
    return app.exec();
}
