/*
 * Forwards each notice to the UICommUtilsHelper call of the same name.
 */
#include "UICommNoticePresenter.h"

#include "UICommUtilsHelper.h"
#include "UINotifyMessageBox.h"

void UICommNoticePresenter::ShowNotifyToast(const QString& title, const QString& text, const QString& buttonText,
                                            const QString& url)
{
    // The helper takes url before buttonText, the reverse of this method; both are strings, so a
    // mix-up would still compile.
    UICommUtilsHelper::ShowNotifyToast(title, text, url, buttonText);
}

QObject* UICommNoticePresenter::ShowNotifyMessageBox(const QString& title, const QString& text, const QString& url,
                                                     const QString& buttonText, const QString& category,
                                                     bool closeable)
{
    // Here the order is the same on both sides, and the helper's object goes back to the caller.
    return UICommUtilsHelper::ShowNotifyMessageBox(title, text, url, buttonText, category, closeable);
}

void UICommNoticePresenter::ShowMessageTip(const QString& title, const QString& text)
{
    UICommUtilsHelper::ShowMessageTip(title, text);
}
