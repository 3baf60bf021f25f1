// The server's answer to the agent's settings, as the personal settings and
// the phrase store take it, and the menu icons it sends. Beyond not crashing:
// the phrase tree it leaves saves a file that reads back as the same tree.
#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "FuzzPhrases.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QStringList kinds{QStringLiteral("settings"), QStringLiteral("icons")};
    const FuzzSupport::NamedInput input = FuzzSupport::Split(FuzzSupport::Bytes(data, size), kinds);
    const QString body = QString::fromUtf8(input.content);
    FuzzPhrases::FreshStore();
    DbUiPersonalConfigService* personal = DbUiService::GetInstance()->PersonalConfigService();
    personal->CurrentUserId(QStringLiteral("fuzz"));
    if (input.index == 1) {
        personal->SetIcon2String(body);
        return 0;
    }
    personal->DoGetSettingFinished(QStringLiteral("200"), QString(), body);
    DbUiService::GetInstance()->CommonWordService()->DoGetSettingFinished(QStringLiteral("200"), QString(), body);
    FuzzPhrases::CheckSaveReadsBack();
    return 0;
}
