/*
 * Reads the two settings that hide mobile numbers and applies MaskedText to whole texts and to
 * name heads.
 */
#include "MobileNumberMask.h"

#include "MaskedText.h"
#include "ShownName.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

bool MobileNumbersHidden()
{
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    // Both values must match exactly; an empty setting leaves the numbers shown.
    return config->MobileHiddenTime() == QLatin1String("0") && config->MobileHidden() == QLatin1String("1");
}

QString MaskMobileNumbers(const QString& text)
{
    return MaskedText(text).Shown();
}

QString MaskedNameHead(const QString& name)
{
    // Masked before the cut, so a number lying across it is still recognised whole.
    return ShownName::OneLine(ShownName::Cut(MaskMobileNumbers(name.left(4 * ShownName::kLength))));
}
