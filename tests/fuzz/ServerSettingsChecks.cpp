/*
 * Plays a server's answer with the fuzz input as its body. For settings the same body goes to the
 * personal settings and then to the phrase service, and the phrase tree that results must save and
 * read back. Icons go to the personal settings alone and end there.
 */
#include "ServerSettingsChecks.h"

#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "FuzzSupport.h"

namespace ServerSettingsChecks {

void Check(const QByteArray& input, const FuzzPhrases::File& file)
{
    static const QStringList kinds{QStringLiteral("settings"), QStringLiteral("icons")};
    const FuzzSupport::NamedInput named = FuzzSupport::Split(input, kinds);
    const QString body = QString::fromUtf8(named.content);
    // Clears the phrases before the answer arrives, so the tree judged at the end does not depend
    // on an earlier input.
    FuzzPhrases::FreshStore();
    DbUiPersonalConfigService* personal = DbUiService::GetInstance()->PersonalConfigService();
    personal->CurrentUserId(QStringLiteral("fuzz"));
    if (named.index == 1) {
        personal->SetIcon2String(body);
        return;
    }
    personal->DoGetSettingFinished(QStringLiteral("200"), QString(), body);
    DbUiService::GetInstance()->CommonWordService()->DoGetSettingFinished(QStringLiteral("200"), QString(), body);
    FuzzPhrases::CheckSaveReadsBack(file);
}

} // namespace ServerSettingsChecks
