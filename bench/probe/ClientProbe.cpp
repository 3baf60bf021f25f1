// The client program with a watcher in it for the benchmarks: it starts as
// the client does (ClientStartup::Run: the framework with its model steps and
// the window of the edition its folder's system.conf names). The watcher is
// chosen by TV_BENCH_PROBE: "crowd" (CrowdWatch), "chatviews"
// (ChatViewsWatch), "chatpages" (ChatPagesWatch), "monitor"
// (MonitorTableWatch), "supervision" (SupervisionWatch), "burst" (BurstWatch), "wave" (ChatWaveWatch), "afterlogin" (AfterLoginWatch),
// "tree" (ContactTreeWatch), "hugeline" (HugeLineWatch),
// "phrases" (PhraseImportWatch), "phrasesave" (PhraseSaveWatch) or "soak" (SoakWatch); "webviews"
// runs no client but bare web views (RunWebViewsFloor).
#include "AfterLoginWatch.h"
#include "BurstWatch.h"
#include "ChatPagesWatch.h"
#include "ChatWaveWatch.h"
#include "ChatViewsWatch.h"
#include "ClientStartup.h"
#include "ContactTreeWatch.h"
#include "CrowdWatch.h"
#include "HugeLineWatch.h"
#include "MonitorTableWatch.h"
#include "PhraseImportWatch.h"
#include "PhraseSaveWatch.h"
#include "ProbeApplication.h"
#include "SoakWatch.h"
#include "SupervisionWatch.h"
#include "WebViewsFloor.h"

#include <memory>

int main(int argc, char* argv[])
{
    ProbeApplication app(argc, argv);
    std::unique_ptr<QObject> watch;
    const QByteArray probe = qgetenv("TV_BENCH_PROBE");
    if (probe == "webviews")
        return RunWebViewsFloor(qEnvironmentVariableIntValue("TV_BENCH_CHATS"));
    if (probe == "crowd")
        watch = std::make_unique<CrowdWatch>();
    else if (probe == "chatviews")
        watch = std::make_unique<ChatViewsWatch>();
    else if (probe == "chatpages")
        watch = std::make_unique<ChatPagesWatch>();
    else if (probe == "monitor")
        watch = std::make_unique<MonitorTableWatch>();
    else if (probe == "supervision")
        watch = std::make_unique<SupervisionWatch>();
    else if (probe == "burst")
        watch = std::make_unique<BurstWatch>();
    else if (probe == "wave")
        watch = std::make_unique<ChatWaveWatch>();
    else if (probe == "afterlogin")
        watch = std::make_unique<AfterLoginWatch>();
    else if (probe == "hugeline")
        watch = std::make_unique<HugeLineWatch>();
    else if (probe == "tree")
        watch = std::make_unique<ContactTreeWatch>();
    else if (probe == "phrases")
        watch = std::make_unique<PhraseImportWatch>();
    else if (probe == "phrasesave")
        watch = std::make_unique<PhraseSaveWatch>();
    else if (probe == "soak")
        watch = std::make_unique<SoakWatch>();
    return ClientStartup::Run(&app);
}
