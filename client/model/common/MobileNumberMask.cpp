#include "MobileNumberMask.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UtilsHelper.h"

QString MaskMobileNumbers(const QString& text)
{
    QString number = UtilsHelper::FindMobileNumber(text);
    if (number.isEmpty())
        return text;
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    if (config->MobileHiddenTime() != QLatin1String("0") || config->MobileHidden() != QLatin1String("1"))
        return text;
    // Each pass masks all occurrences of one number; a mask holds no digits
    // that could match again.
    QString result = text;
    for (int guard = 0; !number.isEmpty() && guard <= text.size(); ++guard) {
        const QString before = result;
        result.replace(number, QStringLiteral("%1****%2").arg(number.left(3), number.right(4)), Qt::CaseSensitive);
        if (result == before)
            break;
        number = UtilsHelper::FindMobileNumber(result);
    }
    return result;
}
