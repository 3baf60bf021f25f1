/*
 * Builds the typing line in one of three forms, by length and by whether a mobile number is found.
 */
#include "TypingPreview.h"

#include "MobileNumberMask.h"

#include "UtilsHelper.h"

namespace {
const int kShortLength = 40;
const int kLongPlainLength = 60;
const int kLongMaskedLength = 50;
} // namespace

QString TypingPreview::Text(const QString& typed)
{
    if (typed.length() <= kShortLength)
        return QStringLiteral("正在输入：%1").arg(MaskMobileNumbers(typed));
    const QString mobile = UtilsHelper::FindMobileNumber(typed);
    if (mobile.isEmpty())
        return QStringLiteral("正在输入：%1...").arg(typed.left(kLongPlainLength));
    // Masked before the cut, because a number lying across the 50th character might no longer be
    // recognised afterwards.
    return QStringLiteral("正在输入：[%1]%2...")
        .arg(MaskMobileNumbers(mobile), MaskMobileNumbers(typed).left(kLongMaskedLength));
}
