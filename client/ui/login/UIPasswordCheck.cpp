/*
 * Trims the three entries once, then compares only the trimmed copies and reports the first rule
 * that fails.
 */
#include "UIPasswordCheck.h"

#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "UILoginData.h"

UIPasswordCheck::UIPasswordCheck(const QString& oldPassword, const QString& newPassword,
                                 const QString& confirmation)
    : m_old(oldPassword.trimmed())
    , m_new(newPassword.trimmed())
    , m_confirmation(confirmation.trimmed())
{
}

// The order decides the tip: a new password of "abc12 " trims to 5 characters and gives TooShort
// even if the old password is wrong too.
UIPasswordCheck::Fault UIPasswordCheck::FirstFault() const
{
    if (m_new.size() < kMinLength)
        return TooShort;
    if (m_new != m_confirmation)
        return Mismatch;
    // Without a login record nothing can confirm the old password.
    const UILoginData* login = DbUiService::GetInstance()->UserInfoService()->LoginData();
    if (!login || m_old != login->Password())
        return WrongOld;
    return NoFault;
}
