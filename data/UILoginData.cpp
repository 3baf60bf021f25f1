/*
 * Copies login form data; both copying constructors end in CopyFields, and a null pointer leaves
 * the defaults of the class.
 */
#include "UILoginData.h"

UILoginData::UILoginData() = default;

UILoginData::UILoginData(const UILoginData& other)
    : QObject()
{
    CopyFields(other);
}

UILoginData::UILoginData(const UILoginData* other)
    : QObject()
{
    if (other)
        CopyFields(*other);
}

UILoginData::~UILoginData() = default;

void UILoginData::CopyFields(const UILoginData& other)
{
    m_isAutoLogin = other.m_isAutoLogin;
    m_isRemember = other.m_isRemember;
    m_userState = other.m_userState;
    m_userName = other.m_userName;
    // The password goes along, so each copy holds it as well.
    m_password = other.m_password;
}
